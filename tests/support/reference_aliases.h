/*
 * Turns a list of host names into DOS aliases, returned in the order of the input. Valid 8.3 names
 * whose uppercase form occurs once keep that form and reserve it first. The rest are grouped by
 * shortened stem and extension, then numbered against one set of taken aliases, so what an earlier
 * group receives can push a later group to higher numbers.
 */
#pragma once
// The plain way of giving aliases, kept for tests only: every name of a
// group tries N = 1, 2, ... until an alias is free. It is slow where many
// stems share their first characters, but simple enough to be plainly
// right; the program's own assignment must give exactly what it gives.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/dos/dos_names.h"

namespace tolv::test {

inline std::vector<std::string> ReferenceAliases(const std::vector<std::string>& hostNames) {
  using platform::IsDosNameChar;
  using platform::IsValid83;
  using platform::UpperAscii;
  struct Key {
    std::string stem, ext;
  };
  // Leading dots are dropped before the last dot is sought, so ".profile" has no extension and
  // gives the stem PROFIL.
  auto keyOf = [](std::string_view host) {
    std::size_t first = host.find_first_not_of('.');
    std::string_view body = first == std::string_view::npos ? std::string_view{} : host.substr(first);
    std::size_t dot = body.rfind('.');
    std::string_view base = body.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : body.substr(dot + 1);
    Key key;
    for (char c : base)
      if (key.stem.size() < 6 && IsDosNameChar(static_cast<unsigned char>(c))) key.stem += c;
    for (char c : ext)
      if (key.ext.size() < 3 && IsDosNameChar(static_cast<unsigned char>(c))) key.ext += c;
    key.stem = UpperAscii(key.stem);
    key.ext = UpperAscii(key.ext);
    return key;
  };
  // The stem gives way to the number to keep the base within 8 characters: ABCDEF with 1 gives
  // ABCDEF~1, with 10 ABCDE~10.
  auto makeAlias = [](const Key& key, unsigned n) {
    const std::string number = std::to_string(n);
    const std::size_t tail = number.size() + 1;
    const std::size_t room = tail >= 8 ? 0 : 8 - tail;
    std::string alias(key.stem, 0, std::min(room, key.stem.size()));
    alias += '~' + number;
    if (!key.ext.empty()) alias += '.' + key.ext;
    return alias;
  };

  const std::size_t n = hostNames.size();
  std::vector<std::string> aliases(n);
  std::unordered_map<std::string, int> shared;
  // Counting must finish before the next loop: when two names share an uppercase form, neither
  // keeps it and both are numbered.
  for (std::size_t i = 0; i < n; ++i)
    if (IsValid83(hostNames[i])) ++shared[aliases[i] = UpperAscii(hostNames[i])];
  std::unordered_set<std::string> taken;
  std::unordered_map<std::string, std::vector<std::size_t>> groups;
  std::unordered_map<std::string, Key> keys;
  for (std::size_t i = 0; i < n; ++i) {
    if (IsValid83(hostNames[i]) && shared[aliases[i]] == 1) {
      taken.insert(aliases[i]);
      continue;
    }
    Key key = keyOf(hostNames[i]);
    std::string joined = key.stem + '.' + key.ext;
    groups[joined].push_back(i);
    keys.emplace(joined, key);
  }
  std::vector<std::string> order;
  for (const auto& g : groups) order.push_back(g.first);
  // Hash map order is unspecified, and groups can compete: stems ABCDEF and ABCDE both reach
  // ABCDE~10 at 10.
  std::sort(order.begin(), order.end());
  for (const std::string& joined : order) {
    std::vector<std::size_t>& members = groups[joined];
    std::sort(members.begin(), members.end(),
              [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });
    // The count runs on across members; taken never shrinks, so lower numbers need no second try.
    unsigned next = 1;
    for (std::size_t i : members) {
      std::string alias;
      do alias = makeAlias(keys[joined], next++);
      while (taken.count(alias));
      taken.insert(alias);
      aliases[i] = alias;
    }
  }
  return aliases;
}

}  // namespace tolv::test
