#include "platform/dos/host_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <system_error>
#include <thread>

#include "platform/dos/dos_names.h"
#include "platform/dos/helper_thread.h"
#include "platform/dos/local_times.h"

namespace tolv::platform {

void SetDosTime(DosEntry& entry, std::time_t when) {
  const std::optional<LocalFields> local = LocalTimeFields(when);
  const int year = local ? local->year : (when < 0 ? 1979 : 2108);
  if (local && year >= 1980 && year <= 2107) {
    entry.year = year, entry.month = local->month, entry.day = local->day;
    entry.hour = local->hour, entry.minute = local->minute, entry.second = local->second;
  } else if (year < 1980) {
    entry.year = 1980, entry.month = 1, entry.day = 1;
    entry.hour = entry.minute = entry.second = 0;
  } else {
    entry.year = 2107, entry.month = 12, entry.day = 31;
    // The last time a DOS stamp can hold: 23:59:58 (seconds count in twos).
    entry.hour = 23, entry.minute = 59, entry.second = 58;
  }
}

std::uint8_t AttributesOf(std::string_view hostName, const struct stat& own, const struct stat* target) {
  const struct stat& st = target ? *target : own;
  std::uint8_t a = 0;
  if (S_ISDIR(st.st_mode)) {
    a |= attr::Directory;
  } else if (!S_ISREG(st.st_mode)) {
    a |= attr::System;  // pipes, sockets, devices, dangling links
  } else {
    a |= attr::Archive;
  }
  if (!(st.st_mode & S_IWUSR)) a |= attr::ReadOnly;
  if (!hostName.empty() && hostName[0] == '.') a |= attr::Hidden;
  return a;
}

Result<NameTable> ReadNames(int fd) {
  // getdents64 straight into one buffer: no DIR stream, no second
  // descriptor.
  alignas(8) static thread_local char buffer[64 * 1024];
  // The names are gathered end to end first, and the table is then made
  // once at its full size: no table of names grows, is copied on the way
  // and keeps room it does not need.
  std::string gathered;
  std::vector<std::size_t> ends;
  std::vector<unsigned char> types;
  for (;;) {
    long got = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failure{FailureCodeForErrno(errno, true, ErrorContext::FileService)};
    }
    if (got == 0) break;
    for (long at = 0; at < got;) {
      const auto* e = reinterpret_cast<const dirent64*>(buffer + at);
      at += e->d_reclen;
      const char* n = e->d_name;
      if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
      gathered.append(n);
      ends.push_back(gathered.size());
      types.push_back(e->d_type);
    }
  }
  NameTable table;
  table.Reserve(ends.size());
  std::size_t from = 0;
  for (std::size_t k = 0; k < ends.size(); ++k) {
    table.Append(gathered.substr(from, ends[k] - from), types[k]);
    from = ends[k];
  }
  return table;
}

Result<HostListing> HostListing::Open(const HostPath& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure{FailureCodeForErrno(errno, true, ErrorContext::FileService)};
  Result<NameTable> names = ReadNames(fd);
  if (!names) {
    close(fd);
    return Failure{names.code()};
  }
  return HostListing(std::make_shared<const NameTable>(std::move(*names)), dir, fd);
}

HostListing::HostListing(std::shared_ptr<const NameTable> table, std::string dir, int fd,
                         std::optional<DirIdentity> identity)
    : table_(std::move(table)), dir_(std::move(dir)), fd_(fd), identity_(identity) {}

HostListing::HostListing(HostListing&& other) noexcept
    : table_(std::move(other.table_)),
      dir_(std::move(other.dir_)),
      fd_(other.fd_),
      identity_(other.identity_),
      looked_(std::move(other.looked_)),
      known_(other.known_) {
  other.fd_ = -1;
}

HostListing& HostListing::operator=(HostListing&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    table_ = std::move(other.table_);
    dir_ = std::move(other.dir_);
    fd_ = other.fd_;
    identity_ = other.identity_;
    looked_ = std::move(other.looked_);
    known_ = other.known_;
    other.fd_ = -1;
  }
  return *this;
}

HostListing::~HostListing() {
  if (fd_ >= 0) close(fd_);
}

