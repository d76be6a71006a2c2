#pragma once
// One host directory seen as DOS: its names with their 8.3 aliases, and the
// DOS facts (attributes, size, date and time) of an entry.
#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dir_identity.h"
#include "platform/dos/host_dos.h"
#include "platform/dos/name_table.h"

namespace tolv::platform {

// Fills the date and time fields from a host time, in local time, clamped
// to what DOS can show: before 1980 gives 01-01-1980 00:00:00, after 2107
// gives 12-31-2107 23:58:00.
void SetDosTime(DosEntry& entry, std::time_t when);

// DOS attributes of a host entry: `own` from lstat, `target` from stat when
// the entry is a link whose target exists.
std::uint8_t AttributesOf(std::string_view hostName, const struct stat& own, const struct stat* target);

// Reads the names of the open directory `fd` ("." and ".." left out), in
// host order. 75 when it cannot be read.
Result<NameTable> ReadNames(int fd);

// The names of one host directory with their DOS names, and the DOS facts
// of its entries, which are always taken from the host at the moment they
// are asked for.
class HostListing {
 public:
  // What one look at an entry found: the host facts a DOS entry is made
  // of (the target's, for a link whose target exists).
  struct Facts {
    std::uint64_t size = 0;
    FileIdentity identity;  // of the entry itself, a link's own
    mode_t mode = 0;
    // The DOS date and time, clamped as SetDosTime does.
    std::uint16_t year = 1980;
    std::uint8_t month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool found = false;
    bool symlink = false;
  };

  // Reads the directory now, without the cache. 76 when the directory (or
  // a directory above it) does not exist or is not a directory, 75 when it
  // cannot be read.
  static Result<HostListing> Open(const HostPath& dir);
  // A view of `table` as the names of `dir`; `fd`, when not -1, is the open
  // directory, which the listing then owns. `identity`: the directory `dir`
  // led to when the names were found current for it.
  HostListing(std::shared_ptr<const NameTable> table, std::string dir, int fd,
              std::optional<DirIdentity> identity = std::nullopt);
  HostListing(HostListing&& other) noexcept;
  HostListing& operator=(HostListing&& other) noexcept;
  HostListing(const HostListing&) = delete;
  HostListing& operator=(const HostListing&) = delete;
  ~HostListing();

  const std::shared_ptr<const NameTable>& Names() const { return table_; }
  // The directory the path led to as the names were taken, when known.
  const std::optional<DirIdentity>& Identity() const { return identity_; }
  std::size_t Size() const { return table_->Size(); }
  const std::string& HostName(std::size_t i) const { return table_->HostName(i); }
  // The DOS name of an entry (the aliases are made over the whole
  // directory).
  std::string Alias(std::size_t i) const { return table_->Alias(i); }
  // What the host said the entry is without looking at it (DT_REG, DT_DIR,
  // DT_LNK...; DT_UNKNOWN when it did not say).
  unsigned char HostType(std::size_t i) const { return table_->HostType(i); }
  // The entry whose alias is the DOS name (as DOS reads it: cut to 8.3, any
  // case), else the entry of exactly that host name.
  std::optional<std::size_t> Lookup(std::string_view dosName) const { return table_->Lookup(dosName); }
  // The index of a host name.
  std::optional<std::size_t> IndexOfHostName(std::string_view hostName) const {
    return table_->IndexOfHostName(hostName);
  }
  // The alias a name would get in this directory (its own when present).
  std::string AliasFor(std::string_view hostName) const { return table_->AliasFor(hostName); }
  // The full entry, from the host now; empty when it vanished since the
  // names were read. Without `named`, its DOS name is its host name
  // upper-cased, and the aliases of the directory are not made for it.
  std::optional<DosEntry> Entry(std::size_t i, bool named = true) const;
  // The entries `which` (indices, in the order wanted), each looked at
  // once; those that vanished are left out, the others keep their order.
  // A large directory is looked at on a few threads at once.
  std::vector<DosEntry> Entries(const std::vector<std::size_t>& which) const;
  // The same entries handed to `take` one at a time, in the same order:
  // only the facts of each (a small part of an entry) are held at once.
  void EachEntry(const std::vector<std::size_t>& which,
                 const std::function<void(const DosEntry&)>& take) const;
  // Opens the directory, when it is not open, so that the entries of a
  // whole listing are each looked at relative to it.
  void OpenForEntries();
  // The times of the open directory and of its parent; nothing where the
  // directory is not open.
  std::optional<DirectoryTimes> Times() const;
  // Looks at every entry now, one after the other.
  std::vector<Facts> LookEvery() const;
  // Takes `facts` (by index) as the looks at this listing's entries, made
  // a moment ago when its names were read, instead of looking again.
  void UseLooks(std::shared_ptr<const std::vector<Facts>> facts) { looked_ = std::move(facts); }
  // Takes the directory's own time of change, and its parent's when given,
  // as found a moment ago through the open directory, for Times.
  void UseTimes(std::time_t self, std::optional<std::time_t> parent) {
    known_.self = self;
    if (parent) known_.parent = parent;
  }

 private:
  std::shared_ptr<const NameTable> table_;
  std::string dir_;  // the path it was asked for
  int fd_ = -1;
  std::optional<DirIdentity> identity_;
  std::shared_ptr<const std::vector<Facts>> looked_;
  DirectoryTimes known_;  // what UseTimes gave

  // Only stats and the time's conversion: safe on several threads at once.
  Facts Look(std::size_t i) const;
  // The DOS entry of what Look found, named by its alias (or, without
  // `named`, by its host name upper-cased).
  void Describe(std::size_t i, const Facts& facts, DosEntry& e, bool named = true) const;
  // The facts of the entries `which`, looked at on a few threads when
  // `many` (a large directory), while this thread makes the aliases.
  std::vector<Facts> LookAll(std::span<const std::size_t> which, bool many) const;
};

}  // namespace tolv::platform
