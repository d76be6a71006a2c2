#pragma once
// What a listing found of each file beside its line: which file it is and
// its host name. Kept small, as a directory may list hundreds of thousands
// of files: the identity packed into 12 bytes, and the host name kept apart
// only where it is not the DOS name in upper or lower case.
#include <cstdint>
#include <string>
#include <string_view>

#include "util/host_entry.h"

namespace tolv {

// Host names kept one after the other, each ended by a NUL (which no host
// name holds); a name is found by where it starts.
class HostNameStore {
 public:
  std::uint32_t Add(std::string_view name);
  std::string_view At(std::uint32_t start) const;
  void Clear() {
    bytes_.clear();
    bytes_.shrink_to_fit();
  }

 private:
  std::string bytes_;
};

struct ListedFile {
  // How the host name is kept.
  static constexpr std::uint32_t kNotListed = 0xFFFFFFFF;  // not from a listing: only the DOS name is known
  static constexpr std::uint32_t kDosName = 0xFFFFFFFE;    // the DOS name itself
  static constexpr std::uint32_t kLowerDosName = 0xFFFFFFFD;  // the DOS name in lower case
  std::uint64_t inode = 0;
  std::uint64_t size = 0;               // bytes, as the listing found them
  std::uint32_t device = 0;             // the device number folded to 32 bits
  std::uint32_t hostName = kNotListed;  // else where it starts in the store

  bool Listed() const { return hostName != kNotListed; }
  // Whether the file of `identity` is this one.
  bool Is(const FileIdentity& identity) const;
};

// The listed file of a directory entry, its host name kept in `store` where
// it must be.
ListedFile ListFile(const DosEntry& entry, HostNameStore& store);
// Its host name, given the DOS name it was listed with (any case, blanks
// after it allowed); the DOS name, trimmed, for a file that was not listed.
std::string HostNameOf(const ListedFile& file, std::string_view dosName, const HostNameStore& store);
// Whether its DOS name is an alias: the host name is no valid 8.3 name, or
// one that another entry shares in another case.
bool HasAlias(const ListedFile& file, std::string_view dosName, const HostNameStore& store);

}  // namespace tolv
