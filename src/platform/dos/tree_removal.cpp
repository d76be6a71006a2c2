// Counting and removing a whole directory tree. Every step is made relative
// to a directory already open: each subdirectory is opened from its parent
// without following a link, so no path is looked up again on the way down
// and a link swapped in meanwhile is removed itself, never followed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/dir_children.h"
#include "platform/dos/host_located.h"
#include "platform/dos/name_cache.h"
#include "platform/dos/real_place.h"

namespace tolv::platform {

namespace {

// Whether the open directory is the root of a mount. A bind mount of a
// directory of the same file system keeps the device number, so only the
// kernel's mount-root attribute tells it from an ordinary subdirectory.
bool IsMountRoot(int fd) {
  struct statx st {};
  return statx(fd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, 0, &st) == 0 &&
         (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
         (st.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

// A subdirectory opened from its parent, on the tree's file system and not
// a mount made on it; a negative descriptor with errno set otherwise
// (ENOTDIR or ELOOP: it is no directory now, or a link; EXDEV: a mount).
int OpenSubdirectory(int fd, const std::string& name, dev_t device) {
  int sub = openat(fd, name.c_str(), kOpenDirFlags);
  if (sub < 0) return -1;
  struct stat st {};
  if (fstat(sub, &st) != 0 || st.st_dev != device || IsMountRoot(sub)) {
    close(sub);
    errno = EXDEV;
    return -1;
  }
  return sub;
}

DosError CountBelow(int fd, dev_t device, HostDos::TreeCount& count) {
  auto children = ReadChildren(fd);
  if (!children) return ServiceCode(errno, true);
  for (const Child& child : *children) {
    if (IsSubdirectory(fd, child)) {
      OwnedFd sub(OpenSubdirectory(fd, child.name, device));
      if (sub.fd() >= 0) {
        ++count.directories;
        if (DosError code = CountBelow(sub.fd(), device, count); code != DosError::None) return code;
        continue;
      }
      if (errno == EXDEV) return DosError::AccessDenied;
      if (errno != ENOTDIR && errno != ELOOP && errno != ENOENT) return ServiceCode(errno, true);
      if (errno == ENOENT) continue;  // gone meanwhile
    }
    ++count.files;
  }
  return DosError::None;
}

// Removes everything in the directory open as `fd` (whose own mode is
// `mode`); on a failure `stop` names the entry below, in `trail`.
class TreeRemover {
 public:
  explicit TreeRemover(dev_t device) : device_(device) {}

  DosError Empty(int fd, mode_t mode) {
    // The layer keeps the read-only rule itself, the same for root: a
    // directory its owner may not write keeps its entries.
    if (!(mode & S_IWUSR)) return DosError::AccessDenied;
    auto children = ReadChildren(fd);
    if (!children) return ServiceCode(errno, true);
    for (const Child& child : *children) {
      trail_.push_back(child.name);
      if (DosError code = RemoveOne(fd, child); code != DosError::None) return code;
      trail_.pop_back();
    }
    return DosError::None;
  }

  const std::vector<std::string>& Trail() const { return trail_; }

 private:
  dev_t device_;
  std::vector<std::string> trail_;

  DosError RemoveOne(int fd, const Child& child) {
    const char* name = child.name.c_str();
    if (IsSubdirectory(fd, child)) {
      OwnedFd sub(OpenSubdirectory(fd, child.name, device_));
      if (sub.fd() >= 0) {
        struct stat st {};
        if (fstat(sub.fd(), &st) != 0) return ServiceCode(errno, true);
        if (DosError code = Empty(sub.fd(), st.st_mode); code != DosError::None) return code;
        if (unlinkat(fd, name, AT_REMOVEDIR) != 0) return ServiceCode(errno, true);
        return DosError::None;
      }
      if (errno == ENOENT) return DosError::None;  // gone meanwhile
      if (errno == EXDEV) return DosError::AccessDenied;
      if (errno != ENOTDIR && errno != ELOOP) return ServiceCode(errno, true);
      // No directory now: it goes as the file it is.
    }
    if (child.type != DT_LNK) {
      struct stat st {};
      if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? DosError::None : ServiceCode(errno, true);
      }
      if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) return DosError::AccessDenied;
      if (S_ISDIR(st.st_mode)) return DosError::AccessDenied;  // came meanwhile
    }
    if (unlinkat(fd, name, 0) != 0 && errno != ENOENT) return ServiceCode(errno);
    return DosError::None;
  }
};

}  // namespace

Result<HostDos::TreeCount> HostDos::CountTree(std::string_view dosName) const {
  auto loc = Locate(dosName);
  if (!loc) return Failure{loc.code()};
  if (!loc->exists || !(loc->attributes & attr::Directory)) return Failure{DosError::PathNotFound};
  if (loc->comps.empty() || loc->symlink || InUseByADrive(loc->Host()))
    return Failure{DosError::AccessDenied};
  // Nothing is counted, nor asked, where nothing may be removed.
  if (IsWriteProtected(loc->drive)) return Failure{DosError::WriteProtected};
  const SeenPlace seen = loc->Seen();
  auto parent = places_->OpenForWriting(loc->ParentText(), ErrorContext::FileService, &seen);
  if (!parent) return Failure{parent.code()};
  OwnedFd dir(openat(parent->fd(), loc->comps.back().c_str(), kOpenDirFlags));
  if (dir.fd() < 0) return Failure{ServiceCode(errno, true)};
  struct stat st {};
  if (fstat(dir.fd(), &st) != 0) return Failure{ServiceCode(errno, true)};
  TreeCount count;
  count.directories = 1;
  count.identity = IdentityOf(st);
  if (DosError code = CountBelow(dir.fd(), st.st_dev, count); code != DosError::None) return Failure{code};
  return count;
}

HostDos::TreeStop HostDos::RemoveTree(std::string_view dosName, const TreeCount& counted) {
  auto loc = Locate(dosName);
  if (!loc) return {loc.code(), {}};
  if (!loc->exists || !(loc->attributes & attr::Directory)) return {DosError::PathNotFound, {}};
  if (loc->comps.empty() || loc->symlink || InUseByADrive(loc->Host())) return {DosError::AccessDenied, {}};
  if (IsWriteProtected(loc->drive)) return {DosError::WriteProtected, {}};
  const SeenPlace seen = loc->Seen();
  const std::string parentText = loc->ParentText();
  auto parent = places_->OpenForWriting(parentText, ErrorContext::FileService, &seen);
  if (!parent) return {parent.code(), {}};
  const std::string& name = loc->comps.back();
  OwnedFd dir(openat(parent->fd(), name.c_str(), kOpenDirFlags));
  if (dir.fd() < 0) return {ServiceCode(errno, true), {}};
  struct stat st {
  }, parentStat{};
  if (fstat(dir.fd(), &st) != 0 || fstat(parent->fd(), &parentStat) != 0)
    return {ServiceCode(errno, true), {}};
  // Only the very directory that was counted, and only on its parent's
  // file system (a mount point stays).
  if (!(IdentityOf(st) == counted.identity) || st.st_dev != parentStat.st_dev)
    return {DosError::AccessDenied, {}};
  TreeRemover remover(st.st_dev);
  DosError code = remover.Empty(dir.fd(), st.st_mode);
  const std::string host = loc->HostText();
  NamesChanged(host);
  if (code != DosError::None) {
    // The directories on the way to the entry that stopped it lost entries.
    std::string dirText = host;
    const std::vector<std::string>& trail = remover.Trail();
    for (std::size_t i = 0; i + 1 < trail.size(); ++i) {
      dirText += '/';
      dirText += trail[i];
      NamesChanged(dirText);
    }
    NamesChanged(parentText);
    return {code, trail};
  }
  if (unlinkat(parent->fd(), name.c_str(), AT_REMOVEDIR) != 0) code = ServiceCode(errno, true);
  NamesChanged(parentText);
  return {code, {}};
}

}  // namespace tolv::platform
