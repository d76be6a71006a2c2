// One file copy: through a temporary file in the target directory, renamed
// into place only when every byte arrived.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <random>
#include <vector>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

namespace {

std::atomic<std::int64_t> gDiskFullAfter{-1};

constexpr std::size_t kMinimumChunk = 1 << 20;

int Code(int err, bool pathComponent) {
  return FailureCodeForErrno(err, pathComponent, ErrorContext::FileService);
}

// ENOENT of a file whose directory exists is "file not found", else "path
// not found".
int MissingCode(int err, const HostPath& p) {
  if (err != ENOENT) return Code(err, err == ENOTDIR);
  struct stat st {};
  HostPath parent = p.parent_path();
  bool dirThere = parent.empty() || (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
  return dirThere ? 53 : 76;
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  int Close() {
    int r = 0;
    if (fd_ >= 0) r = close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

// Copies up to `length` bytes from `offset` on with plain reads and writes,
// honouring the injected disk-full limit, and moves `offset` past what was
// copied; it stops early where the source ends. Returns 0 or an errno value.
int CopyRangeBuffered(int in, int out, off_t& offset, off_t length, std::vector<char>& buffer,
                      std::int64_t& written) {
  while (length > 0) {
    std::size_t want = static_cast<std::size_t>(std::min<off_t>(length, static_cast<off_t>(buffer.size())));
    ssize_t got = pread(in, buffer.data(), want, offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    std::size_t pos = 0;
    while (pos < static_cast<std::size_t>(got)) {
      std::size_t n = static_cast<std::size_t>(got) - pos;
      std::int64_t limit = gDiskFullAfter.load();
      if (limit >= 0) {
        if (written >= limit) return ENOSPC;
        n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), limit - written));
      }
      ssize_t put = pwrite(out, buffer.data() + pos, n, offset + static_cast<off_t>(pos));
      if (put < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (put == 0) return ENOSPC;
      pos += static_cast<std::size_t>(put);
      written += put;
    }
    offset += got;
    length -= got;
  }
  return 0;
}

// As CopyRangeBuffered, in the kernel where it can.
int CopyRange(int in, int out, off_t& offset, off_t length, std::vector<char>& buffer, std::int64_t& written,
              bool& kernelCopy) {
  while (kernelCopy && length > 0) {
    off_t inOff = offset, outOff = offset;
    ssize_t n = copy_file_range(in, &inOff, out, &outOff, static_cast<std::size_t>(length), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL || errno == EBADF) {
        kernelCopy = false;
        break;
      }
      return errno;
    }
    if (n == 0) return 0;
    offset += n;
    length -= n;
    written += n;
  }
  if (length <= 0) return 0;
  if (buffer.empty()) buffer.resize(kMinimumChunk);
  return CopyRangeBuffered(in, out, offset, length, buffer, written);
}

// Copies the data of `in` (described by `st`) to `out`, a new empty file.
// Only the data extents of a sparse file are moved, its holes stay holes
// and the target gets the source's length. A file whose blocks cover its
// length has no holes and goes in one piece. A file that tells no extents,
// or says it is empty (as files of /proc do), is read until it ends.
// Returns 0 or an errno value.
int CopyData(int in, int out, std::size_t chunkSize, struct stat st) {
  std::vector<char> buffer;
  std::int64_t written = 0;
  bool kernelCopy = gDiskFullAfter.load() < 0;
  if (!kernelCopy) buffer.resize(std::max(chunkSize, kMinimumChunk));
  constexpr off_t kUntilTheEnd = std::numeric_limits<off_t>::max() / 2;
  off_t pos = 0;
  if (st.st_size > 0 && static_cast<std::int64_t>(st.st_blocks) * 512 >= static_cast<std::int64_t>(st.st_size)) {
    // Written from the start without a gap, the target needs no length
    // of its own; one that shrank meanwhile ends where its data ended.
    return CopyRange(in, out, pos, st.st_size, buffer, written, kernelCopy);
  }
  bool endedEarly = false;  // the source had less data than it said
  bool sequential = st.st_size == 0;
  while (!sequential) {
    off_t data = lseek(in, pos, SEEK_DATA);
    if (data < 0) {
      if (errno == ENXIO) break;  // only a hole is left
      sequential = true;
      break;
    }
    off_t hole = lseek(in, data, SEEK_HOLE);
    if (hole < 0) return errno;
    off_t at = data;
    if (int err = CopyRange(in, out, at, hole - data, buffer, written, kernelCopy)) return err;
    pos = at;
    if (at < hole) {
      endedEarly = true;
      break;
    }
  }
  if (sequential) {
    if (int err = CopyRange(in, out, pos, kUntilTheEnd - pos, buffer, written, kernelCopy)) return err;
    endedEarly = true;
  }
  if (!endedEarly && fstat(in, &st) != 0) return errno;
  const off_t length = endedEarly ? pos : std::max<off_t>(pos, st.st_size);
  if (ftruncate(out, length) != 0) return errno;
  return 0;
}

std::string TempName() {
  static std::mt19937_64 rng{std::random_device{}()};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = ".tolv-copy-";
  std::uint64_t v = rng();
  for (int i = 0; i < 10; ++i, v /= 36) name += digits[v % 36];
  return name;
}

}  // namespace

void InjectDiskFullAfter(std::int64_t bytes) { gDiskFullAfter.store(bytes < 0 ? -1 : bytes); }

CopyOutcome CopyHostFile(const HostPath& source, const HostPath& target, std::size_t chunkSize) {
  // O_NONBLOCK: opening a pipe must not wait for a writer.
  Fd in(open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (in.get() < 0) return {MissingCode(errno, source), 1};
  struct stat srcSt {};
  if (fstat(in.get(), &srcSt) != 0) return {Code(errno, false), 1};
  if (!S_ISREG(srcSt.st_mode)) return {75, 1};

  // The file that will be replaced: a link is followed, so the file it
  // names gets the data and the link stays.
  HostPath real = target;
  bool replacing = false;
  struct stat old {};
  if (lstat(target.c_str(), &old) == 0) {
    if (S_ISLNK(old.st_mode)) {
      std::error_code ec;
      real = std::filesystem::canonical(target, ec);
      if (ec || stat(real.c_str(), &old) != 0) return {75, 2};
    }
    if (!S_ISREG(old.st_mode)) return {75, 2};
    if (old.st_dev == srcSt.st_dev && old.st_ino == srcSt.st_ino) return {75, 2};
    if (!(old.st_mode & S_IWUSR)) return {87, 2};
    replacing = true;
  } else if (errno != ENOENT) {
    return {Code(errno, true), 2};
  }

  HostPath dir = real.parent_path();
  if (dir.empty()) dir = ".";
  HostPath temp;
  Fd outFd;
  for (int attempt = 0; attempt < 100 && outFd.get() < 0; ++attempt) {
    temp = dir / TempName();
    int fd = open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      outFd.Reset(fd);
      break;
    }
    int err = errno;
    if (err == EEXIST) continue;
    if (err == EACCES || err == EPERM) return {replacing ? 75 : 67, 2};
    return {Code(err, true), 2};
  }
  if (outFd.get() < 0) return {75, 2};

  auto fail = [&](int err) {
    outFd.Close();
    unlink(temp.c_str());
    return CopyOutcome{Code(err, false), 2};
  };
  if (int err = CopyData(in.get(), outFd.get(), chunkSize, srcSt)) return fail(err);
  if (replacing) {
    // The replaced file keeps its permissions and, where we may set it,
    // its owner; neither is worth failing the copy for.
    bool kept = fchown(outFd.get(), old.st_uid, old.st_gid) == 0;
    kept = fchmod(outFd.get(), old.st_mode & 07777) == 0 && kept;
    (void)kept;
  }
  const timespec times[2] = {{0, UTIME_OMIT}, srcSt.st_mtim};
  if (futimens(outFd.get(), times) != 0) return fail(errno);
  // Replacing a file: its new contents must be on the disk before the
  // name moves over, so that a crash leaves the old file or the new one.
  if (replacing && fsync(outFd.get()) != 0) return fail(errno);
  if (outFd.Close() != 0) {
    int err = errno;
    unlink(temp.c_str());
    return {Code(err, false), 2};
  }
  if (rename(temp.c_str(), real.c_str()) != 0) {
    int err = errno;
    unlink(temp.c_str());
    return {Code(err, true), 2};
  }
  return {0, 2};
}

}  // namespace tolv::platform
