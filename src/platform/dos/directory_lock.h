#pragma once
// An advisory lock on a directory, held while one of the program's copies
// reads, merges and rewrites a file in it (a directory log), so that two
// copies saving the same log at the same instant take turns. The lock is
// on the directory, not the file, as a save replaces the file.
#include "platform/dos/host_dos.h"

namespace tolv::platform {

class DirectoryLock {
 public:
  // Waits up to about a second for the lock on the directory `dir`; a
  // directory that cannot be opened, or a lock still held after that (a
  // copy stopped in the middle of a save), is passed over: the save goes on
  // without it, as it would without this lock.
  explicit DirectoryLock(const HostPath& dir);
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace tolv::platform
