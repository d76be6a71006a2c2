/*
 * Reads, replaces, appends to and removes host files, turning errno values into failure codes.
 * Writing starts from an opened parent directory, and later steps name files relative to that
 * descriptor, so they keep to the directory that was checked. A replacement is written to a
 * separate file, nameless or temporary, and takes its final name only in Close; dropping it
 * earlier leaves the old file as it was. The descriptor and the temporary name record what still
 * has to be cleaned up, and are reset as soon as that duty ends.
 */
#include "platform/dos/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/own_temporaries.h"

namespace tolv::platform {
namespace {

bool ParentExists(const HostPath& path) {
  struct stat st {};
  return ::stat(path.parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ENOENT alone does not tell a missing file from a missing directory, so the parent is looked up
// to choose between them. The error comes in by value because that lookup may change errno.
Failure ErrnoFailure(int err, const HostPath& path) {
  const bool pathComponent = err == ENOENT && !ParentExists(path);
  return Failure{FailureCodeForErrno(err, pathComponent, ErrorContext::FileStatement)};
}

bool OwnerMayWrite(const struct stat& st) { return (st.st_mode & S_IWUSR) != 0; }

// The directory of a file to be written, opened and checked, and the
// file's name in it.
Result<DirHandle> OpenParent(const HostPath& path, const WritePlaces& places, std::string& name) {
  // A path ending in a slash has an empty filename, so it is refused here together with the two
  // dot names.
  name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return Failure{DosError::AccessDenied};
  return places.OpenForWriting(path.parent_path(), ErrorContext::FileStatement);
}

}  // namespace

// The member initializers have already run, so the Abandon inside the assignment finds no
// descriptor and no temporary.
HostFile::HostFile(HostFile&& other) noexcept { *this = std::move(other); }

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    // Must come before the members are taken over: the old temporary can be unlinked only through
    // the old dir_.
    Abandon();
    fd_ = other.fd_;
    kind_ = other.kind_;
    path_ = std::move(other.path_);
    dir_ = std::move(other.dir_);
    name_ = std::move(other.name_);
    temp_ = std::move(other.temp_);
    anonymous_ = other.anonymous_;
    existed_ = other.existed_;
    mode_ = other.mode_;
    length_ = other.length_;
    identityKnown_ = other.identityKnown_;
    dev_ = other.dev_;
    ino_ = other.ino_;
    other.fd_ = -1;
    other.temp_.clear();
  }
  return *this;
}

HostFile::~HostFile() { Abandon(); }

// A nameless replacement vanishes with its last descriptor; a named one must also be unlinked.
// Both fields are reset, so a second call does nothing.
void HostFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlinkat(dir_.fd(), temp_.c_str(), 0);
  temp_.clear();
}

Result<HostFile> HostFile::OpenRead(const HostPath& path, bool followLink) {
  // O_NONBLOCK so that opening a pipe never waits; anything but a regular
  // file is then refused instead of read.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) return errno == ELOOP ? Failure{DosError::AccessDenied} : ErrnoFailure(errno, path);
  struct stat st {};
  // The check is made on the open descriptor, so the file checked is the very one that will be
  // read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Failure{DosError::AccessDenied};
  }
  // Of the flags it was opened with, only O_NONBLOCK is one F_SETFL sets:
  // off from now on.
  ::fcntl(fd, F_SETFL, 0);
  HostFile file;
  file.fd_ = fd;
  file.path_ = path;
  file.length_ = st.st_size;
  file.KeepIdentity(st);
  return file;
}

