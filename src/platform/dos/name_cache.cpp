#include "platform/dos/name_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/dos/settled_times.h"

namespace tolv::platform {

namespace {

// What a watch reports: names made, removed and moved in the directory,
// and the end of the directory itself. A rename of the directory is of no
// interest: tables belong to directories, not to paths, and every path is
// looked up again.
constexpr std::uint32_t kWatched =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

DosError Code(int err) { return FailureCodeForErrno(err, true, ErrorContext::FileService); }

}  // namespace

NameCache::~NameCache() {
  if (inotify_ >= 0) close(inotify_);  // its watches go with it
}

bool NameCache::Watching() {
  // Made when the first directory is used a second time: a single lookup
  // costs no inotify instance.
  if (!inotifyTried_) {
    inotifyTried_ = true;
    if (watch_) inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  }
  return inotify_ >= 0;
}

bool NameCache::Current(const Entry& e, const struct stat& st) const {
  if (e.mode != st.st_mode || e.uid != st.st_uid || e.gid != st.st_gid) return false;
  if (e.watch >= 0) return e.changedSince || SameTime(e.ctime, st.st_ctim);
  return e.settled && SameTime(e.ctime, st.st_ctim) && SameTime(e.mtime, st.st_mtim);
}

NameCache::Entry* NameCache::Known(const std::string& dir, const struct stat& st, bool inHostOrder) {
  const Key key{st.st_dev, st.st_ino};
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  Entry& e = it->second;
  if (!Current(e, st) || (inHostOrder && !e.table->InHostOrder())) return nullptr;
  if (e.watch < 0 && !e.unwatchable && Watching() && !Watch(e, key, dir)) return nullptr;
  Use(e, key, dir, st);
  return &e;
}

bool NameCache::Watch(Entry& e, const Key& key, const std::string& dir) {
  int watch = inotify_add_watch(inotify_, dir.c_str(), kWatched);
  if (watch < 0) {
    e.unwatchable = true;  // no watch to spare: the times keep guarding it
    return true;
  }
  // The table is current as of the last look; it stays so from the watch
  // on only if the path still names the same, unchanged directory.
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0 || !(Key{st.st_dev, st.st_ino} == key) || !Current(e, st)) {
    if (!byWatch_.count(watch)) inotify_rm_watch(inotify_, watch);
    return false;
  }
  if (auto other = byWatch_.find(watch); other != byWatch_.end() && !(other->second == key)) {
    Drop(other->second, false);
  }
  e.watch = watch;
  e.changedSince = false;
  byWatch_[watch] = key;
  return true;
}

void NameCache::Use(Entry& e, const Key& key, const std::string& dir, const struct stat& st) {
  e.ctime = st.st_ctim;
  e.mtime = st.st_mtim;
  e.changedSince = false;
  recent_.splice(recent_.begin(), recent_, e.recent);
  if (e.path != dir) {
    if (auto p = byPath_.find(e.path); p != byPath_.end() && p->second == key) byPath_.erase(p);
    e.path = dir;
    byPath_[e.path] = key;
  }
}

bool NameCache::SearchableNow(Entry& e, const std::string& dir) {
  if (e.searchable < 0 || !SameTime(e.searchCtime, e.ctime)) {
    e.searchable = access(dir.c_str(), R_OK | X_OK) == 0 ? 1 : 0;
    e.searchCtime = e.ctime;
  }
  return e.searchable == 1;
}

Result<HostListing> NameCache::Listing(std::string dir, bool inHostOrder, bool refresh) {
  if (refresh) Drain();
  // A directory read before is read again watched, unless a watch was
  // refused for it.
  auto seen = [&](const struct stat& st) {
    auto it = entries_.find(Key{st.st_dev, st.st_ino});
    return it != entries_.end() && !it->second.unwatchable;
  };
  // So is one that changed a moment ago, from its first read on: its
  // times could not tell a change made within the same tick of the clock,
  // so its next use would read it again.
  struct stat st {};
  if (inHostOrder) {
    // A whole listing looks at every entry relative to the open directory:
    // it is opened at once, and known by what it is open on.
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failure{Code(errno)};
    if (fstat(fd, &st) != 0) {
      int err = errno;
      close(fd);
      return Failure{Code(err)};
    }
    // A walk that reads ahead is told of every directory it lists so.
    std::optional<ReadAhead::Ready> ready;
    if (readAhead_) ready = readAhead_->Take(dir, st);
    // The directory's own time is the one just looked at.
    auto opened = [&](Result<HostListing> listing) {
      if (listing) listing->UseTimes(st.st_mtime, std::nullopt);
      return listing;
    };
    if (Entry* e = Known(dir, st, true))
      return opened(HostListing(e->table, std::move(dir), fd, IdentityOf(st)));
    const bool watched = seen(st);
    if (ready && !watched) {
      // Read a moment ago in this very state: taken as read now. A
      // directory read before is read again watched instead.
      if (entries_.count(Key{st.st_dev, st.st_ino})) Drop(Key{st.st_dev, st.st_ino});
      HostListing listing =
          Keep(std::move(dir), fd, st, NamesRead{std::move(ready->table), ready->readAt, -1, false});
      listing.UseLooks(std::move(ready->facts));
      listing.UseTimes(st.st_mtime, ready->parentTime);
      return listing;
    }
    return opened(Read(std::move(dir), watched || ChangedLately(st), fd, &st));
  }
  if (stat(dir.c_str(), &st) != 0) return Failure{Code(errno)};
  if (!S_ISDIR(st.st_mode)) return Failure{Code(ENOTDIR)};
  if (Entry* e = Known(dir, st, false)) return HostListing(e->table, std::move(dir), -1, IdentityOf(st));
  return Read(std::move(dir), seen(st) || ChangedLately(st));
}

