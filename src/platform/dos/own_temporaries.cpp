#include "platform/dos/own_temporaries.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits.h>
#include <sys/sysmacros.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/dos/own_descriptors.h"

namespace tolv::platform {

namespace {

constexpr std::string_view kPrefix = ".tolv-";
constexpr std::size_t kRandomLength = 6;
constexpr int kNameAttempts = 100;

std::string_view KindText(TempKind kind) {
  switch (kind) {
    case TempKind::Copy: return "copy";
    case TempKind::Write: return "write";
    case TempKind::Probe: return "probe";
    case TempKind::Record: return "temp";
  }
  return "copy";
}

std::string FreshName(TempKind kind) {
  static std::mt19937_64 rng{std::random_device{}()};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name(kPrefix);
  name += KindText(kind);
  name += '-';
  name += std::to_string(getpid());
  name += '-';
  std::uint64_t v = rng();
  for (std::size_t i = 0; i < kRandomLength; ++i, v /= 36) name += digits[v % 36];
  return name;
}

bool AllDigits(std::string_view s) {
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The process id an own temporary name carries; 0 for any other name.
pid_t PidOf(std::string_view name) {
  if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
  name.remove_prefix(kPrefix.size());
  std::size_t dash = name.find('-');
  if (dash == std::string_view::npos) return 0;
  std::string_view kind = name.substr(0, dash);
  if (kind != "copy" && kind != "write" && kind != "probe" && kind != "temp") return 0;
  name.remove_prefix(dash + 1);
  dash = name.find('-');
  if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash))) return 0;
  std::string_view tail = name.substr(dash + 1);
  if (tail.size() != kRandomLength) return 0;
  for (char c : tail)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return 0;
  long long pid = std::stoll(std::string(name.substr(0, dash)));
  return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

// The temporaries named last, each by its directory's descriptor and its
// name: a name of the program's own form with this process's id and a
// random part, which nothing else ever has, so that removing one that was
// renamed into place meanwhile (or whose descriptor now stands for another
// directory) removes nothing. `used` is set last and cleared first, so that
// a signal arriving meanwhile sees a whole entry or none.
struct NamedEntry {
  volatile sig_atomic_t used = 0;
  int dirFd = -1;
  char name[64] = {};
};
constexpr std::size_t kNamedKept = 16;
NamedEntry gNamed[kNamedKept];
std::atomic<std::size_t> gNextNamed{0};
std::atomic<pid_t> gNamedBy{0};

void Remember(int dirFd, const std::string& name) {
  if (name.size() >= sizeof gNamed[0].name) return;
  NamedEntry& e = gNamed[gNextNamed.fetch_add(1) % kNamedKept];
  e.used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  e.dirFd = dirFd;
  std::memcpy(e.name, name.c_str(), name.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  e.used = 1;
  gNamedBy.store(getpid());
}

std::atomic<bool> gNamedOnly{false};
// Whether a file is named through its own descriptor first: cleared once
// the host refused that where the descriptor's entry under /proc served.
std::atomic<bool> gLinkByDescriptor{true};

}  // namespace

void UseNamedTemporariesOnly(bool on) { gNamedOnly.store(on); }

int OpenAnonymous(int dirFd) {
  if (gNamedOnly.load()) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

bool AnonymousUnsupported(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

int NameAnonymous(int fd, int dirFd, const std::string& name) {
  // Through the descriptor itself, where the host allows that to its
  // opener: no lookup under /proc. A name taken is the answer; any other
  // refusal is left to the ways below.
  const bool direct = gLinkByDescriptor.load();
  if (direct) {
    if (linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
  }
  const int own = OwnDescriptorDir();
  if (own >= 0) {
    if (linkat(own, NameOfDescriptor(fd).text, dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      if (direct) gLinkByDescriptor.store(false);
      return 0;
    }
    if (errno != ENOENT) return errno;
  }
  // No /proc: the descriptor itself, where the program may do that.
  if (linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return errno;
}

int NameAsTemporary(int fd, int dirFd, TempKind kind, std::string& name) {
  // Locked first: the name shows the file as held from the moment it has one.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Not worth failing for: the process id in the name still guards it.
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = FreshName(kind);
    int err = NameAnonymous(fd, dirFd, name);
    if (err == 0) Remember(dirFd, name);
    if (err != EEXIST) return err;
  }
  return EEXIST;
}

int CreateNamedTemporary(int dirFd, TempKind kind, std::string& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = FreshName(kind);
    int fd = openat(dirFd, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      // A record is known by its own entry (see claimed_temporaries.h).
      if (kind != TempKind::Record) Remember(dirFd, name);
      if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // As above: the name's process id still guards it.
      }
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool IsOwnTemporaryName(std::string_view name) { return PidOf(name) != 0; }

void RemoveNamedAtEnd() {
  if (gNamedBy.load() != getpid()) return;
  for (NamedEntry& e : gNamed) {
    if (!e.used) continue;
    e.used = 0;
    unlinkat(e.dirFd, e.name, 0);
  }
}

std::optional<FileMark> MarkOf(int fd) {
  struct statx st {};
  if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) != 0) return std::nullopt;
  FileMark mark;
  mark.dev = makedev(st.stx_dev_major, st.stx_dev_minor);
  mark.ino = st.stx_ino;
  if (st.stx_mask & STATX_BTIME) {
    mark.bornSec = st.stx_btime.tv_sec;
    mark.bornNsec = st.stx_btime.tv_nsec;
  }
  return mark;
}

std::string MarkText(const FileMark& mark) {
  return std::to_string(static_cast<unsigned long long>(mark.dev)) + " " +
         std::to_string(static_cast<unsigned long long>(mark.ino)) + " " + std::to_string(mark.bornSec) +
         " " + std::to_string(mark.bornNsec);
}

std::optional<FileMark> MarkFromText(std::string_view text) {
  unsigned long long dev = 0, ino = 0;
  long long sec = 0;
  long nsec = 0;
  const std::string copy(text);
  if (std::sscanf(copy.c_str(), "%llu %llu %lld %ld", &dev, &ino, &sec, &nsec) != 4) return std::nullopt;
  return FileMark{static_cast<dev_t>(dev), static_cast<ino_t>(ino), sec, nsec};
}

namespace {

// A stale record's file: removed when it is still the file recorded (a
// regular file of that very mark), never otherwise.
void RemoveRecordedFile(int dirFd, int recordFd) {
  char text[PATH_MAX + 128];
  const ssize_t n = pread(recordFd, text, sizeof text - 1, 0);
  if (n <= 0) return;
  const std::string_view all(text, static_cast<std::size_t>(n));
  const std::size_t end = all.find('\n');
  if (end == std::string_view::npos || end == 0) return;
  const std::string name(all.substr(0, end));
  if (name.find('/') != std::string::npos || name == "." || name == "..") return;
  const std::optional<FileMark> recorded = MarkFromText(all.substr(end + 1));
  if (!recorded) return;
  const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  const bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && MarkOf(fd) == recorded;
  close(fd);
  if (same) unlinkat(dirFd, name.c_str(), 0);
}

}  // namespace

bool RemoveStaleTemporaries(int dirFd, const std::vector<std::string>& names) {
  bool removed = false;
  for (const std::string& name : names) {
    const pid_t pid = PidOf(name);
    if (pid == 0 || pid == getpid()) continue;
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;  // its process may still run
    int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    const bool regular = fstat(fd, &held) == 0 && S_ISREG(held.st_mode);
    if (regular && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
      if (name.compare(kPrefix.size(), 5, "temp-") == 0) RemoveRecordedFile(dirFd, fd);
      if (unlinkat(dirFd, name.c_str(), 0) == 0) removed = true;
    }
    close(fd);
  }
  return removed;
}

}  // namespace tolv::platform
