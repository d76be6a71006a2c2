#include "platform/dos/read_ahead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/dos/helper_thread.h"
#include "platform/dos/settled_times.h"

namespace tolv::platform {

ReadAhead::ReadAhead(std::size_t threads, time_t settleSeconds, std::optional<DirIdentity> skip, bool patient,
                     std::size_t largest)
    : patient_(patient), largest_(largest), settleSeconds_(settleSeconds), skip_(skip) {
  helpers_.reserve(threads);
  try {
    for (std::size_t t = 0; t < threads; ++t) helpers_.push_back(StartHelperThread([this] { Help(); }));
  } catch (const std::system_error&) {
    // Fewer helpers, or none: the walk reads what they do not.
  }
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& h : helpers_) h.join();
}

void ReadAhead::Below(const std::string& dir,
                      const std::vector<std::pair<std::string, std::uint32_t>>& children) {
  std::lock_guard<std::mutex> lock(mutex_);
  Place parent;
  if (listedPlace_ && listed_ == dir) {
    parent = *listedPlace_;
  } else if (started_) {
    return;
  }
  started_ = true;
  if (helpers_.empty() || children.empty()) return;
  // In front of what was placed before, in the walk's order: the walk
  // takes these first.
  std::deque<Job> jobs;
  for (const auto& [name, index] : children) {
    Job job;
    job.place = parent;
    job.place.push_back(index);
    job.dir = dir;
    if (job.dir.empty() || job.dir.back() != '/') job.dir += '/';
    job.dir += name;
    places_[job.dir] = job.place;
    jobs.push_back(std::move(job));
  }
  pending_.insert(pending_.begin(), std::make_move_iterator(jobs.begin()),
                  std::make_move_iterator(jobs.end()));
  work_.notify_all();
}

std::optional<ReadAhead::Ready> ReadAhead::Take(const std::string& dir, const struct stat& st) {
  std::unique_lock<std::mutex> lock(mutex_);
  listed_ = dir;
  listedPlace_.reset();
  auto p = places_.find(dir);
  if (p == places_.end()) return std::nullopt;
  const Place place = std::move(p->second);
  places_.erase(p);
  listedPlace_ = place;
  // What comes before it is not wanted any more: room for what comes after.
  // The helpers hear of it once the lock is let go, below, unless the walk
  // waits for them here.
  Pass(place, false);
  if (patient_) work_.notify_all();
  // The walk does not wait for a directory not read yet (a helper may be
  // held up by other work on the machine): it reads it itself. Only where
  // it is to be patient does it wait for every directory placed.
  auto pending = [&] {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Job& j) { return j.dir == dir; });
  };
  if (patient_) idle_.wait(lock, [&] { return helpers_.empty() || (!reading_.count(dir) && !pending()); });
  std::optional<Ready> out;
  if (auto r = ready_.find(place); r != ready_.end() && r->second.first == dir) {
    const struct stat& was = r->second.second.opened;
    // The very directory, in the state it was read in, and that state
    // settled before the read.
    if (was.st_dev == st.st_dev && was.st_ino == st.st_ino && was.st_mode == st.st_mode &&
        was.st_uid == st.st_uid && was.st_gid == st.st_gid && SameTime(was.st_ctim, st.st_ctim) &&
        SameTime(was.st_mtim, st.st_mtim) && OlderBy(was.st_ctim, r->second.second.readAt, settleSeconds_)) {
      out = r->second.second;
      ++handed_;
    }
    Drop(r);
  }
  Pass(place, true);
  passed_ = place;
  lock.unlock();
  work_.notify_all();
  return out;
}

void ReadAhead::Pass(const Place& place, bool itself) {
  auto before = [&](const Place& other) { return other < place || (itself && other == place); };
  while (!pending_.empty() && before(pending_.front().place)) {
    places_.erase(pending_.front().dir);
    pending_.pop_front();
  }
  while (!ready_.empty() && before(ready_.begin()->first)) {
    places_.erase(ready_.begin()->second.first);
    Drop(ready_.begin());
  }
}

void ReadAhead::Drop(std::map<Place, std::pair<std::string, Ready>>::iterator r) {
  if (r->second.second.table) readyNames_ -= r->second.second.table->Size();
  ready_.erase(r);
}

void ReadAhead::Changed(const std::string& dir) {
  // The directory's own names, and the time of change its subdirectories
  // were read with as their parent's.
  auto touched = [&](const std::string& other) {
    const std::size_t slash = other.rfind('/');
    return other == dir || (slash != std::string::npos && std::string_view(other).substr(0, slash) == dir);
  };
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto r = ready_.begin(); r != ready_.end();) {
    auto next = std::next(r);
    if (touched(r->second.first)) Drop(r);
    r = next;
  }
  for (auto& [other, changed] : reading_)
    if (touched(other)) changed = true;
}

std::size_t ReadAhead::Handed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handed_;
}

bool ReadAhead::Full() const { return ready_.size() + reading_.size() >= kKept || readyNames_ >= kKeptNames; }

bool ReadAhead::Room() {
  if (!Full()) return true;
  if (ready_.empty() || !(pending_.front().place < std::prev(ready_.end())->first)) return false;
  Drop(std::prev(ready_.end()));
  return true;
}

void ReadAhead::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [&] { return helpers_.empty() || (reading_.empty() && (pending_.empty() || Full())); });
}

void ReadAhead::Help() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_.wait(lock, [&] { return stopping_ || (!pending_.empty() && Room()); });
      if (stopping_) return;
      job = std::move(pending_.front());
      pending_.pop_front();
      // A directory is placed once in a walk; its read is under way.
      reading_[job.dir] = false;
    }
    std::optional<Ready> ready = Read(job.dir);
    std::lock_guard<std::mutex> lock(mutex_);
    auto r = reading_.find(job.dir);
    const bool changed = r != reading_.end() && r->second;
    if (r != reading_.end()) reading_.erase(r);
    // Kept only while the walk is still to come to it.
    if (ready && !changed && !stopping_ && !(passed_ && job.place <= *passed_)) {
      readyNames_ += ready->table->Size();
      ready_.emplace(job.place, std::make_pair(job.dir, std::move(*ready)));
    }
    idle_.notify_all();
  }
}

std::optional<ReadAhead::Ready> ReadAhead::Read(const std::string& dir) const {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Ready ready;
  // A directory whose times had not settled when it was read could not be
  // handed over: it is left to the walk.
  if (fstat(fd, &ready.opened) != 0 || (skip_ && *skip_ == IdentityOf(ready.opened)) ||
      clock_gettime(CLOCK_REALTIME, &ready.readAt) != 0 ||
      !OlderBy(ready.opened.st_ctim, ready.readAt, settleSeconds_)) {
    close(fd);
    return std::nullopt;
  }
  Result<NameTable> names = ReadNames(fd);
  if (!names || names->Size() > largest_) {
    close(fd);
    return std::nullopt;
  }
  struct stat parent {};
  if (fstatat(fd, "..", &parent, 0) == 0 && !(skip_ && *skip_ == IdentityOf(parent)))
    ready.parentTime = parent.st_mtime;
  ready.table = std::make_shared<NameTable>(std::move(*names));
  ready.table->MakeAliases();
  const HostListing listing(ready.table, dir, fd);  // closes the directory when done
  ready.facts = std::make_shared<const std::vector<HostListing::Facts>>(listing.LookEvery());
  return ready;
}

}  // namespace tolv::platform