bool NameCache::ChangedLately(const struct stat& st) const {
  struct timespec now {};
  if (!watch_ || clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  return !OlderBy(st.st_ctim, now, settleSeconds_);
}

Result<HostListing> NameCache::SearchableListing(const std::string& dir, bool& searchable) {
  auto listing = Listing(dir, false);
  searchable = false;
  if (!listing) return listing;
  // Listing left the directory's entry first in line.
  if (!recent_.empty()) searchable = SearchableNow(entries_.at(recent_.front()), dir);
  return listing;
}

bool NameCache::Searchable(const std::string& dir) {
  // Without taking in the watches' news first: a directory whose change
  // time moved unheard of is asked of the host.
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (Entry* e = Known(dir, st, false)) return SearchableNow(*e, dir);
  return access(dir.c_str(), R_OK | X_OK) == 0;
}

Result<HostListing> NameCache::Read(std::string dir, bool watched, int fd, const struct stat* opened) {
  if (fd < 0) {
    fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failure{Code(errno)};
    opened = nullptr;
  }
  // The watch goes on before the names are read, so that no change after
  // the read is missed; the open directory is watched, not whatever its
  // path names by then.
  int watch = -1;
  if (watched && Watching()) {
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    watch = inotify_add_watch(inotify_, self, kWatched);
    if (watch < 0 && errno == ENOENT) watch = inotify_add_watch(inotify_, dir.c_str(), kWatched);
  }
  // The state it is read in, looked at (again) once a watch is on.
  struct stat st {};
  bool known = opened && watch < 0;
  if (known) st = *opened;
  if (!known) known = fstat(fd, &st) == 0;
  struct timespec now {};
  if (!known || clock_gettime(CLOCK_REALTIME, &now) != 0) {
    int err = errno;
    if (watch >= 0 && !byWatch_.count(watch)) inotify_rm_watch(inotify_, watch);
    close(fd);
    return Failure{Code(err)};
  }
  const Key key{st.st_dev, st.st_ino};
  // The table this one replaces, and any other that had the same watch
  // (the kernel hands out one watch per directory), go; the watch stays.
  if (auto old = entries_.find(key); old != entries_.end()) Drop(key, old->second.watch != watch);
  if (watch >= 0) {
    if (auto other = byWatch_.find(watch); other != byWatch_.end()) Drop(other->second, false);
  }

  Result<NameTable> names = ReadNames(fd);
  if (!names) {
    if (watch >= 0) inotify_rm_watch(inotify_, watch);
    close(fd);
    return Failure{names.code()};
  }
  return Keep(std::move(dir), fd, st,
              NamesRead{std::make_shared<NameTable>(std::move(*names)), now, watch, watched});
}

HostListing NameCache::Keep(std::string dir, int fd, const struct stat& st, NamesRead read) {
  const Key key{st.st_dev, st.st_ino};
  const int watch = read.watch;
  Entry e;
  e.table = std::move(read.table);
  e.ctime = st.st_ctim;
  e.mtime = st.st_mtim;
  e.mode = st.st_mode;
  e.uid = st.st_uid;
  e.gid = st.st_gid;
  e.watch = watch;
  e.unwatchable = read.watched && inotify_ >= 0 && watch < 0;  // not for want of inotify
  e.settled = watch >= 0 || OlderBy(st.st_ctim, read.readAt, settleSeconds_);
  e.path = dir;
  recent_.push_front(key);
  e.recent = recent_.begin();
  names_ += e.table->Size();
  if (watch >= 0) byWatch_[watch] = key;
  byPath_[e.path] = key;
  std::shared_ptr<const NameTable> kept = e.table;
  entries_.emplace(key, std::move(e));
  Trim();
  return HostListing(std::move(kept), std::move(dir), fd, IdentityOf(st));
}

void NameCache::StartReadAhead(std::size_t threads, std::optional<DirIdentity> skip) {
  readAhead_.reset();
  handedBefore_ = 0;
  readAhead_ = std::make_unique<ReadAhead>(threads, settleSeconds_, skip, readAheadWaits_);
}

void NameCache::StopReadAhead() {
  if (readAhead_) handedBefore_ = readAhead_->Handed();
  readAhead_.reset();
}

void NameCache::ReadBelow(const std::string& dir,
                          const std::vector<std::pair<std::string, std::uint32_t>>& children) {
  if (readAhead_) readAhead_->Below(dir, children);
}

std::size_t NameCache::ReadAheadHanded() const { return readAhead_ ? readAhead_->Handed() : handedBefore_; }

void NameCache::Drain() {
  if (inotify_ < 0) return;
  constexpr std::size_t kLargestEvent = sizeof(struct inotify_event) + NAME_MAX + 1;
  alignas(struct inotify_event) char buffer[16 * 1024];
  for (bool more = true; more;) {
    ssize_t got = read(inotify_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;  // EAGAIN: nothing more
    // A read that left room for another event took all there was; what
    // comes after it is for the next look.
    more = static_cast<std::size_t>(got) + kLargestEvent > sizeof buffer;
    for (ssize_t at = 0; at < got;) {
      const auto* ev = reinterpret_cast<const struct inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + ev->len);
      if (ev->mask & IN_Q_OVERFLOW) {
        // Changes were lost: nothing known can be trusted.
        DropAll();
        continue;
      }
      auto w = byWatch_.find(ev->wd);
      if (w == byWatch_.end()) continue;
      const Key key = w->second;
      if (ev->mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) {
        Drop(key, false);  // the kernel ends the watch itself
        continue;
      }
      if (ev->len == 0) continue;
      Entry& e = entries_.at(key);
      const std::string_view name(ev->name);  // padded with zero bytes
      NameTable& table = Writable(e);
      const std::size_t before = table.Size();
      if (ev->mask & (IN_CREATE | IN_MOVED_TO)) {
        table.Add(name, (ev->mask & IN_ISDIR) ? DT_DIR : DT_UNKNOWN);
      } else if (ev->mask & (IN_DELETE | IN_MOVED_FROM)) {
        table.Remove(name);
      }
      names_ = names_ - before + table.Size();
      e.changedSince = true;
    }
  }
}

NameTable& NameCache::Writable(Entry& e) {
  // A listing handed out earlier keeps the names as they were.
  if (e.table.use_count() > 1) e.table = std::make_shared<NameTable>(*e.table);
  return *e.table;
}

void NameCache::Changed(const std::string& dir) {
  // Watched tables hear of the change from the watch. An unwatched one is
  // no longer trusted; being kept, it is read again watched at its next use.
  if (readAhead_) readAhead_->Changed(dir);
  auto p = byPath_.find(dir);
  if (p == byPath_.end()) return;
  Entry& e = entries_.at(p->second);
  if (e.watch < 0) e.settled = false;
}

void NameCache::Drop(Key key, bool removeWatch) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  Entry& e = it->second;
  if (e.watch >= 0) {
    if (removeWatch) inotify_rm_watch(inotify_, e.watch);
    byWatch_.erase(e.watch);
  }
  if (auto p = byPath_.find(e.path); p != byPath_.end() && p->second == key) byPath_.erase(p);
  names_ -= e.table->Size();
  recent_.erase(e.recent);
  entries_.erase(it);
}

