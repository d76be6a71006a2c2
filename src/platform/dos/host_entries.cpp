#include "platform/dos/host_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dos_names.h"

namespace tolv::platform {

void SetDosTime(DosEntry& entry, std::time_t when) {
  std::tm tm{};
  bool converted = localtime_r(&when, &tm) != nullptr;
  int year = converted ? tm.tm_year + 1900 : (when < 0 ? 1979 : 2108);
  if (year < 1980) {
    entry.year = 1980, entry.month = 1, entry.day = 1;
    entry.hour = entry.minute = entry.second = 0;
  } else if (year > 2107) {
    entry.year = 2107, entry.month = 12, entry.day = 31;
    entry.hour = 23, entry.minute = 58, entry.second = 0;
  } else {
    entry.year = year, entry.month = tm.tm_mon + 1, entry.day = tm.tm_mday;
    entry.hour = tm.tm_hour, entry.minute = tm.tm_min, entry.second = tm.tm_sec;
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

Result<HostListing> HostListing::Open(const HostPath& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure{FailureCodeForErrno(errno, true, ErrorContext::FileService)};
  int dupFd = dup(fd);
  DIR* d = dupFd >= 0 ? fdopendir(dupFd) : nullptr;
  if (!d) {
    int err = errno;
    if (dupFd >= 0) close(dupFd);
    close(fd);
    return Failure{FailureCodeForErrno(err, true, ErrorContext::FileService)};
  }
  HostListing listing;
  listing.fd_ = fd;
  errno = 0;
  while (dirent* e = readdir(d)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    listing.names_.emplace_back(n);
    listing.types_.push_back(e->d_type);
  }
  int err = errno;
  closedir(d);
  if (err != 0) return Failure{FailureCodeForErrno(err, true, ErrorContext::FileService)};
  return listing;
}

HostListing::HostListing(HostListing&& other) noexcept
    : fd_(other.fd_),
      names_(std::move(other.names_)),
      types_(std::move(other.types_)),
      aliased_(other.aliased_),
      aliases_(std::move(other.aliases_)),
      known_(std::move(other.known_)),
      counted_(other.counted_),
      keptCounts_(std::move(other.keptCounts_)) {
  other.fd_ = -1;
}

HostListing& HostListing::operator=(HostListing&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
    names_ = std::move(other.names_);
    types_ = std::move(other.types_);
    aliased_ = other.aliased_;
    aliases_ = std::move(other.aliases_);
    known_ = std::move(other.known_);
    counted_ = other.counted_;
    keptCounts_ = std::move(other.keptCounts_);
  }
  return *this;
}

HostListing::~HostListing() {
  if (fd_ >= 0) close(fd_);
}

namespace {

bool EqualsIgnoringCase(std::string_view host, std::string_view upper) {
  if (host.size() != upper.size()) return false;
  for (std::size_t i = 0; i < host.size(); ++i) {
    char c = host[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

}  // namespace

void HostListing::MakeAliases() const {
  if (aliased_) return;
  aliases_ = AssignAliases(names_);
  aliased_ = true;  // known_ stays: references handed out from it remain valid
}

const std::string& HostListing::Alias(std::size_t i) const {
  if (!aliased_) {
    if (auto it = known_.find(i); it != known_.end()) return it->second;
    if (IsValid83(names_[i])) {
      if (!counted_) {
        keptCounts_.reserve(names_.size());
        for (const auto& n : names_)
          if (IsValid83(n)) ++keptCounts_[UpperAscii(n)];
        counted_ = true;
      }
      std::string upper = UpperAscii(names_[i]);
      if (keptCounts_[upper] == 1) return known_.emplace(i, std::move(upper)).first->second;
    }
    MakeAliases();
  }
  return aliases_[i];
}

std::optional<std::size_t> HostListing::KeptName(std::string_view upper) const {
  std::optional<std::size_t> hit;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (!EqualsIgnoringCase(names_[i], upper)) continue;
    if (hit) return std::nullopt;  // shared: both get ~N aliases
    hit = i;
  }
  return hit;
}

std::optional<std::size_t> HostListing::Lookup(std::string_view dosName) const {
  if (std::optional<std::string> norm = NormaliseDosName(dosName)) {
    std::string upper = UpperAscii(*norm);
    if (!aliased_ && upper.find('~') == std::string::npos) {
      // Generated aliases all have a "~": only a kept name can be this one,
      // and that needs no aliases of the others.
      if (auto i = KeptName(upper)) {
        known_.emplace(*i, upper);
        return i;
      }
    } else {
      MakeAliases();
      for (std::size_t i = 0; i < aliases_.size(); ++i)
        if (aliases_[i] == upper) return i;
    }
  }
  // A host name given exactly (never a pattern) names its entry too.
  if (HasWildcards(dosName)) return std::nullopt;
  return IndexOfHostName(dosName);
}

std::optional<std::size_t> HostListing::IndexOfHostName(std::string_view hostName) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == hostName) return i;
  return std::nullopt;
}

std::optional<DosEntry> HostListing::Entry(std::size_t i) const {
  struct stat own {};
  if (fstatat(fd_, names_[i].c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  DosEntry e;
  e.name = Alias(i);
  e.hostName = names_[i];
  struct stat target {};
  bool haveTarget = false;
  if (S_ISLNK(own.st_mode)) {
    e.symlink = true;
    haveTarget = fstatat(fd_, names_[i].c_str(), &target, 0) == 0;
  }
  const struct stat& st = haveTarget ? target : own;
  e.attributes = AttributesOf(names_[i], own, haveTarget ? &target : nullptr);
  e.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  SetDosTime(e, st.st_mtim.tv_sec);
  return e;
}

std::string HostListing::AliasFor(std::string_view hostName) const {
  auto present = IndexOfHostName(hostName);
  if (!aliased_ && IsValid83(hostName)) {
    std::string upper = UpperAscii(hostName);
    auto same = std::count_if(names_.begin(), names_.end(),
                              [&](const std::string& n) { return EqualsIgnoringCase(n, upper); });
    if (same == (present ? 1 : 0)) return upper;  // no other name shares it
  }
  if (present) return Alias(*present);
  std::vector<std::string> names = names_;
  names.emplace_back(hostName);
  return AssignAliases(names).back();
}

}  // namespace tolv::platform
