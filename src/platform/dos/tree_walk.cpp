// A read-only walk over a directory tree: each directory opened from its
// parent without following a link, its entries read once, the DOS names
// of its entries assigned over the whole directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dir_children.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/host_located.h"

namespace tolv::platform {

namespace {

// Visits the directory open as `fd` and the ones below it; false when the
// visitor ended the walk.
bool WalkBelow(HostDos::WalkedDirectory& dir, const HostDos::DirectoryVisitor& visit) {
  auto children = ReadChildren(dir.fd);
  if (!children) return true;  // a directory that cannot be read is passed over
  std::vector<std::string> hostNames;
  hostNames.reserve(children->size());
  for (const Child& child : *children) hostNames.push_back(child.name);
  const std::vector<std::string> dosNames = AssignAliases(hostNames);
  std::vector<std::size_t> subdirectories;
  dir.files.clear();
  for (std::size_t i = 0; i < children->size(); ++i) {
    const Child& child = (*children)[i];
    if (IsSubdirectory(dir.fd, child)) {
      subdirectories.push_back(i);
    } else if (IsRegularFile(dir.fd, child)) {
      dir.files.emplace_back(child.name, dosNames[i]);
    }
  }
  if (!visit(dir)) return false;
  const std::string dosPath = dir.dosPath, hostPath = dir.hostPath;
  for (std::size_t i : subdirectories) {
    const std::string& name = (*children)[i].name;
    OwnedFd sub(openat(dir.fd, name.c_str(), kOpenDirFlags));
    if (sub.fd() < 0) continue;  // gone, a link now, or not to be read
    std::string belowDos = dosPath, belowHost = hostPath;
    belowDos += dosNames[i];
    belowDos += '\\';
    belowHost += '/';
    belowHost += name;
    HostDos::WalkedDirectory below{std::move(belowDos), std::move(belowHost), sub.fd(), {}};
    if (!WalkBelow(below, visit)) return false;
  }
  return true;
}

}  // namespace

Result<bool> HostDos::WalkTree(std::string_view dosDir, const DirectoryVisitor& visit) const {
  auto loc = Locate(dosDir);
  if (!loc) return Failure{loc.code()};
  if (!loc->exists || !(loc->attributes & attr::Directory)) return Failure{DosError::PathNotFound};
  // The directory named may be reached through a link; below it none is
  // followed.
  OwnedFd top(open(loc->HostText().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (top.fd() < 0) return Failure{ServiceCode(errno, true)};
  std::string dosPath = loc->DosPath();
  if (dosPath.back() != '\\') dosPath += '\\';
  WalkedDirectory dir{dosPath, loc->HostText(), top.fd(), {}};
  return WalkBelow(dir, visit);
}

std::optional<std::string> HostDos::ReadWalkedFile(const WalkedDirectory& dir, const std::string& hostName,
                                                   std::size_t limit) {
  const int fd = openat(dir.fd, hostName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  OwnedFd file(fd);  // closes it
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string text(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return text;
}

}  // namespace tolv::platform
