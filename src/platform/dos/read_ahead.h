#pragma once
// The directories a walk over a tree will list next, read on a few threads
// while the walk is busy with the one before: their names, their aliases and
// one look at every entry, ready when the walk comes to them.
//
// The walk lists each directory in full and then goes down into its
// subdirectories one after the other, in listing order, each before the
// next. Every directory it is told of gets its place in that order (the
// places of the directories above it and its own among its parent's
// entries), and the helpers take the nearest places first. What the walk
// has passed by without asking for it (it skipped the directory) is dropped
// as soon as the walk lists a directory after it.
//
// A directory read ahead is handed over only for the very directory the
// walk opened (device and inode), in the very state it was read in (mode,
// owner, change and modification times), and only where those times were
// older than the read by the settling time: a change made since then would
// have moved them. The looks at its entries are as old as the read, a
// moment before the walk came to it, as the walk's own looks at the
// entries of a directory it lists are a moment older than its end.
#include <sys/stat.h>

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/dos/dir_identity.h"
#include "platform/dos/host_entries.h"
#include "platform/dos/name_table.h"

namespace tolv::platform {

class ReadAhead {
 public:
  // One directory read: its names with their aliases made, the look at
  // every entry (by index), and its state as it was opened, before the
  // names were read.
  struct Ready {
    std::shared_ptr<NameTable> table;
    std::shared_ptr<const std::vector<HostListing::Facts>> facts;
    struct stat opened {};
    struct timespec readAt {};
    // The parent's time of change, looked at through the directory as it
    // was read; never for a parent the walk writes in.
    std::optional<std::time_t> parentTime;
  };
  // Where a directory comes in the walk: its index among the entries of
  // each directory on the way down to it, its own last. Directories are
  // listed in the ascending order of their places.
  using Place = std::vector<std::uint32_t>;
  // The largest directory read ahead (a larger one the walk looks at on
  // threads of its own), how many directories are read or being read
  // ahead at most, and about how many names they hold in all.
  static constexpr std::size_t kLargest = 4096;
  static constexpr std::size_t kKept = 64;
  static constexpr std::size_t kKeptNames = 32768;

  // `threads` helpers (none: nothing is read ahead); a directory of more
  // than `largest` entries is left to the walk, which looks at a large
  // directory on threads of its own. `settleSeconds` as for the names of
  // the cache. `skip`: a directory (device, inode) never read ahead, the
  // one the walk writes its own files in.
  // `patient`: the walk waits for a directory placed but not yet read,
  // instead of reading it itself (for tests: what is handed over then does
  // not depend on timing).
  ReadAhead(std::size_t threads, time_t settleSeconds, std::optional<DirIdentity> skip, bool patient = false,
            std::size_t largest = kLargest);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The walk listed `dir` and will go down into `children` (host names, in
  // the order it takes them, each with its index among the entries). The
  // first directory told of is where the walk starts; the subdirectories of
  // any other directory it was not told of are not read ahead.
  void Below(const std::string& dir, const std::vector<std::pair<std::string, std::uint32_t>>& children);
  // The walk lists `dir` now, opened in the state `st`: what was read ahead
  // for it, when that is still its state. Everything placed before it is
  // dropped.
  std::optional<Ready> Take(const std::string& dir, const struct stat& st);
  // The layer changed the names of `dir`: nothing read of it, nor of the
  // directories right below it (which were read with its time), is used.
  void Changed(const std::string& dir);

  // How many directories were handed over (for tests).
  std::size_t Handed() const;
  // Waits until the helpers have read all they can of what is placed (for
  // tests).
  void Finish();

 private:
  struct Job {
    Place place;
    std::string dir;
  };
  // Placed, not yet read: nearest first (the walk's order is kept by
  // putting the subdirectories of each directory listed in front).
  std::deque<Job> pending_;
  // Being read by a helper, by directory: true once the layer changed it.
  std::unordered_map<std::string, bool> reading_;
  // Read, by place, with the directory.
  std::map<Place, std::pair<std::string, Ready>> ready_;
  // The places of the directories told of, not yet listed.
  std::unordered_map<std::string, Place> places_;
  // The place of the directory listed last: what comes at or before it is
  // not wanted any more. And that directory, with its place when it had one.
  std::optional<Place> passed_;
  std::string listed_;
  std::optional<Place> listedPlace_;
  bool started_ = false;
  bool stopping_ = false;
  std::size_t handed_ = 0;
  bool patient_;
  std::size_t largest_;
  time_t settleSeconds_;
  std::optional<DirIdentity> skip_;
  mutable std::mutex mutex_;
  std::size_t readyNames_ = 0;
  std::condition_variable work_;
  std::condition_variable idle_;
  std::vector<std::thread> helpers_;

  // Drops what lies before `place`, and with `itself` what lies there;
  // the lock is held.
  void Pass(const Place& place, bool itself);
  // Whether a helper may read one more directory: there is room, or room
  // is made by dropping the farthest one read when the next is nearer.
  bool Room();
  bool Full() const;
  // Drops one directory read; the lock is held.
  void Drop(std::map<Place, std::pair<std::string, Ready>>::iterator r);
  void Help();
  // Reads one directory; nothing when it cannot be read or is too large.
  std::optional<Ready> Read(const std::string& dir) const;
};

}  // namespace tolv::platform
