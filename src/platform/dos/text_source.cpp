#include "platform/dos/text_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tolv::platform {

namespace {

Failure OpenFailure(int err, const HostPath& path) {
  struct stat st {};
  const bool pathComponent =
      err == ENOENT && !(::stat(path.parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode));
  return Failure{FailureCodeForErrno(err, pathComponent, ErrorContext::FileStatement)};
}

// What a descriptor opened without blocking holds now, up to `limit` bytes:
// reading stops at the end, at the first read that would wait, or at the
// limit. Returns whether more was left.
Result<bool> TakeWhatIsThere(int fd, std::string& out, std::int64_t limit) {
  constexpr std::size_t kPiece = std::size_t{64} * 1024;
  for (;;) {
    const auto room = static_cast<std::size_t>(limit - static_cast<std::int64_t>(out.size()));
    const std::size_t want = std::min(kPiece, room + 1);  // one byte more shows that it goes on
    const std::size_t had = out.size();
    out.resize(had + want);
    const ssize_t n = ::read(fd, out.data() + had, want);
    if (n < 0) {
      out.resize(had);
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
      // A device that has nothing to give (an empty /proc/kmsg) or refuses
      // reads shows what was read so far.
      if (errno == EINVAL || errno == EPERM || errno == EIO) return false;
      return Failure{FailureCodeForErrno(errno, false, ErrorContext::FileStatement)};
    }
    out.resize(had + static_cast<std::size_t>(n));
    if (n == 0) return false;
    if (static_cast<std::int64_t>(out.size()) > limit) {
      out.resize(static_cast<std::size_t>(limit));
      return true;
    }
  }
}

}  // namespace

TextSource::TextSource(TextSource&& other) noexcept { *this = std::move(other); }

TextSource& TextSource::operator=(TextSource&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    held_ = other.held_;
    stream_ = std::move(other.stream_);
    size_ = other.size_;
    cut_ = other.cut_;
  }
  return *this;
}

TextSource::~TextSource() { Close(); }

void TextSource::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Result<TextSource> TextSource::Open(const HostPath& path, std::int64_t fileLimit) {
  // O_NONBLOCK: neither the open of a pipe nor a read of a device waits.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return OpenFailure(errno, path);
  TextSource source;
  source.fd_ = fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) return Failure{DosError::AccessDenied};
  // A regular file that gives its length is read by offset; a file of /proc
  // says 0 and is read as a stream.
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    source.size_ = std::min<std::int64_t>(st.st_size, fileLimit);
    source.cut_ = st.st_size > fileLimit;
    return source;
  }
  source.held_ = true;
  auto more = TakeWhatIsThere(fd, source.stream_, kStreamLimit);
  if (!more) return Failure{more.code()};
  source.cut_ = *more;
  source.size_ = static_cast<std::int64_t>(source.stream_.size());
  source.Close();
  return source;
}

Result<std::size_t> TextSource::ReadAt(std::int64_t offset, char* data, std::size_t size) {
  if (offset < 0 || offset >= size_) return std::size_t{0};
  size = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(size), size_ - offset));
  if (held_) {
    std::memcpy(data, stream_.data() + offset, size);
    return size;
  }
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd_, data + got, size - got, offset + static_cast<std::int64_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) break;
      return Failure{FailureCodeForErrno(errno, false, ErrorContext::FileStatement)};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

}  // namespace tolv::platform
