// One file copy. A new target is written as an unnamed file in the target
// directory and named only when every byte arrived; a file to be replaced
// gets its new contents under a temporary name renamed over it. Either
// way a failed copy leaves no partial file and an old target intact.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "platform/dos/host_dos.h"
#include "platform/dos/host_located.h"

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

namespace {

// Whether new targets may be written as unnamed files; cleared for good
// when the host turns out unable to give such a file a name.
std::atomic<bool> gUnnamedFiles{true};

// A new file in `dir` without a name (O_TMPFILE): nothing of it is seen
// before it is complete, and nothing is left when the copy fails or the
// program is killed. -1 where the file system cannot make one.
int OpenUnnamed(const HostPath& dir) {
  if (!gUnnamedFiles.load()) return -1;
  return open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the unnamed file `fd` the name `target`; never replaces anything
// (EEXIST). Returns 0 or an errno value.
int NameUnnamed(int fd, const HostPath& target) {
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (linkat(AT_FDCWD, self, AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  int err = errno;
  if (err != ENOENT) return err;
  // No /proc: the descriptor itself, where the program may do that.
  if (linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return errno;
}

// One attempt of CopyHostFile. `again` asks for a second one: a target
// appeared after it was looked at, or an unnamed file could not be named.
// `absent`: the caller has just seen that nothing has the target's name.
CopyOutcome CopyOnce(const HostPath& source, const HostPath& target, std::size_t chunkSize, bool absent,
                     bool& again) {
  again = false;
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
  // Where nothing had the name, the new file is only ever named, never put
  // over anything: should something take the name meanwhile, naming fails
  // and the copy is tried again as one that replaces.
  const bool look = !absent || !gUnnamedFiles.load();
  if (look && lstat(target.c_str(), &old) == 0) {
    if (S_ISLNK(old.st_mode)) {
      std::error_code ec;
      real = std::filesystem::canonical(target, ec);
      if (ec || stat(real.c_str(), &old) != 0) return {75, 2};
    }
    if (!S_ISREG(old.st_mode)) return {75, 2};
    if (old.st_dev == srcSt.st_dev && old.st_ino == srcSt.st_ino) return {75, 2};
    if (!(old.st_mode & S_IWUSR)) return {87, 2};
    replacing = true;
  } else if (look && errno != ENOENT) {
    return {Code(errno, true), 2};
  }

  HostPath dir = real.parent_path();
  if (dir.empty()) dir = ".";
  // A new target is written as an unnamed file and named when complete; a
  // file to be replaced gets its new contents under a temporary name,
  // which is renamed over it.
  HostPath temp;
  Fd outFd;
  bool unnamed = false;
  if (!replacing) {
    outFd.Reset(OpenUnnamed(dir));
    unnamed = outFd.get() >= 0;
    if (!unnamed && !look) {
      // A temporary name would be renamed over whatever took the name: the
      // target is looked at first after all.
      again = true;
      return {0, 2};
    }
  }
  for (int attempt = 0; !unnamed && attempt < 100 && outFd.get() < 0; ++attempt) {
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
    if (!unnamed) unlink(temp.c_str());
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

  if (unnamed) {
    if (int err = NameUnnamed(outFd.get(), real)) {
      outFd.Close();
      if (err == EEXIST) {
        // Something took the name meanwhile: it is looked at as a file to
        // be replaced, like one that was there from the start.
        again = true;
        return {0, 2};
      }
      struct stat dirSt {};
      if (stat(dir.c_str(), &dirSt) != 0) return {MissingCode(errno, real), 2};
      if (err == ENOENT || err == EPERM || err == EACCES || err == EOPNOTSUPP) {
        // The host cannot name such files here: temporary names from now on.
        gUnnamedFiles.store(false);
        again = true;
        return {0, 2};
      }
      return {Code(err, true), 2};
    }
    if (outFd.Close() != 0) {
      int err = errno;
      unlink(real.c_str());
      return {Code(err, false), 2};
    }
    return {0, 2};
  }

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

}  // namespace

CopyOutcome CopyToName(const HostPath& source, const HostPath& target, std::size_t chunkSize, bool absent) {
  bool again = false;
  CopyOutcome outcome = CopyOnce(source, target, chunkSize, absent, again);
  for (int attempt = 0; again && attempt < 2; ++attempt) outcome = CopyOnce(source, target, chunkSize, false, again);
  if (again) return {75, 2};
  return outcome;
}

CopyOutcome CopyHostFile(const HostPath& source, const HostPath& target, std::size_t chunkSize) {
  return CopyToName(source, target, chunkSize, false);
}

}  // namespace tolv::platform
