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

Result<UniqueFd> OpenRedirection(const HostDos& dos, const Redirection& redirection,
                                 const Result<ResolvedName>& name, bool trimAfterWriting,
                                 RedirectionFound& found) {
  const std::string& target = redirection.target;
  found = RedirectionFound{};
  if (target.empty()) return Failure{DosError::FileNotFound};
  if (IsNulDevice(target)) {
    int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Failure{FailureCodeForErrno(errno, false, ErrorContext::FileService)};
    // The null device holds nothing: there is never anything to cut back.
    found.size = 0;
    return UniqueFd(fd);
  }
  if (!name) return Failure{name.code()};
  if (dos.IsWriteProtected(name->drive)) return Failure{DosError::WriteProtected};
  // Written only where its directory really may be, and relative to it.
  // What the lookup found on the way lets a directory kept open by a walk
  // that writes there again and again be checked without opening it anew.
  const DriveMapping* mapping = dos.Mapping(name->drive);
  const SeenPlace seen{name->parentIdentity,
                       mapping ? std::string_view(mapping->root.native()) : std::string_view(),
                       name->rootIdentity};
  auto dir = dos.Places().OpenForWriting(name->host.parent_path(), ErrorContext::FileService, &seen);
  if (!dir) return Failure{dir.code()};
  const std::string fileName = name->host.filename().string();

  // O_NOFOLLOW: a symbolic link as the last component fails (ELOOP) rather
  // than sending the output wherever it points. O_NONBLOCK: a FIFO without
  // a reader fails instead of hanging; the type check below refuses it anyway.
  constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  // A file that is there already (as a search's listing file mostly is)
  // is opened at once; else one is made, only where no other process made
  // one meanwhile, and that one is opened then.
  bool created = false;
  int fd = openat(dir->fd(), fileName.c_str(), kFlags);
  if (fd < 0 && errno == ENOENT) {
    fd = openat(dir->fd(), fileName.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = openat(dir->fd(), fileName.c_str(), kFlags);
  }
  found.created = created;
  if (fd < 0) {
    int err = errno;
    if (err == ELOOP) return Failure{DosError::AccessDenied};
    if (err == EROFS) return Failure{DosError::WriteProtected};
    return Failure{FailureCodeForErrno(err, false, ErrorContext::FileService)};
  }
  UniqueFd file(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Failure{DosError::AccessDenied};
  // A temporary of the program's own is known by this very file from now on.
  ClaimedFileOpened(name->host.lexically_normal().native(), fd);
  // An existing read-only file is protected by the DOS layer itself, also for root.
  if (!created && !(st.st_mode & S_IWUSR)) return Failure{DosError::AccessDenied};
  found.size = static_cast<std::uint64_t>(st.st_size);
  // Of the flags it was opened with, F_SETFL changes only O_NONBLOCK (off
  // from now on) and O_APPEND.
  if (fcntl(fd, F_SETFL, redirection.append ? O_APPEND : 0) != 0) return Failure{DosError::AccessDenied};
  // A file made just now is empty already. (Truncating it anyway costs: a
  // file system may then write its data out at close, as for a file whose
  // old contents were replaced.)
  if (!redirection.append && !created && !trimAfterWriting && ftruncate(fd, 0) != 0)
    return Failure{FailureCodeForErrno(errno, false, ErrorContext::FileService)};
  return file;
}

bool TrimToWritten(int fd, std::size_t written) { return ftruncate(fd, static_cast<off_t>(written)) == 0; }

bool TrimAfterWholeWrite(int fd, std::size_t written, const RedirectionFound& found) {
  return (found.size && *found.size <= written) || TrimToWritten(fd, written);
}

}  // namespace tolv::platform