void HostListing::OpenForEntries() {
  if (fd_ < 0) fd_ = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::optional<DirectoryTimes> HostListing::Times() const {
  if (fd_ < 0) return std::nullopt;
  DirectoryTimes times = known_;
  struct stat st {};
  if (!times.self && fstat(fd_, &st) == 0) times.self = st.st_mtime;
  if (!times.parent && fstatat(fd_, "..", &st, 0) == 0) times.parent = st.st_mtime;
  return times;
}

HostListing::Facts HostListing::Look(std::size_t i) const {
  const std::string& name = table_->HostName(i);
  // Relative to the open directory, else by the full path.
  std::string full;
  int at = fd_;
  const char* path = name.c_str();
  if (at < 0) {
    full.reserve(dir_.size() + 1 + name.size());
    full = dir_;
    if (!full.empty() && full.back() != '/') full += '/';
    full += name;
    at = AT_FDCWD;
    path = full.c_str();
  }
  Facts facts;
  struct stat st {};
  if (fstatat(at, path, &st, AT_SYMLINK_NOFOLLOW) != 0) return facts;
  facts.found = true;
  facts.identity = FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  if (S_ISLNK(st.st_mode)) {
    facts.symlink = true;
    struct stat target {};
    if (fstatat(at, path, &target, 0) == 0) st = target;
  }
  facts.mode = st.st_mode;
  facts.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  DosEntry when;
  SetDosTime(when, st.st_mtim.tv_sec);
  facts.year = static_cast<std::uint16_t>(when.year);
  facts.month = static_cast<std::uint8_t>(when.month);
  facts.day = static_cast<std::uint8_t>(when.day);
  facts.hour = static_cast<std::uint8_t>(when.hour);
  facts.minute = static_cast<std::uint8_t>(when.minute);
  facts.second = static_cast<std::uint8_t>(when.second);
  return facts;
}

void HostListing::Describe(std::size_t i, const Facts& facts, DosEntry& e, bool named) const {
  e.name = named ? table_->Alias(i) : UpperAscii(table_->HostName(i));
  e.hostName = table_->HostName(i);
  e.identity = facts.identity;
  e.symlink = facts.symlink;
  struct stat st {};
  st.st_mode = facts.mode;
  e.attributes = AttributesOf(e.hostName, st, nullptr);
  e.size = facts.size;
  e.year = facts.year, e.month = facts.month, e.day = facts.day;
  e.hour = facts.hour, e.minute = facts.minute, e.second = facts.second;
}

std::optional<DosEntry> HostListing::Entry(std::size_t i, bool named) const {
  const Facts facts = Look(i);
  if (!facts.found) return std::nullopt;
  DosEntry e;
  Describe(i, facts, e, named);
  return e;
}

std::vector<HostListing::Facts> HostListing::LookEvery() const {
  std::vector<Facts> facts(Size());
  for (std::size_t i = 0; i < facts.size(); ++i) facts[i] = Look(i);
  return facts;
}

std::vector<HostListing::Facts> HostListing::LookAll(std::span<const std::size_t> which, bool many) const {
  if (looked_ && looked_->size() == Size()) {
    std::vector<Facts> facts;
    facts.reserve(which.size());
    for (std::size_t i : which) facts.push_back((*looked_)[i]);
    return facts;
  }
  constexpr std::size_t kMaxThreads = 8;
  constexpr std::size_t kBlock = 256;
  // More than a few entries are named from the aliases of the whole
  // directory, made here meanwhile; a few are named one by one (a name
  // that keeps its own needs no aliases of the others).
  constexpr std::size_t kAliasedFrom = 8;
  std::vector<Facts> facts(which.size());
  const std::size_t threads =
      !many ? 1 : std::min<std::size_t>(kMaxThreads, std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<std::size_t> nextBlock{0};
  auto work = [&] {
    for (;;) {
      const std::size_t start = nextBlock.fetch_add(1, std::memory_order_relaxed) * kBlock;
      if (start >= which.size()) return;
      const std::size_t end = std::min(which.size(), start + kBlock);
      for (std::size_t k = start; k < end; ++k) facts[k] = Look(which[k]);
    }
  };
  std::vector<std::thread> helpers;
  if (threads > 1) {
    helpers.reserve(threads - 1);
    try {
      for (std::size_t t = 1; t < threads; ++t) helpers.push_back(StartHelperThread(work));
    } catch (const std::system_error&) {
      // No thread to be had: the blocks left over are looked at here.
    }
  }
  // The helpers read only the host names, which the aliases leave alone.
  if (which.size() >= kAliasedFrom) table_->MakeAliases();
  work();
  for (std::thread& h : helpers) h.join();
  return facts;
}

std::vector<DosEntry> HostListing::Entries(const std::vector<std::size_t>& which) const {
  std::vector<DosEntry> entries;
  entries.reserve(which.size());
  EachEntry(which, [&](const DosEntry& e) { entries.push_back(e); });
  entries.shrink_to_fit();
  return entries;
}

void HostListing::EachEntry(const std::vector<std::size_t>& which,
                            const std::function<void(const DosEntry&)>& take) const {
  // Below a few thousand entries a thread costs more than it saves; above,
  // the stats (nearly all of a listing's time) share out over a few
  // threads, each taking the next block of entries in turn.
  constexpr std::size_t kParallelFrom = 4096;
  // The entries are looked at part by part, and each part handed on before
  // the next is looked at: a large directory's facts are never all held
  // beside what the taker makes of them. The first part is half of them,
  // so that the aliases, made meanwhile, take no time of their own; its
  // facts go while what the taker made of them is still small.
  constexpr std::size_t kPart = 16384;
  const bool many = which.size() >= kParallelFrom;
  const std::span<const std::size_t> all(which);
  DosEntry e;
  for (std::size_t from = 0, size = std::max(kPart, all.size() / 2); from < all.size();
       from += size, size = kPart) {
    const std::span<const std::size_t> part = all.subspan(from, std::min(size, all.size() - from));
    const std::vector<Facts> facts = LookAll(part, many);
    // The vanished ones are left out; the others keep their order.
    for (std::size_t k = 0; k < part.size(); ++k) {
      if (!facts[k].found) continue;
      Describe(part[k], facts[k], e);
      take(e);
    }
  }
}

}  // namespace tolv::platform
