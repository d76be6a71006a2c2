#pragma once
// Where a directory really is, and whether the program may write there.
//
// A directory reached through links may lie on another drive, or outside
// every drive. What may be written there is decided by its real place: the
// directory is opened once, its real path is read from the open descriptor,
// and the drive whose real root is the longest one containing that path
// decides. A place on a write-protected drive, or outside the root of every
// drive, is write-protected. Every change is then made relative to the
// open descriptor (the *at calls, the last component never followed), so a
// link swapped in after the check cannot lead the change elsewhere.
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dir_identity.h"
#include "platform/dos/host_dos.h"
#include "platform/dos/mount_table.h"
#include "util/result.h"

namespace tolv::platform {

// An open directory (O_PATH: it needs no read permission), closed at the
// end unless it is only lent (one that WritePlaces keeps open).
class DirHandle {
 public:
  DirHandle() = default;
  explicit DirHandle(int fd) : fd_(fd) {}
  static DirHandle Lent(int fd) {
    DirHandle h(fd);
    h.owned_ = false;
    return h;
  }
  DirHandle(DirHandle&& other) noexcept : fd_(other.fd_), owned_(other.owned_) { other.fd_ = -1; }
  DirHandle& operator=(DirHandle&& other) noexcept;
  DirHandle(const DirHandle&) = delete;
  DirHandle& operator=(const DirHandle&) = delete;
  ~DirHandle();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool owned_ = true;
};

// What the caller found when it walked to a directory it is about to write,
// just before: the directory the path led to, and the drive root it started
// from (the mapping's path and the directory that led to).
struct SeenPlace {
  std::optional<DirIdentity> dir;
  std::string_view mappedRoot;
  std::optional<DirIdentity> root;
  // Every name on the way from the root down to the directory is a
  // directory itself, none a link: the directory lies, below the root,
  // exactly under those names.
  bool wayWithoutLinks = false;
};

class WritePlaces {
 public:
  explicit WritePlaces(const std::vector<DriveMapping>& drives);

  // Opens the host directory `dir` (links on the way followed) and checks
  // that its real place may be written: 70 where it may not, 76 when it is
  // not there (or is no directory), the host's code when it cannot be
  // reached.
  // `seen`, when given, tells what the caller's walk found: a drive root
  // found as it was is not looked at again, and while open places are held
  // a directory kept open that is the one the path led to is lent again
  // (its real place checked anew through the open descriptor) instead of
  // being opened once more.
  Result<DirHandle> OpenForWriting(const std::string& dir, ErrorContext context = ErrorContext::FileService,
                                   const SeenPlace* seen = nullptr) const;
  // The same check for a directory open as `fd` (of identity `own` when
  // known): 0 when it may be written.
  DosError CheckOpen(int fd, const std::string& dir, std::optional<DirIdentity> own = std::nullopt,
                     const SeenPlace* seen = nullptr, int entry = -1) const;
  // While held, the directories opened for writing with `seen` stay open,
  // so that the files of one command going from one directory to another
  // open each directory once; ending the hold closes them.
  void HoldOpen(bool on) const;
  // The real path of the directory open as `fd`, empty when it cannot be
  // told (the directory was removed meanwhile). The path the kernel gives
  // is looked up again to confirm it leads to this very directory, except
  // where this directory was confirmed at that same path lately (the files
  // of one command all go from one directory to one other).
  // `entry`, when open, is the descriptor's own entry in /proc/self/fd
  // (the link the kernel names the directory by), read without looking
  // the entry up again.
  // Where the absolute path `path` (links resolved) really lies under the
  // mounts as they are now: a bind mount is a link too.
  std::string UnderMounts(std::string path) const { return mounts_.RealPlace(std::move(path)); }
  std::string RealPathOf(int fd, const std::string& dir, std::optional<DirIdentity> own = std::nullopt,
                         int entry = -1) const;

 private:
  struct Root {
    HostPath mapped;
    bool readOnly = false;
    // The real root as last found, and the identity and the mount table
    // it was found for.
    mutable std::string real;
    mutable dev_t dev = 0;
    mutable ino_t ino = 0;
    mutable unsigned mounts = 0;
  };
  std::vector<Root> roots_;
  MountTable mounts_;
  // The directories whose real paths were confirmed last (a move writes
  // two), the oldest replaced first.
  struct Confirmed {
    dev_t dev = 0;
    ino_t ino = 0;
    std::string path;
  };
  static constexpr std::size_t kConfirmedKept = 4;
  mutable std::array<Confirmed, kConfirmedKept> confirmed_;
  mutable std::size_t nextConfirmed_ = 0;
  // The directories whose real paths were found last for a caller that
  // walked to them from a drive root through directories alone: the
  // directory, the path walked, the root it started from, and the real
  // path found then.
  struct Walked {
    DirIdentity dir;
    std::string text;
    std::string mappedRoot;
    DirIdentity root;
    std::string path;
  };
  mutable std::array<Walked, kConfirmedKept> walked_;
  mutable std::size_t nextWalked_ = 0;
  // The real path of the directory `own` that the caller has just walked to
  // as `dir` (see SeenPlace), where the same walk from the same root found
  // it before: the directory is reached under the same names from the same
  // root directory, and a root that is the same directory is taken to lie
  // where it was found (as RealRoot takes it), so the directory lies where
  // it lay then. Nothing otherwise.
  const std::string* WalkedBefore(const std::string& dir, std::optional<DirIdentity> own,
                                  const SeenPlace* seen) const;
  void RememberWalk(const std::string& dir, std::optional<DirIdentity> own, const SeenPlace* seen,
                    const std::string& path) const;
  // The directories kept open while held (a move writes two), each with
  // its entry in /proc/self/fd kept open as well (not open without /proc),
  // so that every file's check of its real place reads that link at once.
  struct Held {
    DirIdentity identity;
    DirHandle handle;
    DirHandle entry;
  };
  static constexpr std::size_t kHeldKept = 4;
  mutable bool holding_ = false;
  mutable std::vector<Held> held_;
  // The real root of a drive, found again when the directory its mapping
  // names is no longer the one it was found for; empty without a disk.
  // A root the caller has just seen as the one it was found for is taken
  // as it is.
  const std::string& RealRoot(const Root& root, const SeenPlace* seen) const;
};

// Whether `inner` is `outer` or lies below it (both real, absolute paths).
bool PathWithin(std::string_view inner, std::string_view outer);

}  // namespace tolv::platform
