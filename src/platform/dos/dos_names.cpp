#include "platform/dos/dos_names.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tolv::platform {

bool IsDosNameChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '(': case ')':
    case '-': case '@': case '^': case '_': case '{': case '}': case '~':
      return true;
    default:
      return false;
  }
}

static bool AllNameChars(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return IsDosNameChar(static_cast<unsigned char>(c)); });
}

bool IsValid83(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > 8 || !AllNameChars(base)) return false;
  if (dot == std::string_view::npos) return true;
  std::string_view ext = name.substr(dot + 1);
  return !ext.empty() && ext.size() <= 3 && AllNameChars(ext);
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

namespace {

// Stem (up to 6) and extension (up to 3) of the alias of a host name.
struct AliasKey {
  std::string stem;
  std::string ext;
};

AliasKey KeyOf(std::string_view host) {
  std::size_t first = host.find_first_not_of('.');
  std::string_view body = first == std::string_view::npos ? std::string_view{} : host.substr(first);
  std::size_t dot = body.rfind('.');
  std::string_view base = body.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : body.substr(dot + 1);
  AliasKey key;
  for (char c : base) {
    if (key.stem.size() == 6) break;
    if (IsDosNameChar(static_cast<unsigned char>(c))) key.stem += c;
  }
  for (char c : ext) {
    if (key.ext.size() == 3) break;
    if (IsDosNameChar(static_cast<unsigned char>(c))) key.ext += c;
  }
  key.stem = UpperAscii(key.stem);
  key.ext = UpperAscii(key.ext);
  return key;
}

std::string MakeAlias(const AliasKey& key, unsigned n) {
  const std::string number = std::to_string(n);
  const std::size_t tail = number.size() + 1;
  const std::size_t room = tail >= 8 ? 0 : 8 - tail;
  std::string alias(key.stem, 0, std::min(room, key.stem.size()));
  alias.push_back('~');
  alias.append(number);
  if (!key.ext.empty()) {
    alias.push_back('.');
    alias.append(key.ext);
  }
  return alias;
}

}  // namespace

std::vector<std::string> AssignAliases(const std::vector<std::string>& hostNames) {
  const std::size_t n = hostNames.size();
  std::vector<std::string> aliases(n);
  // Only valid 8.3 names can keep their name, and upper-casing keeps a name
  // valid or invalid, so only they need counting.
  std::vector<char> valid(n);
  std::unordered_map<std::string, int> shared;  // upper-cased valid name -> entries with it
  shared.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    valid[i] = IsValid83(hostNames[i]);
    if (valid[i]) {
      aliases[i] = UpperAscii(hostNames[i]);
      ++shared[aliases[i]];
    }
  }
  std::unordered_set<std::string> taken;
  taken.reserve(n);
  std::vector<std::size_t> pending;
  for (std::size_t i = 0; i < n; ++i) {
    if (valid[i] && shared[aliases[i]] == 1) {
      taken.insert(aliases[i]);
    } else {
      pending.push_back(i);
    }
  }
  if (pending.empty()) return aliases;

  // Group the others by stem and extension; groups in key order, members in
  // byte order of their host names, so the result does not depend on the
  // order in which the host lists the directory.
  std::unordered_map<std::string, std::vector<std::size_t>> groups;
  std::unordered_map<std::string, AliasKey> keys;
  for (std::size_t i : pending) {
    AliasKey key = KeyOf(hostNames[i]);
    std::string joined = key.stem + '.' + key.ext;
    auto [it, fresh] = groups.try_emplace(joined);
    if (fresh) keys.emplace(joined, std::move(key));
    it->second.push_back(i);
  }
  std::vector<const std::string*> order;
  order.reserve(groups.size());
  for (const auto& g : groups) order.push_back(&g.first);
  std::sort(order.begin(), order.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
  for (const std::string* joined : order) {
    std::vector<std::size_t>& members = groups[*joined];
    const AliasKey& key = keys[*joined];
    std::sort(members.begin(), members.end(),
              [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });
    unsigned next = 1;
    for (std::size_t i : members) {
      std::string alias;
      do alias = MakeAlias(key, next++);
      while (taken.count(alias));
      taken.insert(alias);
      aliases[i] = std::move(alias);
    }
  }
  return aliases;
}

Fcb ToFcb(std::string_view name) {
  Fcb f;
  f.fill(' ');
  auto fill = [&](std::string_view part, std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < part.size() && i < width; ++i) {
      char c = part[i];
      if (c == '*') {
        for (std::size_t j = i; j < width; ++j) f[at + j] = '?';
        return;
      }
      f[at + i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
  };
  std::size_t dot = name.find('.');
  fill(name.substr(0, dot), 0, 8);
  if (dot != std::string_view::npos) {
    std::string_view ext = name.substr(dot + 1);
    fill(ext.substr(0, ext.find('.')), 8, 3);
  }
  return f;
}

bool MatchPattern(std::string_view pattern, std::string_view dosName) {
  if (pattern.empty() || dosName.empty()) return false;
  Fcb p = ToFcb(pattern);
  Fcb n = ToFcb(dosName);
  for (std::size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

bool MatchesEverything(std::string_view pattern) {
  if (pattern.empty()) return false;
  Fcb p = ToFcb(pattern);
  return std::all_of(p.begin(), p.end(), [](char c) { return c == '?'; });
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

std::optional<std::string> NormaliseDosName(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || !AllNameChars(base) || !AllNameChars(ext)) return std::nullopt;
  std::string out(base.substr(0, 8));
  if (!ext.empty()) {
    out += '.';
    out += ext.substr(0, 3);
  }
  return out;
}

}  // namespace tolv::platform
