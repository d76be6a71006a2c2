#pragma once
// The host files behind the program's file statements and the viewer, by
// resolved name: small handles with the platform's open file, text source
// or directory lock behind them, so that the layers above hold them
// without reaching the platform. What each does is the platform's (see
// platform/dos/host_file.h, text_source.h, directory_lock.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fs/dos_services.h"
#include "util/host_entry.h"
#include "util/result.h"

namespace tolv::platform {
class DirectoryLock;
class KeptDirectory;
class HostFile;
class TextSource;
}  // namespace tolv::platform

namespace tolv {

// A host file open for reading, replacing (put in place by Close) or
// appending. Dropped without Close it is abandoned: a replacement's
// temporary is removed and the old file stays.
class OpenedFile {
 public:
  enum class Use { Read, Replace, Append };
  OpenedFile();
  ~OpenedFile();
  OpenedFile(OpenedFile&&) noexcept;
  OpenedFile& operator=(OpenedFile&&) noexcept;

  bool IsOpen() const { return open_; }
  // Whether the file open here is still the one at `path` (its last name
  // not followed).
  bool IsAt(const HostPath& path) const;
  std::int64_t Length() const;
  // Up to `size` bytes; 0 at the end of the file. A handle without a file
  // reads and writes nothing: bad file mode.
  Result<std::size_t> Read(char* data, std::size_t size);
  Result<bool> Write(std::string_view bytes);
  // Closes the file; a replacement now takes the place of the old file.
  Result<bool> Close();
  void Abandon();

 private:
  friend Result<OpenedFile> OpenResolvedFile(const DosServices&, const HostPath&, Use, bool);
  friend Result<OpenedFile> OpenHostFileToRead(const HostPath&, bool);
  explicit OpenedFile(std::unique_ptr<platform::HostFile> file);
  std::unique_ptr<platform::HostFile> file_;
  bool open_ = false;
};

// Opens the host file of a resolved name for `use`: a regular file for
// reading (with `followLink` false a link in its last component is
// refused), else written only where the real place of its directory may
// be written. The platform's failure code when it cannot be opened.
Result<OpenedFile> OpenResolvedFile(const DosServices& dos, const HostPath& path, OpenedFile::Use use,
                                    bool followLink = true);
// A regular file opened for reading by its host path.
Result<OpenedFile> OpenHostFileToRead(const HostPath& path, bool followLink = true);
// Removes a file (not a directory, never through a link in its last
// component), where the real place of its directory may be written.
Result<bool> RemoveFileAt(const DosServices& dos, const HostPath& path);

// A file opened for the text viewer: read by offset, never blocking.
class TextFile {
 public:
  TextFile();
  ~TextFile();
  TextFile(TextFile&&) noexcept;
  TextFile& operator=(TextFile&&) noexcept;
  // The bytes that may be read, and whether the file held more.
  std::int64_t Size() const;
  bool Cut() const;
  // Up to `size` bytes from `offset` (below Size()).
  Result<std::size_t> ReadAt(std::int64_t offset, char* data, std::size_t size);

 private:
  friend Result<TextFile> OpenTextFile(const HostPath&);
  explicit TextFile(std::unique_ptr<platform::TextSource> source);
  std::unique_ptr<platform::TextSource> source_;
};

// Opens a host file for the viewer: a directory is refused (75), a pipe or
// device gives what it holds at the moment of the open.
Result<TextFile> OpenTextFile(const HostPath& path);

// A directory kept open from one lock to the next, for a command that
// locks the same directory again for every file it carries. It is opened
// by its path at the first lock, and again after Reopen.
class HeldOpenDirectory {
 public:
  explicit HeldOpenDirectory(const HostPath& dir);
  ~HeldOpenDirectory();
  HeldOpenDirectory(const HeldOpenDirectory&) = delete;
  HeldOpenDirectory& operator=(const HeldOpenDirectory&) = delete;
  // The next lock opens the directory at the path as it is then.
  void Reopen();

 private:
  friend class LockedDirectory;
  std::unique_ptr<platform::KeptDirectory> dir_;
};

// The advisory lock on a directory for as long as it lives: the program's
// copies take turns at reading, merging and rewriting a file in it. A
// directory that cannot be opened or locked within about a second is
// passed over.
class LockedDirectory {
 public:
  explicit LockedDirectory(const HostPath& dir);
  // The same lock on a directory held open, which stays open when the
  // lock is let go.
  explicit LockedDirectory(HeldOpenDirectory& dir);
  ~LockedDirectory();
  LockedDirectory(const LockedDirectory&) = delete;
  LockedDirectory& operator=(const LockedDirectory&) = delete;
  bool Held() const;
  // Whether the directory locked was opened by an earlier lock.
  bool OpenedBefore() const;

 private:
  std::unique_ptr<platform::DirectoryLock> lock_;
};

}  // namespace tolv
