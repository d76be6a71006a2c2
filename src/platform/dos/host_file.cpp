#include "platform/dos/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tolv::platform {
namespace {

bool ParentExists(const HostPath& path) {
  struct stat st {};
  return ::stat(path.parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Failure ErrnoFailure(int err, const HostPath& path) {
  const bool pathComponent = err == ENOENT && !ParentExists(path);
  return Failure{FailureCodeForErrno(err, pathComponent, ErrorContext::FileStatement)};
}

bool OwnerMayWrite(const struct stat& st) { return (st.st_mode & S_IWUSR) != 0; }

}  // namespace

HostFile::HostFile(HostFile&& other) noexcept { *this = std::move(other); }

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    Abandon();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    temp_ = std::move(other.temp_);
    length_ = other.length_;
    other.fd_ = -1;
    other.temp_.clear();
  }
  return *this;
}

HostFile::~HostFile() { Abandon(); }

void HostFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

Result<HostFile> HostFile::OpenRead(const HostPath& path, bool followLink) {
  // O_NONBLOCK so that opening a pipe never waits; anything but a regular
  // file is then refused instead of read.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) return errno == ELOOP ? Failure{75} : ErrnoFailure(errno, path);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Failure{75};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  HostFile file;
  file.fd_ = fd;
  file.path_ = path;
  file.length_ = st.st_size;
  return file;
}

Result<HostFile> HostFile::OpenReplace(const HostPath& path) {
  struct stat existing {};
  const bool exists = ::lstat(path.c_str(), &existing) == 0;
  if (exists && (S_ISDIR(existing.st_mode) || (S_ISREG(existing.st_mode) && !OwnerMayWrite(existing))))
    return Failure{75};
  if (!ParentExists(path)) return Failure{76};
  std::string tmpl = (path.parent_path() / ".tolv-write-XXXXXX").string();
  int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return ErrnoFailure(errno, path);
  mode_t perms = 0666;
  if (exists && S_ISREG(existing.st_mode)) {
    perms = existing.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    perms &= ~mask;
  }
  ::fchmod(fd, perms);
  HostFile file;
  file.fd_ = fd;
  file.path_ = path;
  file.temp_ = tmpl;
  return file;
}

Result<HostFile> HostFile::OpenAppend(const HostPath& path) {
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) == 0 && (!S_ISREG(existing.st_mode) || !OwnerMayWrite(existing)))
    return Failure{75};
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return errno == ELOOP ? Failure{75} : ErrnoFailure(errno, path);
  HostFile file;
  file.fd_ = fd;
  file.path_ = path;
  return file;
}

Result<std::size_t> HostFile::Read(char* data, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(fd_, data, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return ErrnoFailure(errno, path_);
  }
}

Result<bool> HostFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrnoFailure(errno, path_);
    }
    if (n == 0) return ErrnoFailure(ENOSPC, path_);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

Result<bool> HostFile::Close() {
  if (fd_ < 0) return true;
  int err = ::close(fd_) == 0 ? 0 : errno;
  fd_ = -1;
  if (temp_.empty()) {
    if (err != 0) return ErrnoFailure(err, path_);
    return true;
  }
  if (err == 0 && ::rename(temp_.c_str(), path_.c_str()) == 0) {
    temp_.clear();
    return true;
  }
  if (err == 0) err = errno;
  ::unlink(temp_.c_str());
  temp_.clear();
  return ErrnoFailure(err, path_);
}

Result<bool> RemoveHostFile(const HostPath& path) {
  if (::unlink(path.c_str()) != 0) return ErrnoFailure(errno, path);
  return true;
}

}  // namespace tolv::platform
