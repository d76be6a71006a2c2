#pragma once
// Host files for the program's own file statements: reading, replacing
// (through a file without a name, or a temporary beside the file, put in
// place when complete) and appending, with failures numbered for the
// program's error trap. Files are written only where the real place of
// their directory may be written (see real_place.h), and never through a
// link in their last component.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/host_dos.h"
#include "platform/dos/real_place.h"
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
  // A new file that replaces `path` when closed, with the old file's
  // permissions. An existing directory or read-only file is refused (75),
  // a directory whose real place may not be written 70.
  static Result<HostFile> OpenReplace(const HostPath& path, const WritePlaces& places);
  // A regular file for appending, created when missing; a symbolic link,
  // special file or read-only file is refused (75), a directory whose real
  // place may not be written 70. A write that fails takes back what it
  // added, so the file stays as it was before that write.
  static Result<HostFile> OpenAppend(const HostPath& path, const WritePlaces& places);

  bool IsOpen() const { return fd_ >= 0; }
  // Whether the file open here is still the one at `path` (its last name
  // not followed): not removed, renamed away or replaced since it was
  // opened.
  bool IsAt(const HostPath& path) const;
  std::int64_t Length() const { return length_; }
  // Up to `size` bytes; 0 at the end of the file.
  Result<std::size_t> Read(char* data, std::size_t size);
  Result<bool> Write(std::string_view bytes);
  // Closes the file; a replacement now takes the place of the old file.
  Result<bool> Close();
  void Abandon();

 private:
  enum class Kind { Read, Replace, Append };
  int fd_ = -1;
  Kind kind_ = Kind::Read;
  HostPath path_;
  DirHandle dir_;           // the directory written in
  std::string name_;        // the file's name there
  std::string temp_;        // the replacement's temporary name, while it has one
  bool anonymous_ = false;  // the replacement has no name yet
  bool existed_ = false;    // something had the name when the file was opened
  mode_t mode_ = 0;         // the replacement's permissions
  std::int64_t length_ = 0;
  // The device and inode of the file open, where they were looked at when
  // it was opened (an open file keeps them): IsAt then needs only the name.
  bool identityKnown_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  void KeepIdentity(const struct stat& st);
  // Writes `bytes` whole; 0 or an errno value, and in `written` how many
  // of them went out.
  int WriteAll(std::string_view bytes, std::size_t& written);
  Result<bool> PutInPlace();
};

// Removes a file (not a directory, never through a link in its last
// component), where the real place of its directory may be written.
Result<bool> RemoveHostFile(const HostPath& path, const WritePlaces& places);

}  // namespace tolv::platform
