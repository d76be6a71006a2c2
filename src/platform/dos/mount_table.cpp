#include "platform/dos/mount_table.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/dos/real_place.h"

namespace tolv::platform {

namespace {

// A field of the table with its escapes (\040 for a space, \011, \012,
// \134) turned back into bytes.
std::string Unescaped(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
        field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// What follows `prefix` in `path` (PathWithin holds), as "" or "/...".
std::string_view Below(std::string_view path, std::string_view prefix) {
  if (prefix == "/") return path == "/" ? std::string_view() : path;
  return path.substr(prefix.size());
}

// `base` followed by `rest` ("" or "/...").
std::string Joined(std::string_view base, std::string_view rest) {
  if (base == "/") return rest.empty() ? std::string("/") : std::string(rest);
  return std::string(base) + std::string(rest);
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> mounts;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // id parent major:minor root mount-point options ...
    std::string_view fields[5];
    std::size_t count = 0;
    while (count < 5 && !line.empty()) {
      const std::size_t space = line.find(' ');
      fields[count++] = line.substr(0, space);
      line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    }
    if (count < 5) continue;
    MountEntry m{std::string(fields[2]), Unescaped(fields[3]), Unescaped(fields[4])};
    if (m.root.empty() || m.root[0] != '/' || m.mountPoint.empty() || m.mountPoint[0] != '/') continue;
    mounts.push_back(std::move(m));
  }
  return mounts;
}

std::string PlaceUnderMounts(const std::vector<MountEntry>& mounts, std::string path) {
  // Each step leaves one bind mount; a table that leads round in a circle
  // stops after a few.
  for (int step = 0; step < 8; ++step) {
    // The mount the path is under: the longest mount point containing it,
    // the one mounted last where several share it.
    const MountEntry* under = nullptr;
    for (const MountEntry& m : mounts) {
      if (PathWithin(path, m.mountPoint) && (!under || m.mountPoint.size() >= under->mountPoint.size()))
        under = &m;
    }
    if (!under || under->root == "/") return path;
    // Where its root lies: at the mount of the same file system whose root
    // contains it, the closest to the whole file system (the first listed
    // of those).
    const MountEntry* origin = nullptr;
    for (const MountEntry& m : mounts) {
      if (&m == under || m.device != under->device || m.root.size() >= under->root.size() ||
          !PathWithin(under->root, m.root))
        continue;
      if (!origin || m.root.size() < origin->root.size()) origin = &m;
    }
    if (!origin) return path;
    const std::string place = Joined(origin->mountPoint, Below(under->root, origin->root));
    path = Joined(place, Below(path, under->mountPoint));
  }
  return path;
}

bool IsMountPoint(const std::string& path, std::optional<DirIdentity>* identity) {
  if (identity) identity->reset();
  struct statx st {};
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_INO, &st) ==
          0 &&
      (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
    if (identity && (st.stx_mask & (STATX_TYPE | STATX_INO)) == (STATX_TYPE | STATX_INO) &&
        S_ISDIR(st.stx_mode))
      *identity = DirIdentity{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
    return (st.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  }
  // Without the kernel's word: a mount of another file system.
  struct stat own {
  }, parent{};
  if (lstat(path.c_str(), &own) != 0) return false;
  if (identity && S_ISDIR(own.st_mode)) *identity = IdentityOf(own);
  return stat((path + "/..").c_str(), &parent) == 0 && own.st_dev != parent.st_dev;
}

namespace {

// How many times a process made by fork has run this code since it was
// started: each child counts one more than its parent did, so an open
// table tells whether it was opened in this very process without asking
// the kernel for the process's id at every look. Where the count cannot be
// kept, the id tells.
std::atomic<unsigned long> gForks{0};
void CountFork() { gForks.fetch_add(1, std::memory_order_relaxed); }

unsigned long ProcessForks() {
  static const bool counted = pthread_atfork(nullptr, nullptr, CountFork) == 0;
  return counted ? gForks.load(std::memory_order_relaxed) : static_cast<unsigned long>(getpid());
}

}  // namespace

MountTable::~MountTable() {
  if (fd_ >= 0 && pid_ == getpid()) close(fd_);
}

void MountTable::Refresh() const {
  const unsigned long forks = ProcessForks();
  if (opened_ && forks_ != forks) {
    // A child made by fork shares the parent's open table: it opens its own.
    opened_ = false;
    fd_ = -1;
  }
  bool read = false;
  if (!opened_) {
    opened_ = true;
    pid_ = getpid();
    forks_ = forks;
    fd_ = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    read = fd_ >= 0;
  } else if (fd_ >= 0) {
    // The kernel marks the open table when a mount or unmount changed it.
    pollfd p{fd_, POLLPRI, 0};
    read = poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR)) != 0;
  }
  if (!read) return;
  std::string text;
  char buffer[8192];
  if (lseek(fd_, 0, SEEK_SET) == 0) {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  mounts_ = ParseMountInfo(text);
  anyBind_ = false;
  for (const MountEntry& m : mounts_) anyBind_ = anyBind_ || m.root != "/";
  ++generation_;
}

std::string MountTable::RealPlace(std::string path) const {
  Refresh();
  if (!anyBind_ || path.empty() || path[0] != '/') return path;
  return PlaceUnderMounts(mounts_, std::move(path));
}

}  // namespace tolv::platform
