#pragma once
// Where a directory under a bind mount really lies.
//
// A bind mount shows a directory at a second path. The kernel names an
// open directory by the path it was reached through, so a directory under
// a bind mount at C:\BIND is named inside C: even when the mounted
// directory lies in a write-protected drive or outside every drive. The
// mount table (/proc/self/mountinfo) tells, for each mount, which
// directory of its file system it shows (its root) and where (its mount
// point); the place a bind mount shows is found at the mount of the same
// file system whose root contains that directory, and the path is told as
// it lies there. The table is read again whenever the kernel says it
// changed.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dir_identity.h"

namespace tolv::platform {

// One line of the mount table: the file system (major:minor), the
// directory of it the mount shows, and where.
struct MountEntry {
  std::string device;
  std::string root;
  std::string mountPoint;
};

// The mounts listed in the text of /proc/self/mountinfo, in its order.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The real place of the absolute path `path` among `mounts`: under a bind
// mount, the same directory as it lies where the mounted directory itself
// is (repeated while that is under a bind mount too); the path as it is
// where no mount of the file system shows the mounted directory.
std::string PlaceUnderMounts(const std::vector<MountEntry>& mounts, std::string path);

// Whether the directory `path` (its last name not followed) is the root of
// a mount: a bind mount's mount point is a link to the mounted directory.
// `identity`, when given, gets the device and inode of what `path` names
// where that is a directory and the look told them.
bool IsMountPoint(const std::string& path, std::optional<DirIdentity>* identity = nullptr);

class MountTable {
 public:
  MountTable() = default;
  MountTable(const MountTable&) = delete;
  MountTable& operator=(const MountTable&) = delete;
  ~MountTable();

  // `path` (absolute, links resolved) at its real place in the mount table
  // as it is now; the path as it is without /proc.
  std::string RealPlace(std::string path) const;
  // Changes whenever the table is read anew (by RealPlace), so that places
  // found before can be told apart from places found under the present
  // mounts.
  unsigned Generation() const { return generation_; }

 private:
  void Refresh() const;
  mutable int fd_ = -1;
  mutable bool opened_ = false;
  mutable bool anyBind_ = false;
  mutable pid_t pid_ = 0;            // the process the table was opened in (a child opens its own)
  mutable unsigned long forks_ = 0;  // ProcessForks() then
  mutable unsigned generation_ = 0;
  mutable std::vector<MountEntry> mounts_;
};

}  // namespace tolv::platform
