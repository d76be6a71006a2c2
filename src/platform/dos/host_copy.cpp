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
#include <optional>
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

// How the data may move: within one file system's kernel copy, through the
// kernel from one file system to another, or through the program's buffer.
enum class KernelCopy { SameFileSystem, Across, None };

// What travels with one file's copy from range to range: the open source
// and target, the program's buffer, the bytes written so far, how the data
// may move, and (when not negative) after how many bytes the writes fail
// as on a full disk.
struct CopyState {
  int in = -1;
  int out = -1;
  std::vector<char> buffer;
  std::int64_t written = 0;
  KernelCopy kernelCopy = KernelCopy::None;
  std::int64_t diskFullAfter = -1;
};

// Writes the `got` bytes at the start of the buffer to `offset` on, failing
// as a full disk would once `diskFullAfter` bytes (when not negative) are
// written. Returns 0 or an errno value.
int WriteBuffered(CopyState& c, off_t offset, std::size_t got) {
  std::size_t pos = 0;
  while (pos < got) {
    std::size_t n = got - pos;
    const std::int64_t limit = c.diskFullAfter;
    if (limit >= 0) {
      if (c.written >= limit) return ENOSPC;
      n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), limit - c.written));
    }
    ssize_t put = pwrite(c.out, c.buffer.data() + pos, n, offset + static_cast<off_t>(pos));
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (put == 0) return ENOSPC;
    pos += static_cast<std::size_t>(put);
    c.written += put;
  }
  return 0;
}

