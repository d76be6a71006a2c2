#include "platform/dos/real_place.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos/own_descriptors.h"

namespace tolv::platform {

DirHandle& DirHandle::operator=(DirHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0 && owned_) close(fd_);
    fd_ = other.fd_;
    owned_ = other.owned_;
    other.fd_ = -1;
  }
  return *this;
}

DirHandle::~DirHandle() {
  if (fd_ >= 0 && owned_) close(fd_);
}

bool PathWithin(std::string_view inner, std::string_view outer) {
  if (outer.empty() || inner.size() < outer.size() || inner.compare(0, outer.size(), outer) != 0)
    return false;
  return inner.size() == outer.size() || outer.back() == '/' || inner[outer.size()] == '/';
}

WritePlaces::WritePlaces(const std::vector<DriveMapping>& drives) {
  for (const auto& d : drives) {
    if (d.root.empty()) continue;
    Root r;
    r.mapped = d.root;
    r.readOnly = d.readOnly;
    roots_.push_back(std::move(r));
  }
}

const std::string& WritePlaces::RealRoot(const Root& root, const SeenPlace* seen) const {
  const unsigned mounts = mounts_.Generation();
  if (seen && seen->root && !root.real.empty() && root.mounts == mounts &&
      seen->mappedRoot == root.mapped.native() && *seen->root == DirIdentity{root.dev, root.ino}) {
    return root.real;
  }
  struct stat st {};
  if (stat(root.mapped.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    root.real.clear();
    root.dev = 0;
    root.ino = 0;
    return root.real;
  }
  if (root.real.empty() || st.st_dev != root.dev || st.st_ino != root.ino || root.mounts != mounts) {
    char* real = realpath(root.mapped.c_str(), nullptr);
    root.real = real ? mounts_.RealPlace(real) : "";
    std::free(real);
    root.dev = st.st_dev;
    root.ino = st.st_ino;
    root.mounts = mounts;
  }
  return root.real;
}

std::string WritePlaces::RealPathOf(int fd, const std::string& dir, std::optional<DirIdentity> known,
                                    int entry) const {
  struct stat own {};
  if (known) {
    own.st_dev = known->dev;
    own.st_ino = known->ino;
  } else if (fstat(fd, &own) != 0) {
    return {};
  }
  auto same = [&](const std::string& path) {
    struct stat st {};
    return !path.empty() && path[0] == '/' && stat(path.c_str(), &st) == 0 && st.st_dev == own.st_dev &&
           st.st_ino == own.st_ino;
  };
  char buffer[PATH_MAX + 1];
  ssize_t n = entry >= 0 ? readlinkat(entry, "", buffer, PATH_MAX) : -1;
  if (n <= 0) n = readlinkat(OwnDescriptorDir(), NameOfDescriptor(fd).text, buffer, PATH_MAX);
  if (n > 0) {
    std::string path(buffer, static_cast<std::size_t>(n));
    // The kernel names the directory where it is now: the same directory
    // under the same name as when it was confirmed is still there (one
    // removed meanwhile would be named otherwise).
    for (const Confirmed& c : confirmed_) {
      if (own.st_dev == c.dev && own.st_ino == c.ino && path == c.path) return path;
    }
    // The kernel's word is taken only while that path still leads to this
    // very directory (not for one removed meanwhile).
    if (!same(path)) return {};
    confirmed_[nextConfirmed_] = {own.st_dev, own.st_ino, path};
    nextConfirmed_ = (nextConfirmed_ + 1) % kConfirmedKept;
    return path;
  }
  // Without /proc: the path resolved now, when it leads to the directory
  // that is open.
  char* real = realpath(dir.c_str(), nullptr);
  std::string path = real ? real : "";
  std::free(real);
  return same(path) ? path : std::string();
}

namespace {

// Whether the caller's walk tells where the directory `own` lies below the
// root it started from: it walked to that very directory through
// directories alone, from a root it saw.
bool WalkTellsPlace(std::optional<DirIdentity> own, const SeenPlace* seen) {
  return own && seen && seen->wayWithoutLinks && seen->dir && *seen->dir == *own && seen->root;
}

}  // namespace

const std::string* WritePlaces::WalkedBefore(const std::string& dir, std::optional<DirIdentity> own,
                                             const SeenPlace* seen) const {
  if (!WalkTellsPlace(own, seen)) return nullptr;
  for (const Walked& w : walked_) {
    if (w.dir == *own && w.root == *seen->root && w.text == dir && w.mappedRoot == seen->mappedRoot &&
        !w.path.empty())
      return &w.path;
  }
  return nullptr;
}

void WritePlaces::RememberWalk(const std::string& dir, std::optional<DirIdentity> own, const SeenPlace* seen,
                               const std::string& path) const {
  if (path.empty() || !WalkTellsPlace(own, seen)) return;
  walked_[nextWalked_] = {*own, dir, std::string(seen->mappedRoot), *seen->root, path};
  nextWalked_ = (nextWalked_ + 1) % kConfirmedKept;
}

DosError WritePlaces::CheckOpen(int fd, const std::string& dir, std::optional<DirIdentity> own,
                                const SeenPlace* seen, int entry) const {
  // The directory's real path: as found before where the caller's walk
  // reached it again the same way, else asked of the kernel.
  std::string path;
  if (const std::string* before = WalkedBefore(dir, own, seen)) {
    path = *before;
  } else {
    path = RealPathOf(fd, dir, own, entry);
    RememberWalk(dir, own, seen, path);
  }
  // A directory under a bind mount is where the mounted directory lies.
  const std::string real = mounts_.RealPlace(std::move(path));
  if (real.empty()) return DosError::PathNotFound;
  std::size_t best = 0;
  bool found = false, readOnly = true;
  for (const auto& r : roots_) {
    const std::string& root = RealRoot(r, seen);
    if (root.empty() || !PathWithin(real, root)) continue;
    if (found && root.size() <= best) continue;
    found = true;
    best = root.size();
    readOnly = r.readOnly;
  }
  return found && !readOnly ? DosError::None : DosError::WriteProtected;
}

Result<DirHandle> WritePlaces::OpenForWriting(const std::string& dir, ErrorContext context,
                                              const SeenPlace* seen) const {
  if (holding_ && seen && seen->dir) {
    for (const Held& h : held_) {
      if (!(h.identity == *seen->dir)) continue;
      if (DosError code = CheckOpen(h.handle.fd(), dir, h.identity, seen, h.entry.fd());
          code != DosError::None)
        return Failure{code};
      return DirHandle::Lent(h.handle.fd());
    }
  }
  int fd = open(dir.empty() ? "." : dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure{FailureCodeForErrno(errno, true, context)};
  DirHandle handle(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) return Failure{DosError::PathNotFound};
  if (DosError code = CheckOpen(fd, dir, IdentityOf(st), seen); code != DosError::None) return Failure{code};
  // Kept for the next files while there is room; one kept is never closed
  // before the hold ends, as it may be lent out at this moment. Only a
  // caller that tells what it saw has it lent: such a caller uses the
  // directory within its own call, whereas a file opened for writing keeps
  // its directory for as long as it stays open.
  if (!holding_ || !seen || held_.size() >= kHeldKept) return handle;
  const int own = OwnDescriptorDir();
  DirHandle entry(own < 0 ? -1 : openat(own, NameOfDescriptor(fd).text, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  held_.push_back(Held{IdentityOf(st), std::move(handle), std::move(entry)});
  return DirHandle::Lent(fd);
}

void WritePlaces::HoldOpen(bool on) const {
  holding_ = on;
  if (!on) held_.clear();
}

}  // namespace tolv::platform
