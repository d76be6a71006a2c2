#pragma once
// The entries of a directory already open, for the walks that go through a
// tree one open directory at a time (the tree delete, the description
// search).
#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace tolv::platform {

// An open descriptor, closed at the end.
class OwnedFd {
 public:
  explicit OwnedFd(int fd) : fd_(fd) {}
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  ~OwnedFd() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

struct Child {
  std::string name;
  unsigned char type = DT_UNKNOWN;  // as the directory reports it
};

// Opens a directory without following a link in its last name.
inline constexpr int kOpenDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Every entry of the directory open as `fd` but "." and "..", read whole
// before anything in it changes; the caller's descriptor keeps its place.
// Nothing when it cannot be read (errno tells why).
std::optional<std::vector<Child>> ReadChildren(int fd);
// Whether `child` of the directory `fd` is a directory of its own (no link).
bool IsSubdirectory(int fd, const Child& child);
// Whether `child` of the directory `fd` is a regular file (no link).
bool IsRegularFile(int fd, const Child& child);

}  // namespace tolv::platform
