#include "platform/dos/own_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <mutex>

namespace tolv::platform {

int OwnDescriptorDir() {
  static std::mutex guard;
  static int dir = -1;
  static pid_t owner = 0;
  const std::lock_guard<std::mutex> lock(guard);
  const pid_t self = getpid();
  if (owner != self) {
    // Inherited across fork, the directory is the parent's.
    if (dir >= 0) close(dir);
    dir = open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
    owner = self;
  }
  return dir;
}

DescriptorName NameOfDescriptor(int fd) {
  DescriptorName name{};
  auto [end, ec] = std::to_chars(name.text, name.text + sizeof name.text - 1, fd);
  *end = '\0';
  return name;
}

}  // namespace tolv::platform
