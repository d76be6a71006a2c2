/*
 * Lists an open directory through a second descriptor and tells its entries apart by the type
 * readdir gave, asking the host only where that type is unknown. A failed listing returns nothing
 * and keeps its reason in errno across the cleanup.
 */
#include "platform/dos/dir_children.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace tolv::platform {

std::optional<std::vector<Child>> ReadChildren(int fd) {
  // A description of its own, so that the caller's descriptor keeps its
  // place and stays open.
  int own = openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return std::nullopt;
  DIR* dir = fdopendir(own);
  if (!dir) {
    int err = errno;
    close(own);
    errno = err;
    return std::nullopt;
  }
  std::vector<Child> children;
  // readdir returns null both at the end and on an error; errno, zeroed beforehand, tells them
  // apart.
  errno = 0;
  while (struct dirent* e = readdir(dir)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    children.push_back({n, e->d_type});
    errno = 0;
  }
  int err = errno;
  closedir(dir);
  if (err != 0) {
    errno = err;
    return std::nullopt;
  }
  return children;
}

bool IsSubdirectory(int fd, const Child& child) {
  if (child.type != DT_UNKNOWN) return child.type == DT_DIR;
  struct stat st {};
  // A child that is gone by now counts as no directory.
  return fstatat(fd, child.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(int fd, const Child& child) {
  if (child.type != DT_UNKNOWN) return child.type == DT_REG;
  struct stat st {};
  return fstatat(fd, child.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

}  // namespace tolv::platform