void NameCache::DropAll() {
  for (auto& [key, e] : entries_)
    if (e.watch >= 0) inotify_rm_watch(inotify_, e.watch);
  entries_.clear();
  recent_.clear();
  byWatch_.clear();
  byPath_.clear();
  names_ = 0;
}

void NameCache::Trim() {
  // The largest table does not count against the bound on names, and is
  // dropped only for the bound on directories: reading a few small
  // directories on the way to a huge one must not push the huge one out,
  // nor the huge one every directory on the way to it.
  for (;;) {
    if (entries_.size() <= 1 || (entries_.size() <= kMaxDirectories && names_ <= maxNames_)) return;
    // The least recently used table but the last one used, and but the
    // largest unless there are too many directories (the largest then
    // need not be known).
    auto victim = std::prev(recent_.end());
    if (entries_.size() <= kMaxDirectories) {
      auto largest = entries_.begin();
      for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.table->Size() > largest->second.table->Size()) largest = it;
      const std::size_t others = names_ - largest->second.table->Size();
      if (others <= maxNames_) return;
      if (*victim == largest->first) {
        if (victim == recent_.begin()) return;
        --victim;
      }
    }
    if (victim == recent_.begin()) return;
    Drop(*victim);
  }
}

}  // namespace tolv::platform
