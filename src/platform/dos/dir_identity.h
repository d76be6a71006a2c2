#pragma once
// The identity of a directory as the host's stat reports it (DirIdentity
// itself is a plain value in util/host_entry.h).
#include <sys/stat.h>
#include <sys/types.h>

#include "util/host_entry.h"

namespace tolv::platform {

using ::tolv::DirIdentity;

inline DirIdentity IdentityOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

}  // namespace tolv::platform