// Copies up to `length` bytes from `offset` on with plain reads and writes,
// failing as a full disk would once `diskFullAfter` bytes (when not
// negative) are written, and moves `offset` past what was
// copied; it stops early where the source ends. Returns 0 or an errno value.
int CopyRangeBuffered(CopyState& c, off_t& offset, off_t length) {
  while (length > 0) {
    std::size_t want = static_cast<std::size_t>(std::min<off_t>(length, static_cast<off_t>(c.buffer.size())));
    ssize_t got = pread(c.in, c.buffer.data(), want, offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    if (int err = WriteBuffered(c, offset, static_cast<std::size_t>(got))) return err;
    offset += got;
    length -= got;
  }
  return 0;
}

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
int CopyRange(CopyState& c, off_t& offset, off_t length) {
  auto unsupported = [](int err) {
    return err == EXDEV || err == ENOSYS || err == EOPNOTSUPP || err == EINVAL || err == EBADF;
  };
  while (c.kernelCopy != KernelCopy::None && length > 0) {
    ssize_t n = 0;
    if (c.kernelCopy == KernelCopy::SameFileSystem) {
      off_t inOff = offset, outOff = offset;
      n = copy_file_range(c.in, &inOff, c.out, &outOff, static_cast<std::size_t>(length), 0);
    } else {
      n = SendPiece(c.in, c.out, offset, length);
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (unsupported(errno)) {
        c.kernelCopy = c.kernelCopy == KernelCopy::SameFileSystem ? KernelCopy::Across : KernelCopy::None;
        continue;
      }
      return errno;
    }
    if (n == 0) return 0;
    offset += n;
    length -= n;
    c.written += n;
  }
  if (length <= 0) return 0;
  if (c.buffer.empty()) c.buffer.resize(kMinimumChunk);
  return CopyRangeBuffered(c, offset, length);
}

// Copies the data of `in` (described by `st`) to `out`, a new empty file.
// Only the data extents of a sparse file are moved, its holes stay holes
// and the target gets the source's length. A file whose blocks cover its
// length has no holes and goes in one piece. A file that tells no extents,
// or says it is empty (as files of /proc do), is read until it ends.
// A `diskFullAfter` that is not negative makes the writes fail as on a full
// disk after that many bytes. Returns 0 or an errno value.
int CopyData(int in, int out, std::size_t chunkSize, struct stat st, std::int64_t diskFullAfter) {
  CopyState c;
  c.in = in;
  c.out = out;
  c.diskFullAfter = diskFullAfter;
  c.kernelCopy = diskFullAfter < 0 ? KernelCopy::SameFileSystem : KernelCopy::None;
  if (c.kernelCopy == KernelCopy::None) c.buffer.resize(std::max(chunkSize, kMinimumChunk));
  constexpr off_t kUntilTheEnd = std::numeric_limits<off_t>::max() / 2;
  off_t pos = 0;
  if (st.st_size > 0 &&
      static_cast<std::int64_t>(st.st_blocks) * 512 >= static_cast<std::int64_t>(st.st_size)) {
    // Written from the start without a gap, the target needs no length
    // of its own; one that shrank meanwhile ends where its data ended.
    return CopyRange(c, pos, st.st_size);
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
    if (int err = CopyRange(c, at, hole - data)) return err;
    pos = at;
    if (at < hole) {
      endedEarly = true;
      break;
    }
  }
  if (sequential) {
    if (int err = CopyRange(c, pos, kUntilTheEnd - pos)) return err;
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

// What one attempt of a copy is asked: the source's host name, the open
// target directory `dir`, the name in it, the chunk of the program's own
// copy, and (when not negative) after how many bytes the writes fail as on
// a full disk.
struct CopyRequest {
  const std::string& source;
  int dir;
  const std::string& name;
  std::size_t chunkSize;
  std::int64_t diskFullAfter;
};

// The new file being written in the target directory `dir`: `temp` is its
// temporary name, empty while it has none (`unnamed`: made without one).
struct NewCopy {
  int dir = -1;
  Fd fd;
  std::string temp;
  bool unnamed = false;

  void DropTemp() {
    if (!temp.empty()) unlinkat(dir, temp.c_str(), 0);
    temp.clear();
  }
  CopyOutcome Fail(int err) {
    fd.Close();
    DropTemp();
    return CopyOutcome{Code(err, false), 2};
  }
};

// Why no new file could be made for the copy of `name` in `dir`, from the
// `err` of the attempt.
CopyOutcome NoCopyFile(int err, int dir, const std::string& name) {
  if (err == EACCES || err == EPERM) {
    struct stat there {};
    return {fstatat(dir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 ? DosError::AccessDenied
                                                                         : DosError::DirectoryFull,
            2};
  }
  return {err == EEXIST ? DosError::AccessDenied : Code(err, true), 2};
}

// Looks at what has the target's name now, never followed: a link there is
// replaced itself, and what it leads to is left alone. Where nothing had
// the name, an unnamed copy is only ever named, never put over anything:
// should something take the name meanwhile, naming fails and the copy is
// tried again as one that replaces. A temporary name would be renamed
// over whatever took the name, so then the target is looked at now.
// Sets `replacing` when a file there is to be replaced; a refusal drops
// the temporary name and is returned.
std::optional<CopyOutcome> LookAtTarget(const CopyRequest& r, const struct stat& srcSt, bool absent,
                                        NewCopy& out, bool& replacing) {
  replacing = false;
  struct stat old {};
  if ((!absent || !out.unnamed) && fstatat(r.dir, r.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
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
      out.DropTemp();
      return CopyOutcome{refusal, 2};
    }
    replacing = true;
  } else if ((!absent || !out.unnamed) && errno != ENOENT) {
    int err = errno;
    out.DropTemp();
    return CopyOutcome{Code(err, true), 2};
  }
  return std::nullopt;
}

// Writes the data of `in` (described by `srcSt`) into the new file, then its
// permissions and time. Returns 0 or an errno value.
int FillCopy(const CopyRequest& r, int in, const struct stat& srcSt, NewCopy& out) {
  if (int err = CopyData(in, out.fd.get(), r.chunkSize, srcSt, r.diskFullAfter)) return err;
  // The permissions are set before the copy has a name of its own, so that
  // it is never seen more readable than the source: the source's, without
  // set-user-id, set-group-id and sticky, always writable by its owner (the
  // read-only attribute is not copied), and no ACL entries the directory
  // would hand down (see copy_access.h).
  if (int err = SetCopyAccess(out.fd.get(), CopyModeOf(in, srcSt.st_mode))) return err;
  const timespec times[2] = {{0, UTIME_OMIT}, srcSt.st_mtim};
  if (futimens(out.fd.get(), times) != 0) return errno;
  return 0;
}

// Gives the unnamed copy the target's name, where nothing had it. `again`
// asks for another attempt.
CopyOutcome NameNewCopy(const CopyRequest& r, NewCopy& out, bool& again) {
  if (int err = NameAnonymous(out.fd.get(), r.dir, r.name)) {
    out.fd.Close();
    if (err == EEXIST) {
      // Something took the name meanwhile: it is looked at as a file to
      // be replaced, like one that was there from the start.
      again = true;
      return {DosError::None, 2};
    }
    if (err == ENOENT || err == EPERM || err == EACCES || err == EOPNOTSUPP) {
      struct stat dirSt {};
      if (fstat(r.dir, &dirSt) != 0 || dirSt.st_nlink == 0) return {DosError::PathNotFound, 2};
      // The host cannot name such files here: temporary names from now on.
      gUnnamedFiles.store(false);
      again = true;
      return {DosError::None, 2};
    }
    return {Code(err, true), 2};
  }
  if (out.fd.Close() != 0) {
    int err = errno;
    unlinkat(r.dir, r.name.c_str(), 0);
    return {Code(err, false), 2};
  }
  return {DosError::None, 2};
}

// Puts the copy over the file that has the target's name.
CopyOutcome ReplaceWithCopy(const CopyRequest& r, NewCopy& out) {
  // Replacing a file: its new contents must be on the disk before the
  // name moves over, so that a crash leaves the old file or the new one.
  if (fsync(out.fd.get()) != 0) return out.Fail(errno);
  if (out.unnamed) {
    // Named only now, for the moment of the rename.
    if (int err = NameAsTemporary(out.fd.get(), r.dir, TempKind::Copy, out.temp)) {
      out.temp.clear();
      return out.Fail(err);
    }
  }
  if (renameat(r.dir, out.temp.c_str(), r.dir, r.name.c_str()) != 0) return out.Fail(errno);
  out.temp.clear();
  if (out.fd.Close() != 0) return {Code(errno, false), 2};
  return {DosError::None, 2};
}

// One attempt of the copy of `r`. `again` asks for a second one: a target
// appeared after it was looked at, or an unnamed file could not be named.
// `absent`: the caller has just seen that nothing has the target's name.
CopyOutcome CopyOnce(const CopyRequest& r, bool absent, bool& again) {
  again = false;
  // O_NONBLOCK: opening a pipe must not wait for a writer.
  Fd in(open(r.source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (in.get() < 0) {
    const int err = errno;
    return {MissingCode(err, HostPath(r.source)), 1};
  }
  struct stat srcSt {};
  if (fstat(in.get(), &srcSt) != 0) return {Code(errno, false), 1};
  if (!S_ISREG(srcSt.st_mode)) return {DosError::AccessDenied, 1};

  NewCopy out;
  out.dir = r.dir;
  out.fd.Reset(OpenCopyFile(r.dir, out.temp, out.unnamed));
  if (out.fd.get() < 0) return NoCopyFile(errno, r.dir, r.name);

  bool replacing = false;
  if (auto refused = LookAtTarget(r, srcSt, absent, out, replacing)) return *refused;
  if (int err = FillCopy(r, in.get(), srcSt, out)) return out.Fail(err);
  if (out.unnamed && !replacing) return NameNewCopy(r, out, again);
  return ReplaceWithCopy(r, out);
}

}  // namespace

CopyOutcome CopyToName(const std::string& source, const CopyTarget& target, std::size_t chunkSize,
                       std::optional<std::int64_t> diskFullAfter) {
  const std::int64_t limit = diskFullAfter ? std::max<std::int64_t>(*diskFullAfter, 0) : -1;
  const CopyRequest request{source, target.dir, target.name, chunkSize, limit};
  bool again = false;
  CopyOutcome outcome = CopyOnce(request, target.absent, again);
  for (int attempt = 0; again && attempt < 2; ++attempt) outcome = CopyOnce(request, false, again);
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
  const std::string name = target.filename().string();
  return CopyToName(source, {.dir = dir.get(), .name = name}, chunkSize, diskFullAfter);
}

}  // namespace tolv::platform
