#include "platform/dos/copy_access.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tolv::platform {

namespace {

// The access ACL as the kernel keeps it in an extended attribute: a
// version word (2), then entries of a tag, the permissions and an id,
// little-endian.
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr std::uint32_t kAclVersion = 2;
constexpr std::uint16_t kGroupObject = 0x04, kMask = 0x10;
constexpr std::size_t kHeaderSize = 4, kEntrySize = 8;

std::uint32_t Little(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Whether an error of the attribute calls only says there is no ACL or no
// support for one.
bool NoAcl(int err) { return err == ENODATA || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS; }

}  // namespace

mode_t CopyModeOf(int source, mode_t mode) {
  mode_t copy = (mode & 0777) | S_IWUSR;
  unsigned char acl[4096];
  const ssize_t n = fgetxattr(source, kAccessAcl, acl, sizeof acl);
  if (n < static_cast<ssize_t>(kHeaderSize) || Little(acl, 4) != kAclVersion) return copy;
  int group = -1, mask = -1;
  for (std::size_t at = kHeaderSize; at + kEntrySize <= static_cast<std::size_t>(n); at += kEntrySize) {
    const std::uint32_t tag = Little(acl + at, 2), perm = Little(acl + at + 2, 2) & 07;
    if (tag == kGroupObject) group = static_cast<int>(perm);
    if (tag == kMask) mask = static_cast<int>(perm);
  }
  // The owning group's effective rights: its entry within the mask.
  if (group >= 0 && mask >= 0)
    copy = (copy & ~static_cast<mode_t>(070)) | static_cast<mode_t>((group & mask) << 3);
  return copy;
}

int SetCopyAccess(int copy, mode_t mode) {
  // The ACL first: removing it leaves the mode as it is, set right after.
  if (fremovexattr(copy, kAccessAcl) != 0 && !NoAcl(errno)) return errno;
  if (fchmod(copy, mode) != 0) return errno;
  return 0;
}

}  // namespace tolv::platform
