#pragma once
// Host files for the program's own file statements: reading, replacing
// (through a temporary beside the file and a rename) and appending, with
// failures numbered for the program's error trap.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dos/host_dos.h"
#include "util/result.h"

namespace tolv::platform {

class HostFile {
 public:
  HostFile() = default;
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  // A file dropped without Close is abandoned: a replacement's temporary is
  // removed and the old file stays.
  ~HostFile();

  // A regular file for reading; pipes, devices and directories are refused
  // (75) without blocking. With `followLink` false a symbolic link in the
  // last component is refused too.
  static Result<HostFile> OpenRead(const HostPath& path, bool followLink = true);
  // A new file that replaces `path` when closed; written under a temporary
  // name in the same directory, with the old file's permissions. An existing
  // directory, special file or read-only file is refused (75).
  static Result<HostFile> OpenReplace(const HostPath& path);
  // A regular file for appending, created when missing; a symbolic link,
  // special file or read-only file is refused (75).
  static Result<HostFile> OpenAppend(const HostPath& path);

  bool IsOpen() const { return fd_ >= 0; }
  std::int64_t Length() const { return length_; }
  // Up to `size` bytes; 0 at the end of the file.
  Result<std::size_t> Read(char* data, std::size_t size);
  Result<bool> Write(std::string_view bytes);
  // Closes the file; a replacement now takes the place of the old file.
  Result<bool> Close();
  void Abandon();

 private:
  int fd_ = -1;
  HostPath path_;
  HostPath temp_;
  std::int64_t length_ = 0;
};

// Removes a file (not a directory).
Result<bool> RemoveHostFile(const HostPath& path);

}  // namespace tolv::platform
