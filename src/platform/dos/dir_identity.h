#pragma once
// Which directory a path led to when it was looked at: its device and
// inode, which stay with the directory wherever it is moved.
#include <sys/stat.h>
#include <sys/types.h>

namespace tolv::platform {

struct DirIdentity {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const DirIdentity&) const = default;
};

inline DirIdentity IdentityOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

}  // namespace tolv::platform
