#pragma once
// The name tables of the host directories the layer has read, so that a
// path is resolved with one stat per component instead of reading and
// aliasing every directory on the way.
//
// A table is used again only for the same directory (device and inode),
// with the same mode and owner, and only while it is known to be current:
// - Watched (inotify): every name made, removed or moved in the directory,
//   by this process or any other, is taken into the table as it happens,
//   so the table stays exact without reading the directory again. Its
//   change time may move only together with such a change. A directory is
//   watched from its second use on, so that a walk that reads each
//   directory once costs no watches; one whose times are too recent to be
//   trusted (below) is watched from its first read, as it would be read
//   again at its second use.
// - Unwatched (its first use, no inotify, or no watch to spare): the change
//   and modification times must be those it was read with, and must have
//   been older than the read by more than two seconds: a file system that
//   keeps whole (or even) seconds could change the directory again within
//   the same second without moving its times. A change the layer makes
//   itself ends the trust in the table.
// Only names are cached: the size, time and attributes of an entry are
// always taken from the host when asked for.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dos/host_entries.h"
#include "platform/dos/name_table.h"
#include "platform/dos/read_ahead.h"

namespace tolv::platform {

class NameCache {
 public:
  // The bound on what is kept: this many directories, and about this many
  // names over all of them besides the largest (the directory used last is
  // always kept, and so is the largest while the directories are few).
  static constexpr std::size_t kMaxDirectories = 256;
  static constexpr std::size_t kMaxNames = 300000;

  // `watch` false keeps every table unwatched (as where inotify is not to
  // be had); `settleSeconds` is how much older than a read an unwatched
  // directory's times must be for the table to be trusted.
  // `maxNames` replaces kMaxNames (for tests).
  explicit NameCache(bool watch = true, time_t settleSeconds = 2, std::size_t maxNames = kMaxNames)
      : maxNames_(maxNames), watch_(watch), settleSeconds_(settleSeconds) {}
  ~NameCache();
  NameCache(const NameCache&) = delete;
  NameCache& operator=(const NameCache&) = delete;

  // The names of a host directory, from the cache while they are known to
  // be current, else read now. With `inHostOrder`, a table that took names
  // in or out since it was read is read again, so that the names come in
  // the host's order. 76 when the directory (or one above it) does not
  // exist or is not a directory, 75 when it cannot be read. `refresh`
  // takes in what the watches reported first; the later steps of one walk
  // down a path leave it out.
  Result<HostListing> Listing(std::string dir, bool inHostOrder, bool refresh = true);
  // As Listing, telling also whether the directory may be read and
  // searched (access R_OK | X_OK).
  Result<HostListing> SearchableListing(const std::string& dir, bool& searchable);
  // Whether `dir` is a directory that may be read and searched. The host
  // is asked again whenever the directory's change time moved (a change of
  // mode, owner or access list moves it).
  bool Searchable(const std::string& dir);

  // The layer made, removed or renamed entries in `dir` itself.
  void Changed(const std::string& dir);

  // While a walk over a tree lists one directory after another, the
  // directories below each it lists are read ahead on `threads` helpers
  // (see read_ahead.h); `skip` is never read ahead. Stopped by
  // StopReadAhead, which waits for the helpers.
  void StartReadAhead(std::size_t threads, std::optional<DirIdentity> skip);
  // Whether the walk waits for every directory placed to be read ahead
  // (for tests; see read_ahead.h).
  void ReadAheadWaits(bool on) { readAheadWaits_ = on; }
  void StopReadAhead();
  bool ReadingAhead() const { return readAhead_ != nullptr; }
  // The walk listed `dir` in full and will go down into `children`.
  void ReadBelow(const std::string& dir, const std::vector<std::pair<std::string, std::uint32_t>>& children);
  // How many listings were read ahead since the last start (for tests).
  std::size_t ReadAheadHanded() const;

  // How many directories are kept, and how many of them are watched.
  std::size_t Directories() const { return entries_.size(); }
  std::size_t Watched() const { return byWatch_.size(); }

 private:
  struct Key {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept {
      return std::hash<ino_t>()(k.ino) * 31 + std::hash<dev_t>()(k.dev);
    }
  };
  struct Entry {
    std::shared_ptr<NameTable> table;
    struct timespec ctime {};
    struct timespec mtime {};
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    int watch = -1;
    bool settled = false;       // unwatched: its times were old enough when read
    bool changedSince = false;  // watched: names taken in or out since it was last used
    bool unwatchable = false;   // a watch was refused: not asked again
    int searchable = -1;        // the answer of access(R_OK | X_OK) at `searchCtime`; -1 not asked
    struct timespec searchCtime {};
    std::string path;  // the path it was last used by
    std::list<Key>::iterator recent;
  };

  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::list<Key> recent_;  // most recently used first
  std::unordered_map<int, Key> byWatch_;
  std::unordered_map<std::string, Key> byPath_;
  std::size_t names_ = 0;
  std::size_t maxNames_ = kMaxNames;
  bool watch_ = true;
  time_t settleSeconds_ = 2;
  int inotify_ = -1;
  bool inotifyTried_ = false;
  std::unique_ptr<ReadAhead> readAhead_;
  std::size_t handedBefore_ = 0;
  bool readAheadWaits_ = false;

  // Whether watches can be had (inotify, made on first need).
  bool Watching();
  bool Current(const Entry& e, const struct stat& st) const;
  // Whether the directory's change time is too recent for its times to
  // guard a table read now (see Entry::settled).
  bool ChangedLately(const struct stat& st) const;
  // The entry of a directory just stat'ed, when its names can be used;
  // a directory used again is watched from now on.
  Entry* Known(const std::string& dir, const struct stat& st, bool inHostOrder);
  // Puts a watch on the directory of an entry found current; false when
  // the directory changed meanwhile.
  bool Watch(Entry& e, const Key& key, const std::string& dir);
  void Use(Entry& e, const Key& key, const std::string& dir, const struct stat& st);
  bool SearchableNow(Entry& e, const std::string& dir);
  // Reads the names of `dir`, or of the directory open as `fd` (found in
  // the state `opened`), watched from now on when `watch`.
  Result<HostListing> Read(std::string dir, bool watch, int fd = -1, const struct stat* opened = nullptr);
  // A directory's names as read: the names `table`, read at `readAt`,
  // watched as `watch` (-1: not); `watched`: a watch was wanted.
  struct NamesRead {
    std::shared_ptr<NameTable> table;
    struct timespec readAt {};
    int watch = -1;
    bool watched = false;
  };
  // Keeps the names `read` of `dir`, open as `fd`, read in the state `st`.
  // What was kept of the directory before is gone already.
  HostListing Keep(std::string dir, int fd, const struct stat& st, NamesRead read);
  // Takes in the changes the watches reported.
  void Drain();
  NameTable& Writable(Entry& e);
  void Drop(Key key, bool removeWatch = true);
  void DropAll();
  void Trim();
};

}  // namespace tolv::platform
