#pragma once
// The names of one host directory and their DOS names: the host names in
// the order the host listed them, the 8.3 aliases of the whole directory
// (made when first needed), and lookups by DOS name and by host name. A
// table takes single names in and out as the directory changes, so that a
// directory need not be read again after every change made in it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tolv::platform {

class NameTable {
 public:
  // A name as the host listed it, with the type it gave (DT_REG, DT_DIR,
  // ..., DT_UNKNOWN); "." and ".." are left out by the reader.
  void Append(std::string name, unsigned char type);

  // Room for `names` names in all, before they are appended.
  void Reserve(std::size_t names);

  // A name that appeared since the table was read. A name already there
  // only takes the new type.
  void Add(std::string_view name, unsigned char type);
  // A name that went away since the table was read.
  void Remove(std::string_view name);
  // The names are the ones read, in the order the host gave them: none of
  // them was removed, and every name added since was removed again (as a
  // temporary file is).
  bool InHostOrder() const { return !removedRead_ && names_.size() == readSize_; }

  std::size_t Size() const { return names_.size(); }
  const std::string& HostName(std::size_t i) const { return names_[i]; }
  unsigned char HostType(std::size_t i) const { return types_[i]; }
  // The DOS name of an entry: its own name upper-cased when it keeps it,
  // else the alias made over the whole directory.
  std::string Alias(std::size_t i) const;
  // Makes the DOS names of every entry at once (Alias then only looks them
  // up). Touches none of the host names: other threads may read those
  // meanwhile.
  void MakeAliases() const;
  // The entry whose DOS name is `dosName` (as DOS reads it: cut to 8.3, any
  // case), else the entry of exactly that host name (never for a pattern).
  std::optional<std::size_t> Lookup(std::string_view dosName) const;
  std::optional<std::size_t> IndexOfHostName(std::string_view hostName) const;
  // The DOS name a host name has here, or would get if it were added.
  std::string AliasFor(std::string_view hostName) const;
  // Whether adding the absent `hostName` would give it the DOS name
  // `dosName` (upper case) and leave every entry here its own DOS name.
  bool AddsAs(std::string_view hostName, std::string_view dosName) const;

 private:
  std::vector<std::string> names_;
  std::vector<unsigned char> types_;
  std::size_t readSize_ = 0;  // names taken in by Append, at the front
  bool removedRead_ = false;  // one of them was removed

  // Made by the first lookup and then kept up to date by Add and Remove:
  // each host name's index, and the valid 8.3 names by their upper-cased
  // form (a name keeps its own only when no other shares it).
  struct Kept {
    std::size_t index = 0;  // one of the names with this form
    int count = 0;          // how many have it
  };
  mutable bool indexed_ = false;
  // The first lookups are answered by going through the names: a listing
  // asks for its log and little else, and a few passes over even a large
  // directory cost less time and memory than indexing it. A table asked
  // more often than that (a copy of many files) is indexed.
  static constexpr unsigned kScansBeforeIndex = 32;
  mutable unsigned scans_ = 0;
  bool Scanning() const { return !indexed_ && scans_ < kScansBeforeIndex && ++scans_; }
  // How many valid 8.3 names have the upper-cased form `upper`, and the
  // first of them.
  int SharedCount(const std::string& upper, std::size_t& first) const;
  mutable std::unordered_map<std::string, std::size_t> byName_;
  mutable std::unordered_map<std::string, Kept> kept_;
  void Index() const;
  void IndexAdd(std::size_t i) const;
  // The part of the index that counts the valid 8.3 names, for entry `i`
  // taken in or about to go.
  void KeptAdd(std::size_t i) const;
  void KeptRemove(std::size_t i) const;
  void IndexMove(std::size_t from, std::size_t to) const;
  // The one name whose upper-cased form is `upper`, when no other shares it.
  std::optional<std::size_t> KeptName(const std::string& upper) const;

  // The DOS names of every entry, made over the whole directory at once;
  // dropped by every change.
  mutable bool aliased_ = false;
  // A DOS name is at most 12 characters: each is kept in place, without a
  // string of its own. Only a number of more than seven digits (ten million
  // names sharing a stem) makes a longer one; then the aliases are kept as
  // strings instead.
  struct ShortName {
    char text[12];
    std::uint8_t size;
  };
  mutable std::vector<ShortName> aliases_;
  mutable std::vector<std::string> longAliases_;
  std::string AliasText(std::size_t i) const {
    if (!longAliases_.empty()) return longAliases_[i];
    return std::string(aliases_[i].text, aliases_[i].size);
  }
  std::size_t AliasCount() const { return longAliases_.empty() ? aliases_.size() : longAliases_.size(); }
  mutable bool aliasIndexed_ = false;
  mutable std::unordered_map<std::string, std::size_t> byAlias_;
  void DropAliases();
};

}  // namespace tolv::platform
