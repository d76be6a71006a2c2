/*
 * Takes an flock on a directory by polling, so that a stuck holder delays the caller by roughly
 * 200 x 5 ms and not forever. Both constructors set fd_, then share Acquire.
 */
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

int OpenDirectory(const HostPath& dir) { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }
}  // namespace

KeptDirectory::~KeptDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

// Call this only between locks: a live DirectoryLock has its own copy of the number and would
// later unlock a closed or reused descriptor.
void KeptDirectory::Reopen() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

DirectoryLock::DirectoryLock(const HostPath& dir) : fd_(OpenDirectory(dir)) { Acquire(); }

DirectoryLock::DirectoryLock(KeptDirectory& dir) : kept_(true) {
  openedBefore_ = dir.fd_ >= 0;
  // A failed open leaves -1, so the next lock tries again.
  if (!openedBefore_) dir.fd_ = OpenDirectory(dir.dir_);
  fd_ = dir.fd_;
  Acquire();
}

void DirectoryLock::Acquire() {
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
  if (fd_ < 0) return;
  // Closing the directory releases the lock; a kept one stays open and
  // lets go of it.
  if (!kept_) {
    ::close(fd_);
  } else if (held_) {
    ::flock(fd_, LOCK_UN);
  }
}

}  // namespace tolv::platform
