#pragma once
// An advisory lock on a directory, held while one of the program's copies
// reads, merges and rewrites a file in it (a directory log), so that two
// copies saving the same log at the same instant take turns. The lock is
// on the directory, not the file, as a save replaces the file.
#include <utility>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

// A directory kept open from one lock to the next, for a command that
// locks the same directory again for every file it carries: each lock then
// takes and lets go of the lock on the open directory instead of opening
// it anew. The directory is opened by its path at the first lock, and again
// after Reopen.
class KeptDirectory {
 public:
  explicit KeptDirectory(HostPath dir) : dir_(std::move(dir)) {}
  KeptDirectory(const KeptDirectory&) = delete;
  KeptDirectory& operator=(const KeptDirectory&) = delete;
  ~KeptDirectory();
  // The next lock opens the directory at the path as it is then (one put
  // in the old one's place since).
  void Reopen();

 private:
  friend class DirectoryLock;
  HostPath dir_;
  int fd_ = -1;
};

class DirectoryLock {
 public:
  // Waits up to about a second for the lock on the directory `dir`; a
  // directory that cannot be opened, or a lock still held after that (a
  // copy stopped in the middle of a save), is passed over: the save goes on
  // without it, as it would without this lock.
  explicit DirectoryLock(const HostPath& dir);
  // The same lock on a kept directory, which stays open when it is let go.
  explicit DirectoryLock(KeptDirectory& dir);
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();
  bool Held() const { return held_; }
  // Whether the directory locked was opened by an earlier lock (a kept
  // directory opened before this one).
  bool OpenedBefore() const { return openedBefore_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  bool kept_ = false;
  bool openedBefore_ = false;
  void Acquire();
};

}  // namespace tolv::platform