Result<HostFile> HostFile::OpenReplace(const HostPath& path, const WritePlaces& places) {
  HostFile file;
  auto dir = OpenParent(path, places, file.name_);
  if (!dir) return Failure{dir.code()};
  file.dir_ = std::move(*dir);
  struct stat existing {};
  // A link counts as existing but not as regular: it gets the default permissions below, and the
  // rename in PutInPlace replaces the link, not its target.
  file.existed_ = ::fstatat(file.dir_.fd(), file.name_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (file.existed_ && (S_ISDIR(existing.st_mode) || (S_ISREG(existing.st_mode) && !OwnerMayWrite(existing))))
    return Failure{DosError::AccessDenied};
  if (file.existed_ && S_ISREG(existing.st_mode)) {
    file.mode_ = existing.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this gives 0644.
    file.mode_ = 0666 & ~mask;
  }
  int fd = OpenAnonymous(file.dir_.fd());
  file.anonymous_ = fd >= 0;
  if (fd < 0) {
    // Only a lack of support for nameless files leads to the named temporary; other errors, such
    // as a full disk, are reported.
    if (!AnonymousUnsupported(errno)) return ErrnoFailure(errno, path);
    fd = CreateNamedTemporary(file.dir_.fd(), TempKind::Write, file.temp_);
    if (fd < 0) return ErrnoFailure(errno, path);
  }
  file.fd_ = fd;
  file.kind_ = Kind::Replace;
  file.path_ = path;
  return file;
}

Result<HostFile> HostFile::OpenAppend(const HostPath& path, const WritePlaces& places) {
  HostFile file;
  auto dir = OpenParent(path, places, file.name_);
  if (!dir) return Failure{dir.code()};
  file.dir_ = std::move(*dir);
  struct stat existing {};
  // A missing file passes this check and is created by the open below. The fstat after the open
  // checks again, since the name may have changed hands in between.
  if (::fstatat(file.dir_.fd(), file.name_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
      (!S_ISREG(existing.st_mode) || !OwnerMayWrite(existing)))
    return Failure{DosError::AccessDenied};
  int fd = ::openat(file.dir_.fd(), file.name_.c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return errno == ELOOP ? Failure{DosError::AccessDenied} : ErrnoFailure(errno, path);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Failure{DosError::AccessDenied};
  }
  file.fd_ = fd;
  file.kind_ = Kind::Append;
  file.path_ = path;
  file.KeepIdentity(st);
  return file;
}

Result<std::size_t> HostFile::Read(char* data, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(fd_, data, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return ErrnoFailure(errno, path_);
  }
}

// One write may take only part of the bytes: of 10 it may take 6, and the loop goes on with the
// other 4. If that then fails, `written` is 6.
int HostFile::WriteAll(std::string_view bytes, std::size_t& written) {
  written = 0;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Treated as a full disk, since trying again could loop forever.
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

Result<bool> HostFile::Write(std::string_view bytes) {
  std::size_t written = 0;
  int err = WriteAll(bytes, written);
  if (err == 0) return true;
  // An append that fails is taken back to where the file ended before it
  // (its end now, less what this write put there), so that no torn line is
  // left. Only a failure needs to know where that was.
  struct stat now {};
  // If 6 bytes went out and the file now ends at 106, it is cut back to 100.
  if (kind_ == Kind::Append && written > 0 && ::fstat(fd_, &now) == 0 &&
      now.st_size >= static_cast<off_t>(written) &&
      ::ftruncate(fd_, now.st_size - static_cast<off_t>(written)) != 0) {
    // Nothing more can be done: the error is reported all the same.
  }
  return ErrnoFailure(err, path_);
}

Result<bool> HostFile::PutInPlace() {
  // Done before the file gets its final name, so it does not appear there with permissions still
  // to be changed.
  if (::fchmod(fd_, mode_) != 0) {
    // The file keeps the permissions it was made with (owner only).
  }
  if (anonymous_) {
    // A name nobody had: the file is named at once, never put over
    // anything that took the name meanwhile.
    if (!existed_) {
      int err = NameAnonymous(fd_, dir_.fd(), name_);
      if (err == 0) return true;
      if (err != EEXIST) return ErrnoFailure(err, path_);
    }
    // Naming a nameless file cannot replace an existing name, but a rename can, in one step; hence
    // the temporary name first.
    if (int err = NameAsTemporary(fd_, dir_.fd(), TempKind::Write, temp_)) {
      temp_.clear();
      return ErrnoFailure(err, path_);
    }
  }
  // On failure temp_ stays set, so that the Abandon in Close removes the temporary.
  if (::renameat(dir_.fd(), temp_.c_str(), dir_.fd(), name_.c_str()) != 0) return ErrnoFailure(errno, path_);
  temp_.clear();
  return true;
}

void HostFile::KeepIdentity(const struct stat& st) {
  identityKnown_ = true;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
}

// A link at `path` is compared as itself, so a file opened through a link does not match. A
// replacement has no kept identity and is asked through its descriptor.
bool HostFile::IsAt(const HostPath& path) const {
  if (fd_ < 0) return false;
  struct stat open {
  }, named{};
  if (identityKnown_) {
    open.st_dev = dev_;
    open.st_ino = ino_;
  } else if (fstat(fd_, &open) != 0) {
    return false;
  }
  return lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

Result<bool> HostFile::Close() {
  if (fd_ < 0) return true;
  // Placing needs the descriptor still open, so it comes before the close. An error from the close
  // itself is thus reported with the replacement already in place.
  Result<bool> placed = kind_ == Kind::Replace ? PutInPlace() : Result<bool>(true);
  int err = ::close(fd_) == 0 ? 0 : errno;
  fd_ = -1;
  if (!placed) {
    // The descriptor is already closed and reset, so this only removes a leftover temporary.
    Abandon();
    return placed;
  }
  if (err != 0) return ErrnoFailure(err, path_);
  return true;
}

Result<bool> RemoveHostFile(const HostPath& path, const WritePlaces& places) {
  std::string name;
  auto dir = OpenParent(path, places, name);
  if (!dir) return Failure{dir.code()};
  // Without flags, unlinkat refuses a directory and removes a link itself. The file's own write
  // permission is not looked at, unlike in OpenReplace.
  if (::unlinkat(dir->fd(), name.c_str(), 0) != 0) return ErrnoFailure(errno, path);
  return true;
}

}  // namespace tolv::platform
