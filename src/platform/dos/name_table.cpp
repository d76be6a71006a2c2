#include "platform/dos/name_table.h"

#include "platform/dos/dos_names.h"

namespace tolv::platform {

void NameTable::Append(std::string name, unsigned char type) {
  names_.push_back(std::move(name));
  types_.push_back(type);
  ++readSize_;
  if (indexed_) IndexAdd(names_.size() - 1);
  DropAliases();
}

void NameTable::Reserve(std::size_t names) {
  names_.reserve(names);
  types_.reserve(names);
}

void NameTable::Add(std::string_view name, unsigned char type) {
  Index();  // a table that changes keeps its index current
  // The name is found and, when new, given its index in one step.
  auto [at, added] = byName_.try_emplace(std::string(name), names_.size());
  if (!added) {
    types_[at->second] = type;
    return;
  }
  names_.emplace_back(name);
  types_.push_back(type);
  KeptAdd(names_.size() - 1);
  DropAliases();
}

void NameTable::Remove(std::string_view name) {
  Index();
  auto found = byName_.find(std::string(name));
  if (found == byName_.end()) return;
  const std::size_t i = found->second, last = names_.size() - 1;
  byName_.erase(found);
  KeptRemove(i);
  // Names added since the read all follow the read ones; the removal of a
  // read one loses the host's order for good.
  if (i < readSize_) removedRead_ = true;
  if (i != last) {
    // The last name takes the hole.
    names_[i] = std::move(names_[last]);
    types_[i] = types_[last];
    IndexMove(last, i);
  }
  names_.pop_back();
  types_.pop_back();
  DropAliases();
}

void NameTable::Index() const {
  if (indexed_) return;
  byName_.reserve(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) IndexAdd(i);
  indexed_ = true;
}

void NameTable::IndexAdd(std::size_t i) const {
  byName_[names_[i]] = i;
  KeptAdd(i);
}

void NameTable::KeptAdd(std::size_t i) const {
  if (!IsValid83(names_[i])) return;
  Kept& k = kept_[UpperAscii(names_[i])];
  if (k.count++ == 0) k.index = i;
}

void NameTable::KeptRemove(std::size_t i) const {
  if (!IsValid83(names_[i])) return;
  const std::string upper = UpperAscii(names_[i]);
  auto it = kept_.find(upper);
  if (it == kept_.end()) return;
  if (--it->second.count == 0) {
    kept_.erase(it);
    return;
  }
  if (it->second.index != i) return;
  // Another name shares the form: find one that stays.
  for (std::size_t j = 0; j < names_.size(); ++j) {
    if (j != i && IsValid83(names_[j]) && UpperAscii(names_[j]) == upper) {
      it->second.index = j;
      break;
    }
  }
}

void NameTable::IndexMove(std::size_t from, std::size_t to) const {
  byName_[names_[to]] = to;
  if (!IsValid83(names_[to])) return;
  auto it = kept_.find(UpperAscii(names_[to]));
  if (it != kept_.end() && it->second.index == from) it->second.index = to;
}

int NameTable::SharedCount(const std::string& upper, std::size_t& first) const {
  if (!Scanning()) {
    Index();
    auto it = kept_.find(upper);
    if (it == kept_.end()) return 0;
    first = it->second.index;
    return it->second.count;
  }
  // The names are compared first and checked last: most differ in their
  // first characters, and one with `upper`'s form is valid when `upper` is.
  if (!IsValid83(upper)) return 0;
  int count = 0;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const std::string& n = names_[i];
    if (n.size() != upper.size()) continue;
    bool same = true;
    for (std::size_t k = 0; same && k < n.size(); ++k) {
      const char c = n[k] >= 'a' && n[k] <= 'z' ? static_cast<char>(n[k] - 'a' + 'A') : n[k];
      same = c == upper[k];
    }
    if (same && count++ == 0) first = i;
  }
  return count;
}

