// One file copy. The copy is written as an unnamed file in the target
// directory: a new target is named only when every byte arrived; a file to
// be replaced gets a temporary name only then, renamed over it at once.
// Where the file system has no unnamed files, a temporary name of the
// program's own is used throughout. Either way a failed copy leaves no
// partial file and an old target intact, and a name in the target
// directory that is a link is replaced itself, never written through.
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/dos/copy_access.h"
#include "platform/dos/host_dos.h"
#include "platform/dos/host_located.h"
#include "platform/dos/own_temporaries.h"

namespace tolv::platform {

namespace {

constexpr std::size_t kMinimumChunk = 256 << 10;

DosError Code(int err, bool pathComponent) {
  return FailureCodeForErrno(err, pathComponent, ErrorContext::FileService);
}

// ENOENT of a file whose directory exists is "file not found", else "path
// not found".
DosError MissingCode(int err, const HostPath& p) {
  if (err != ENOENT) return Code(err, err == ENOTDIR);
  struct stat st {};
  HostPath parent = p.parent_path();
  bool dirThere = parent.empty() || (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
  return dirThere ? DosError::FileNotFound : DosError::PathNotFound;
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
// failing as a full disk would once `diskFullAfter` bytes (when not
// negative) are written, and moves `offset` past what was
// copied; it stops early where the source ends. Returns 0 or an errno value.
int CopyRangeBuffered(int in, int out, off_t& offset, off_t length, std::vector<char>& buffer,
                      std::int64_t& written, std::int64_t diskFullAfter) {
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
      const std::int64_t limit = diskFullAfter;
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

// How the data may move: within one file system's kernel copy, through the
// kernel from one file system to another, or through the program's buffer.
enum class KernelCopy { SameFileSystem, Across, None };

// One piece of the kernel's copy from one file system to another: the
// target's own position is where it writes, so it is put at `offset`
// first. Returns what was copied, or -1 (errno set).
ssize_t SendPiece(int in, int out, off_t offset, off_t length) {
  // Pieces of a few MiB: fewer calls, and a signal is answered soon.
  constexpr off_t kPiece = 8 << 20;
  if (lseek(out, offset, SEEK_SET) != offset) return -1;
  off_t from = offset;
  return sendfile(out, in, &from, static_cast<std::size_t>(std::min(length, kPiece)));
}

// As CopyRangeBuffered, in the kernel where it can.
int CopyRange(int in, int out, off_t& offset, off_t length, std::vector<char>& buffer, std::int64_t& written,
              KernelCopy& kernelCopy, std::int64_t diskFullAfter) {
  auto unsupported = [](int err) {
    return err == EXDEV || err == ENOSYS || err == EOPNOTSUPP || err == EINVAL || err == EBADF;
  };
  while (kernelCopy != KernelCopy::None && length > 0) {
    ssize_t n = 0;
    if (kernelCopy == KernelCopy::SameFileSystem) {
      off_t inOff = offset, outOff = offset;
      n = copy_file_range(in, &inOff, out, &outOff, static_cast<std::size_t>(length), 0);
    } else {
      n = SendPiece(in, out, offset, length);
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (unsupported(errno)) {
        kernelCopy = kernelCopy == KernelCopy::SameFileSystem ? KernelCopy::Across : KernelCopy::None;
        continue;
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
  return CopyRangeBuffered(in, out, offset, length, buffer, written, diskFullAfter);
}

// Copies the data of `in` (described by `st`) to `out`, a new empty file.
// Only the data extents of a sparse file are moved, its holes stay holes
// and the target gets the source's length. A file whose blocks cover its
// length has no holes and goes in one piece. A file that tells no extents,
// or says it is empty (as files of /proc do), is read until it ends.
// A `diskFullAfter` that is not negative makes the writes fail as on a full
// disk after that many bytes. Returns 0 or an errno value.
int CopyData(int in, int out, std::size_t chunkSize, struct stat st, std::int64_t diskFullAfter) {
  std::vector<char> buffer;
  std::int64_t written = 0;
  KernelCopy kernelCopy = diskFullAfter < 0 ? KernelCopy::SameFileSystem : KernelCopy::None;
  if (kernelCopy == KernelCopy::None) buffer.resize(std::max(chunkSize, kMinimumChunk));
  constexpr off_t kUntilTheEnd = std::numeric_limits<off_t>::max() / 2;
  off_t pos = 0;
  if (st.st_size > 0 &&
      static_cast<std::int64_t>(st.st_blocks) * 512 >= static_cast<std::int64_t>(st.st_size)) {
    // Written from the start without a gap, the target needs no length
    // of its own; one that shrank meanwhile ends where its data ended.
    return CopyRange(in, out, pos, st.st_size, buffer, written, kernelCopy, diskFullAfter);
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
    if (int err = CopyRange(in, out, at, hole - data, buffer, written, kernelCopy, diskFullAfter)) return err;
    pos = at;
    if (at < hole) {
      endedEarly = true;
      break;
    }
  }
  if (sequential) {
    if (int err = CopyRange(in, out, pos, kUntilTheEnd - pos, buffer, written, kernelCopy, diskFullAfter))
      return err;
    endedEarly = true;
  }
  if (!endedEarly && fstat(in, &st) != 0) return errno;
  const off_t length = endedEarly ? pos : std::max<off_t>(pos, st.st_size);
  if (ftruncate(out, length) != 0) return errno;
  return 0;
}

}  // namespace

namespace {

// Whether copies may be written as unnamed files; cleared for good when
// the host turns out unable to give such a file a name.
std::atomic<bool> gUnnamedFiles{true};

// The new file that will hold the copy in `dir`: one without a name where
// the file system allows, else one of the program's own temporary names.
// `unnamed` tells which; -1 (errno set) when none could be made.
int OpenCopyFile(int dir, std::string& temp, bool& unnamed) {
  temp.clear();
  unnamed = false;
  if (gUnnamedFiles.load()) {
    int fd = OpenAnonymous(dir);
    if (fd >= 0) {
      unnamed = true;
      return fd;
    }
    if (!AnonymousUnsupported(errno)) return -1;
  }
  return CreateNamedTemporary(dir, TempKind::Copy, temp);
}

// One attempt of the copy into `name` in the open directory `dir`. `again`
// asks for a second one: a target appeared after it was looked at, or an
// unnamed file could not be named. `absent`: the caller has just seen that
// nothing has the target's name.
CopyOutcome CopyOnce(const std::string& source, int dir, const std::string& name, std::size_t chunkSize,
                     bool absent, bool& again, std::int64_t diskFullAfter) {
  again = false;
  // O_NONBLOCK: opening a pipe must not wait for a writer.
  Fd in(open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (in.get() < 0) {
    const int err = errno;
    return {MissingCode(err, HostPath(source)), 1};
  }
  struct stat srcSt {};
  if (fstat(in.get(), &srcSt) != 0) return {Code(errno, false), 1};
  if (!S_ISREG(srcSt.st_mode)) return {DosError::AccessDenied, 1};

  std::string temp;
  bool unnamed = false;
  Fd outFd(OpenCopyFile(dir, temp, unnamed));
  if (outFd.get() < 0) {
    int err = errno;
    if (err == EACCES || err == EPERM) {
      struct stat there {};
      return {fstatat(dir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 ? DosError::AccessDenied
                                                                           : DosError::DirectoryFull,
              2};
    }
    return {err == EEXIST ? DosError::AccessDenied : Code(err, true), 2};
  }
  auto dropTemp = [&]() {
    if (!temp.empty()) unlinkat(dir, temp.c_str(), 0);
    temp.clear();
  };

  // What has the target's name now, never followed: a link there is
  // replaced itself, and what it leads to is left alone. Where nothing had
  // the name, an unnamed copy is only ever named, never put over anything:
  // should something take the name meanwhile, naming fails and the copy is
  // tried again as one that replaces. A temporary name would be renamed
  // over whatever took the name, so then the target is looked at now.
  bool replacing = false;
  struct stat old {};
  if ((!absent || !unnamed) && fstatat(dir, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
    DosError refusal = DosError::None;
    if (S_ISREG(old.st_mode)) {
      const bool itself = old.st_dev == srcSt.st_dev && old.st_ino == srcSt.st_ino;
      refusal = itself                     ? DosError::AccessDenied
                : !(old.st_mode & S_IWUSR) ? DosError::ReadOnlyExists
                                           : DosError::None;
    } else if (!S_ISLNK(old.st_mode)) {
      refusal = DosError::AccessDenied;
    }
    if (refusal != DosError::None) {
      dropTemp();
      return {refusal, 2};
    }
    replacing = true;
  } else if ((!absent || !unnamed) && errno != ENOENT) {
    int err = errno;
    dropTemp();
    return {Code(err, true), 2};
  }
  auto fail = [&](int err) {
    outFd.Close();
    dropTemp();
    return CopyOutcome{Code(err, false), 2};
  };
  if (int err = CopyData(in.get(), outFd.get(), chunkSize, srcSt, diskFullAfter)) return fail(err);
  // The permissions are set before the copy has a name of its own, so that
  // it is never seen more readable than the source: the source's, without
  // set-user-id, set-group-id and sticky, always writable by its owner (the
  // read-only attribute is not copied), and no ACL entries the directory
  // would hand down (see copy_access.h).
  if (int err = SetCopyAccess(outFd.get(), CopyModeOf(in.get(), srcSt.st_mode))) return fail(err);
  const timespec times[2] = {{0, UTIME_OMIT}, srcSt.st_mtim};
  if (futimens(outFd.get(), times) != 0) return fail(errno);

  if (unnamed && !replacing) {
    if (int err = NameAnonymous(outFd.get(), dir, name)) {
      outFd.Close();
      if (err == EEXIST) {
        // Something took the name meanwhile: it is looked at as a file to
        // be replaced, like one that was there from the start.
        again = true;
        return {DosError::None, 2};
      }
      if (err == ENOENT || err == EPERM || err == EACCES || err == EOPNOTSUPP) {
        struct stat dirSt {};
        if (fstat(dir, &dirSt) != 0 || dirSt.st_nlink == 0) return {DosError::PathNotFound, 2};
        // The host cannot name such files here: temporary names from now on.
        gUnnamedFiles.store(false);
        again = true;
        return {DosError::None, 2};
      }
      return {Code(err, true), 2};
    }
    if (outFd.Close() != 0) {
      int err = errno;
      unlinkat(dir, name.c_str(), 0);
      return {Code(err, false), 2};
    }
    return {DosError::None, 2};
  }

  // Replacing a file: its new contents must be on the disk before the
  // name moves over, so that a crash leaves the old file or the new one.
  if (fsync(outFd.get()) != 0) return fail(errno);
  if (unnamed) {
    // Named only now, for the moment of the rename.
    if (int err = NameAsTemporary(outFd.get(), dir, TempKind::Copy, temp)) {
      temp.clear();
      return fail(err);
    }
  }
  if (renameat(dir, temp.c_str(), dir, name.c_str()) != 0) return fail(errno);
  temp.clear();
  if (outFd.Close() != 0) return {Code(errno, false), 2};
  return {DosError::None, 2};
}

}  // namespace

CopyOutcome CopyToName(const std::string& source, int dir, const std::string& name, std::size_t chunkSize,
                       bool absent, std::optional<std::int64_t> diskFullAfter) {
  const std::int64_t limit = diskFullAfter ? std::max<std::int64_t>(*diskFullAfter, 0) : -1;
  bool again = false;
  CopyOutcome outcome = CopyOnce(source, dir, name, chunkSize, absent, again, limit);
  for (int attempt = 0; again && attempt < 2; ++attempt)
    outcome = CopyOnce(source, dir, name, chunkSize, false, again, limit);
  if (again) return {DosError::AccessDenied, 2};
  return outcome;
}

CopyOutcome CopyHostFile(const HostPath& source, const HostPath& target, std::size_t chunkSize,
                         std::optional<std::int64_t> diskFullAfter) {
  HostPath parent = target.parent_path();
  Fd dir(open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) {
    // The source is looked at first: its failure is the one reported.
    Fd in(open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (in.get() < 0) return {MissingCode(errno, source), 1};
    return {MissingCode(ENOENT, target), 2};
  }
  return CopyToName(source, dir.get(), target.filename().string(), chunkSize, false, diskFullAfter);
}

}  // namespace tolv::platform
