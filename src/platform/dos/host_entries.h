#pragma once
// Reading one host directory: its names in host order with their 8.3
// aliases, and the DOS facts (attributes, size, date and time) of an entry.
#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

// Fills the date and time fields from a host time, in local time, clamped
// to what DOS can show: before 1980 gives 01-01-1980 00:00:00, after 2107
// gives 12-31-2107 23:58:00.
void SetDosTime(DosEntry& entry, std::time_t when);

// DOS attributes of a host entry: `own` from lstat, `target` from stat when
// the entry is a link whose target exists.
std::uint8_t AttributesOf(std::string_view hostName, const struct stat& own, const struct stat* target);

// The names of one open host directory ("." and ".." left out) and their
// aliases. Holds the directory open so that entries are stat'ed relative to
// it.
class HostListing {
 public:
  // 76 when the directory (or a directory above it) does not exist or is
  // not a directory, 75 when it cannot be read.
  static Result<HostListing> Open(const HostPath& dir);
  HostListing(HostListing&& other) noexcept;
  HostListing& operator=(HostListing&& other) noexcept;
  HostListing(const HostListing&) = delete;
  HostListing& operator=(const HostListing&) = delete;
  ~HostListing();

  std::size_t Size() const { return names_.size(); }
  const std::string& HostName(std::size_t i) const { return names_[i]; }
  // The DOS name of an entry; the aliases of the whole directory are made
  // the first time one is needed that Lookup did not settle by itself.
  const std::string& Alias(std::size_t i) const;
  // What the host said the entry is without looking at it (DT_REG, DT_DIR,
  // DT_LNK...; DT_UNKNOWN when it did not say).
  unsigned char HostType(std::size_t i) const { return types_[i]; }
  // The entry whose alias is the DOS name (as DOS reads it: cut to 8.3, any
  // case), else the entry of exactly that host name.
  std::optional<std::size_t> Lookup(std::string_view dosName) const;
  // The index of a host name.
  std::optional<std::size_t> IndexOfHostName(std::string_view hostName) const;
  // The full entry; empty when it vanished since the directory was read.
  std::optional<DosEntry> Entry(std::size_t i) const;
  // The alias a name would get in this directory (its own when present).
  std::string AliasFor(std::string_view hostName) const;

 private:
  HostListing() = default;
  int fd_ = -1;
  void MakeAliases() const;
  // The entry whose DOS name is the valid 8.3 name `upper` (no "~"): the
  // one host name equal to it but for case, when no other is.
  std::optional<std::size_t> KeptName(std::string_view upper) const;
  std::vector<std::string> names_;
  std::vector<unsigned char> types_;
  mutable bool aliased_ = false;
  mutable std::vector<std::string> aliases_;
  mutable std::unordered_map<std::size_t, std::string> known_;  // settled before aliased_
  // Upper-cased valid 8.3 names and how many entries have each: enough to
  // name every entry that keeps its own name.
  mutable bool counted_ = false;
  mutable std::unordered_map<std::string, int> keptCounts_;
};

}  // namespace tolv::platform
