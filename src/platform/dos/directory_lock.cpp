#include "platform/dos/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace tolv::platform {

namespace {
constexpr auto kWaitStep = std::chrono::milliseconds(5);
constexpr int kWaitSteps = 200;  // about a second
}  // namespace

DirectoryLock::DirectoryLock(const HostPath& dir) {
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  for (int i = 0; i < kWaitSteps; ++i) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    std::this_thread::sleep_for(kWaitStep);
  }
}

DirectoryLock::~DirectoryLock() {
  // Closing the directory releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace tolv::platform
