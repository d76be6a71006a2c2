#include "platform/dos/dos_names.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tolv::platform {

bool IsDosNameChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '-':
    case '@':
    case '^':
    case '_':
    case '{':
    case '}':
    case '~': return true;
    default: return false;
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

// How many characters of the stem fit before "~N" in an 8-character base.
std::size_t Room(unsigned n) {
  std::size_t tail = 2;  // "~" and the first digit
  for (unsigned rest = n / 10; rest != 0; rest /= 10) ++tail;
  return tail >= 8 ? 0 : 8 - tail;
}

std::string MakeAlias(std::string_view stem, std::string_view ext, unsigned n) {
  std::string alias(stem.substr(0, std::min(Room(n), stem.size())));
  alias.push_back('~');
  alias.append(std::to_string(n));
  if (!ext.empty()) {
    alias.push_back('.');
    alias.append(ext);
  }
  return alias;
}

// The numbers taken after one alias prefix: an alias is PREFIX~N[.EXT],
// and the prefix and extension (joined by ".", which neither holds) name
// the set its N belongs to. Each set answers "the first free number from
// N on" by following links past the taken ones, shortened as they are
// followed, so a run of taken numbers is crossed once, not once per name.
class TakenNumbers {
 public:
  void Take(const std::string& key, unsigned n) { next_[key][n] = n + 1; }

  unsigned FirstFree(const std::string& key, unsigned n) {
    auto set = next_.find(key);
    if (set == next_.end()) return n;
    auto& links = set->second;
    unsigned free = n;
    for (auto it = links.find(free); it != links.end(); it = links.find(free)) free = it->second;
    // Every taken number on the way now links straight to the free one.
    for (auto it = links.find(n); it != links.end() && it->second != free; it = links.find(n)) {
      n = it->second;
      it->second = free;
    }
    return free;
  }

 private:
  std::unordered_map<std::string, std::unordered_map<unsigned, unsigned>> next_;
};

std::string PrefixKey(std::string_view prefix, std::string_view ext) {
  std::string key(prefix);
  key.push_back('.');
  key.append(ext);
  return key;
}

// A kept name of the generated form PREFIX~N[.EXT] (N without a leading
// zero) takes N from its prefix's set.
void TakeKeptName(std::string_view upper, TakenNumbers& taken) {
  const std::size_t dot = upper.find('.');
  const std::string_view base = upper.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : upper.substr(dot + 1);
  const std::size_t tilde = base.rfind('~');
  if (tilde == std::string_view::npos || tilde + 1 == base.size() || base[tilde + 1] == '0') return;
  unsigned n = 0;
  for (char c : base.substr(tilde + 1)) {
    if (c < '0' || c > '9') return;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  taken.Take(PrefixKey(base.substr(0, tilde), ext), n);
}

// Which names may keep their own name: `valid[i]` whether name i is a valid
// 8.3 name, `first[i]` the first name with name i's upper-cased form, and
// `shared[j]` how many names have the form of first name j.
struct UpperForms {
  std::vector<char> valid;
  std::vector<std::uint32_t> first, shared;
};

// Only valid 8.3 names can keep their name, and upper-casing keeps a name
// valid or invalid, so only they need counting; their upper-cased forms go
// into `aliases`.
// An open-addressed table of the upper-cased forms (each slot the index
// of the first name with that form, plus one) counts them without a node
// per name; `first[i]` is the first name with name i's form.
UpperForms CountUpperForms(const std::vector<std::string>& hostNames, std::vector<std::string>& aliases) {
  const std::size_t n = hostNames.size();
  UpperForms forms;
  forms.valid.resize(n);
  std::size_t size = 16;
  while (size < 2 * n) size *= 2;
  std::vector<std::uint32_t> slots(size, 0);
  forms.first.resize(n);
  forms.shared.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    forms.valid[i] = IsValid83(hostNames[i]);
    if (!forms.valid[i]) continue;
    aliases[i] = UpperAscii(hostNames[i]);
    std::uint64_t h = 14695981039346656037ull;
    for (char c : aliases[i]) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    for (std::size_t at = static_cast<std::size_t>(h ^ (h >> 29)) & (size - 1);; at = (at + 1) & (size - 1)) {
      if (slots[at] == 0) {
        slots[at] = static_cast<std::uint32_t>(i + 1);
        forms.first[i] = static_cast<std::uint32_t>(i);
        break;
      }
      if (aliases[slots[at] - 1] == aliases[i]) {
        forms.first[i] = slots[at] - 1;
        break;
      }
    }
    ++forms.shared[forms.first[i]];
  }
  return forms;
}

// A name that needs a made alias.
struct Pending {
  std::string key;  // stem "." extension
  std::size_t index;
};

// Lets every valid 8.3 name that no other name shares in upper case keep
// it (its number, where it has the made form, is taken); the others are
// returned, to be given made aliases.
std::vector<Pending> KeepOwnNames(const std::vector<std::string>& hostNames,
                                  std::vector<std::string>& aliases, TakenNumbers& taken) {
  const UpperForms forms = CountUpperForms(hostNames, aliases);
  std::vector<Pending> pending;
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    if (forms.valid[i] && forms.shared[forms.first[i]] == 1) {
      TakeKeptName(aliases[i], taken);
    } else {
      AliasKey key = KeyOf(hostNames[i]);
      pending.push_back({PrefixKey(key.stem, key.ext), i});
    }
  }
  return pending;
}

// Takes the first free number from `next` on for `stem` and `ext`.
// Every number skipped on the way to the free one has the same prefix
// as the one started from; a free number whose prefix is shorter is
// looked at again in its own set.
unsigned TakeFreeNumber(TakenNumbers& taken, std::string_view stem, std::string_view ext, unsigned next) {
  for (;;) {
    const std::string key = PrefixKey(stem.substr(0, std::min(Room(next), stem.size())), ext);
    const unsigned free = taken.FirstFree(key, next);
    const bool samePrefix = std::min(Room(free), stem.size()) == std::min(Room(next), stem.size());
    next = free;
    if (samePrefix) {
      taken.Take(key, free);
      return free;
    }
  }
}

}  // namespace

std::vector<std::string> AssignAliases(const std::vector<std::string>& hostNames) {
  std::vector<std::string> aliases(hostNames.size());
  TakenNumbers taken;
  std::vector<Pending> pending = KeepOwnNames(hostNames, aliases, taken);
  if (pending.empty()) return aliases;

  // Groups of one stem and extension in key order, members in byte order
  // of their host names, so the result does not depend on the order in
  // which the host lists the directory. Within a group N counts on from 1,
  // skipping the numbers taken by kept names and earlier groups.
  std::sort(pending.begin(), pending.end(), [&](const Pending& a, const Pending& b) {
    if (a.key != b.key) return a.key < b.key;
    return hostNames[a.index] < hostNames[b.index];
  });
  const std::string* group = nullptr;
  unsigned next = 1;
  for (const Pending& p : pending) {
    if (!group || *group != p.key) {
      group = &p.key;
      next = 1;
    }
    const std::size_t dot = p.key.find('.');
    const std::string_view stem = std::string_view(p.key).substr(0, dot);
    const std::string_view ext = std::string_view(p.key).substr(dot + 1);
    next = TakeFreeNumber(taken, stem, ext, next);
    aliases[p.index] = MakeAlias(stem, ext, next++);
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

bool HasWildcards(std::string_view name) {
  // One pass over the name: cheaper than a search for each of the two.
  return std::any_of(name.begin(), name.end(), [](char c) { return c == '*' || c == '?'; });
}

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
