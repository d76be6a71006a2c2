#include "platform/interpreter/redirect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/claimed_temporaries.h"
#include "platform/dos/real_place.h"

namespace tolv::platform {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) close(fd_);
}

namespace {

bool IsNulDevice(std::string_view target) {
  return EqualsIgnoreCase(target, "NUL") || EqualsIgnoreCase(target, "NUL:");
}

}  // namespace

Result<UniqueFd> OpenRedirection(const HostDos& dos, const Redirection& redirection, bool trimAfterWriting) {
  const std::string& target = redirection.target;
  // The device and the missing name are told before any lookup.
  const bool named = !target.empty() && !IsNulDevice(target);
  RedirectionFound found;
  return OpenRedirection(dos, redirection, named ? dos.Resolve(target) : Failure{DosError::FileNotFound},
                         trimAfterWriting, found);
}

namespace {

// The null device holds nothing: there is never anything to cut back.
Result<UniqueFd> OpenNulDevice(RedirectionFound& found) {
  int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return Failure{FailureCodeForErrno(errno, false, ErrorContext::FileService)};
  found.size = 0;
  return UniqueFd(fd);
}

// The target's directory, open where it really may be written: the file
// is written only there, and relative to it. What the lookup found on the
// way lets a directory kept open by a walk that writes there again and
// again be checked without opening it anew.
Result<DirHandle> OpenTargetDirectory(const HostDos& dos, const ResolvedName& name) {
  const DriveMapping* mapping = dos.Mapping(name.drive);
  const SeenPlace seen{name.parentIdentity,
                       mapping ? std::string_view(mapping->root.native()) : std::string_view(),
                       name.rootIdentity};
  return dos.Places().OpenForWriting(name.host.parent_path(), ErrorContext::FileService, &seen);
}

// The file `fileName` of the directory `dirFd` opened for writing, or -1
// with errno set; `created` when this opening made it.
int OpenOrCreate(int dirFd, const std::string& fileName, bool& created) {
  // O_NOFOLLOW: a symbolic link as the last component fails (ELOOP) rather
  // than sending the output wherever it points. O_NONBLOCK: a FIFO without
  // a reader fails instead of hanging; the type check after it refuses it anyway.
  constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  // A file that is there already (as a search's listing file mostly is)
  // is opened at once; else one is made, only where no other process made
  // one meanwhile, and that one is opened then.
  created = false;
  int fd = openat(dirFd, fileName.c_str(), kFlags);
  if (fd < 0 && errno == ENOENT) {
    fd = openat(dirFd, fileName.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = openat(dirFd, fileName.c_str(), kFlags);
  }
  return fd;
}

DosError OpenFailure(int err) {
  if (err == ELOOP) return DosError::AccessDenied;
  if (err == EROFS) return DosError::WriteProtected;
  return FailureCodeForErrno(err, false, ErrorContext::FileService);
}

// The file just opened, checked and set for writing: a regular file, known
// as the program's own temporary where it is one, not read-only unless
// made just now, appended to or emptied as the redirection says.
Result<UniqueFd> ReadyForWriting(UniqueFd file, const ResolvedName& name, const Redirection& redirection,
                                 bool trimAfterWriting, RedirectionFound& found) {
  const int fd = file.get();
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Failure{DosError::AccessDenied};
  // A temporary of the program's own is known by this very file from now on.
  ClaimedFileOpened(name.host.lexically_normal().native(), fd);
  // An existing read-only file is protected by the DOS layer itself, also for root.
  if (!found.created && !(st.st_mode & S_IWUSR)) return Failure{DosError::AccessDenied};
  found.size = static_cast<std::uint64_t>(st.st_size);
  found.file = FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  // Of the flags it was opened with, F_SETFL changes only O_NONBLOCK (off
  // from now on) and O_APPEND.
  if (fcntl(fd, F_SETFL, redirection.append ? O_APPEND : 0) != 0) return Failure{DosError::AccessDenied};
  // A file made just now is empty already. (Truncating it anyway costs: a
  // file system may then write its data out at close, as for a file whose
  // old contents were replaced.)
  if (!redirection.append && !found.created && !trimAfterWriting && ftruncate(fd, 0) != 0)
    return Failure{FailureCodeForErrno(errno, false, ErrorContext::FileService)};
  return file;
}

}  // namespace

Result<UniqueFd> OpenRedirection(const HostDos& dos, const Redirection& redirection,
                                 const Result<ResolvedName>& name, bool trimAfterWriting,
                                 RedirectionFound& found) {
  const std::string& target = redirection.target;
  found = RedirectionFound{};
  if (target.empty()) return Failure{DosError::FileNotFound};
  if (IsNulDevice(target)) return OpenNulDevice(found);
  if (!name) return Failure{name.code()};
  if (dos.IsWriteProtected(name->drive)) return Failure{DosError::WriteProtected};
  auto dir = OpenTargetDirectory(dos, *name);
  if (!dir) return Failure{dir.code()};
  const int fd = OpenOrCreate(dir->fd(), name->host.filename().string(), found.created);
  if (fd < 0) return Failure{OpenFailure(errno)};
  found.directory = std::move(*dir);
  return ReadyForWriting(UniqueFd(fd), *name, redirection, trimAfterWriting, found);
}

bool TrimToWritten(int fd, std::size_t written) { return ftruncate(fd, static_cast<off_t>(written)) == 0; }

bool TrimAfterWholeWrite(int fd, std::size_t written, const RedirectionFound& found) {
  return (found.size && *found.size <= written) || TrimToWritten(fd, written);
}

}  // namespace tolv::platform
