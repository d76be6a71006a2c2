#pragma once
// Opening the target of a "> file" redirection.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/dos/host_dos.h"
#include "platform/dos/real_place.h"
#include "platform/interpreter/command_line.h"
#include "util/result.h"

namespace tolv::platform {

// An open descriptor, closed when dropped.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// The redirection target as a DOS name resolved through HostDos: a new file
// is created with the case given. Fails (with a failure code) on a
// write-protected drive, for a symbolic link in the last component (never
// followed), for anything but a regular file, and for a read-only file.
// The device name NUL discards the output.
// With `trimAfterWriting`, a file that exists keeps its contents for now:
// the caller writes from its start and then cuts it to what it wrote
// (TrimToWritten), which spares the file system the flush that emptying a
// file and writing it again would cost at close.
Result<UniqueFd> OpenRedirection(const HostDos& dos, const Redirection& redirection,
                                 bool trimAfterWriting = false);
// What opening a redirection's file found there: whether the file was
// made by this opening, the size the file had and which file it is
// (nothing for the NUL device), and the directory it was opened in (open
// as a path, or lent by the write places while they are held).
struct RedirectionFound {
  bool created = false;
  std::optional<std::uint64_t> size;
  std::optional<FileIdentity> file;
  DirHandle directory;
};
// As above, with `target` what dos.Resolve(redirection.target) gave just
// now.
Result<UniqueFd> OpenRedirection(const HostDos& dos, const Redirection& redirection,
                                 const Result<ResolvedName>& target, bool trimAfterWriting,
                                 RedirectionFound& found);
// Cuts a file opened with `trimAfterWriting` to the `written` bytes just
// written from its start. False where that fails.
bool TrimToWritten(int fd, std::size_t written);
// As TrimToWritten after the whole of `written` bytes went in: a file that
// was no longer than that (`found` by the opening) is left as it is, for
// it holds exactly those bytes already.
bool TrimAfterWholeWrite(int fd, std::size_t written, const RedirectionFound& found);

}  // namespace tolv::platform