std::optional<std::size_t> NameTable::KeptName(const std::string& upper) const {
  std::size_t first = 0;
  if (SharedCount(upper, first) != 1) return std::nullopt;
  return first;
}

void NameTable::MakeAliases() const {
  if (aliased_) return;
  std::vector<std::string> made = AssignAliases(names_);
  aliased_ = true;
  for (const std::string& m : made) {
    if (m.size() > sizeof(ShortName::text)) {
      longAliases_ = std::move(made);
      return;
    }
  }
  aliases_.resize(made.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    ShortName& a = aliases_[i];
    a.size = static_cast<std::uint8_t>(made[i].copy(a.text, sizeof a.text));
  }
}

void NameTable::DropAliases() {
  if (!aliased_ && !aliasIndexed_) return;
  aliased_ = aliasIndexed_ = false;
  aliases_.clear();
  longAliases_.clear();
  byAlias_.clear();
}

std::string NameTable::Alias(std::size_t i) const {
  if (aliased_) return AliasText(i);
  // A kept name is told from the index, or from a pass over the names while
  // the table is not indexed yet, without the aliases of the others; a
  // table read to be listed makes every alias at once before it asks.
  if (IsValid83(names_[i]) && (indexed_ || scans_ < kScansBeforeIndex)) {
    std::string upper = UpperAscii(names_[i]);
    if (KeptName(upper)) return upper;
  }
  MakeAliases();
  return AliasText(i);
}

std::optional<std::size_t> NameTable::Lookup(std::string_view dosName) const {
  if (std::optional<std::string> norm = NormaliseDosName(dosName)) {
    std::string upper = UpperAscii(*norm);
    if (upper.find('~') == std::string::npos) {
      // Generated aliases all have a "~": only a kept name can be this one,
      // and that needs no aliases of the others.
      if (auto i = KeptName(upper)) return i;
    } else {
      MakeAliases();
      if (!aliasIndexed_) {
        byAlias_.reserve(AliasCount());
        for (std::size_t i = 0; i < AliasCount(); ++i) byAlias_.emplace(AliasText(i), i);
        aliasIndexed_ = true;
      }
      if (auto it = byAlias_.find(upper); it != byAlias_.end()) return it->second;
    }
  }
  // A host name given exactly (never a pattern) names its entry too.
  if (HasWildcards(dosName)) return std::nullopt;
  return IndexOfHostName(dosName);
}

std::optional<std::size_t> NameTable::IndexOfHostName(std::string_view hostName) const {
  if (Scanning()) {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == hostName) return i;
    return std::nullopt;
  }
  Index();
  auto it = byName_.find(std::string(hostName));
  if (it == byName_.end()) return std::nullopt;
  return it->second;
}

std::string NameTable::AliasFor(std::string_view hostName) const {
  if (auto present = IndexOfHostName(hostName)) return Alias(*present);
  if (IsValid83(hostName)) {
    std::string upper = UpperAscii(hostName);
    std::size_t first = 0;
    if (SharedCount(upper, first) == 0) return upper;  // no other name shares it
  }
  std::vector<std::string> names = names_;
  names.emplace_back(hostName);
  return AssignAliases(names).back();
}

bool NameTable::AddsAs(std::string_view hostName, std::string_view dosName) const {
  if (IndexOfHostName(hostName)) return false;
  if (IsValid83(hostName) && hostName.find('~') == std::string_view::npos) {
    // A valid name without a "~" is its own DOS name unless another shares
    // it, and no alias (each has a "~") can be it: the others keep theirs.
    const std::string upper = UpperAscii(hostName);
    std::size_t first = 0;
    return upper == dosName && SharedCount(upper, first) == 0;
  }
  std::vector<std::string> names = names_;
  names.emplace_back(hostName);
  const std::vector<std::string> after = AssignAliases(names);
  if (after.back() != dosName) return false;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (after[i] != Alias(i)) return false;
  }
  return true;
}

}  // namespace tolv::platform
