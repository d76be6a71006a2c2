// Sorting list lines with Shell's method, the gap halved on every pass.
//
// One pass with gap g is an insertion sort of every chain s, s+g, s+2g, ...
// in which an element moves past every element whose key is greater than or
// equal to its own. Since each chain is kept in ascending order while it is
// built, the element lands just after the last smaller key: after the pass a
// chain is ordered by key, and elements of equal key stand in the reverse of
// their order before the pass. That order is a strict total order, so each
// chain is sorted here by (key ascending, position descending), which gives
// exactly the lines that the step-by-step insertion gives, in O(m log m) per
// chain even when many keys are equal (files unpacked in the same minute).
#include "model/sort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/text_routines.h"

namespace tolv {

namespace {

constexpr std::size_t kKeyLength = 12;

// The name field, positions 1-12, blank-padded.
std::array<char, kKeyLength> NameField(std::string_view line) {
  std::array<char, kKeyLength> field;
  field.fill(' ');
  std::memcpy(field.data(), line.data(), std::min(line.size(), kKeyLength));
  return field;
}

std::array<char, kKeyLength> ExtensionField(std::string_view line) {
  std::array<char, kKeyLength> name = NameField(line);
  std::array<char, kKeyLength> key;
  key.fill(' ');
  const char* dot = static_cast<const char*>(std::memchr(name.data(), '.', kKeyLength));
  if (dot == nullptr) {
    std::memcpy(key.data() + 3, name.data(), 9);
    return key;
  }
  std::size_t dotAt = static_cast<std::size_t>(dot - name.data());
  std::size_t extLength = std::min<std::size_t>(3, kKeyLength - dotAt - 1);
  std::memcpy(key.data(), name.data() + dotAt + 1, extLength);
  std::memcpy(key.data() + 3, name.data(), std::min<std::size_t>(dotAt, 9));
  return key;
}

// A 12-byte key packed so that integer comparison is byte comparison.
struct PackedKey {
  std::uint64_t high = 0;
  std::uint32_t low = 0;
  friend bool operator<(const PackedKey& a, const PackedKey& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  }
};

PackedKey Pack(const std::array<char, kKeyLength>& bytes) {
  PackedKey k;
  for (std::size_t i = 0; i < 8; ++i) k.high = (k.high << 8) | static_cast<unsigned char>(bytes[i]);
  for (std::size_t i = 8; i < 12; ++i) k.low = (k.low << 8) | static_cast<unsigned char>(bytes[i]);
  return k;
}

// Shell's method over lines[lo..hi] with their keys[lo..hi] (any type with
// operator<); the keys move with their lines.
template <class Lines, class Key>
void ShellPasses(Lines& lines, std::vector<Key>& keys, int lo, int hi) {
  struct Item {
    Key key;
    int position;
  };
  std::vector<Item> chain;
  std::vector<typename Lines::value_type> movedLines;
  for (int gap = (hi - lo + 1) / 2; gap >= 1; gap /= 2) {
    for (int start = lo; start < lo + gap; ++start) {
      chain.clear();
      for (int i = start; i <= hi; i += gap) chain.push_back({keys[static_cast<std::size_t>(i)], i});
      if (chain.size() < 2) continue;
      // Insertion moves an element before every greater-or-equal key: key
      // ascending, earlier positions after later ones among equal keys.
      bool ordered = true;
      for (std::size_t k = 1; k < chain.size() && ordered; ++k) ordered = chain[k - 1].key < chain[k].key;
      if (ordered) continue;
      std::sort(chain.begin(), chain.end(), [](const Item& a, const Item& b) {
        if (a.key < b.key) return true;
        if (b.key < a.key) return false;
        return a.position > b.position;
      });
      movedLines.clear();
      for (const Item& item : chain)
        movedLines.push_back(std::move(lines[static_cast<std::size_t>(item.position)]));
      std::size_t k = 0;
      for (int i = start; i <= hi; i += gap, ++k) {
        lines[static_cast<std::size_t>(i)] = std::move(movedLines[k]);
        keys[static_cast<std::size_t>(i)] = chain[k].key;
      }
    }
  }
}

// Clamps a range to the array; false when it holds fewer than two lines.
bool ClampRange(std::size_t size, int& lo, int& hi) {
  if (lo < 0) lo = 0;
  if (hi >= static_cast<int>(size)) hi = static_cast<int>(size) - 1;
  return hi - lo >= 1;
}

}  // namespace

std::string NameKey(std::string_view line) {
  auto field = NameField(line);
  return std::string(field.data(), field.size());
}

std::string ExtensionKey(std::string_view line) {
  auto field = ExtensionField(line);
  return std::string(field.data(), field.size());
}

std::int32_t DateKey(std::string_view line) {
  auto column = [&line](std::size_t from, std::size_t count) {
    // Positions from 1, blank-padded past the end of the line.
    std::string part(count, ' ');
    for (std::size_t k = 0; k < count; ++k) {
      std::size_t at = from - 1 + k;
      if (at < line.size()) part[k] = line[at];
    }
    return part;
  };
  std::int32_t pm = column(37, 1) == "p" ? 43200 : 0;
  std::string t = column(32, 5) + ":00";
  if (t.compare(0, 2, "12") == 0) {
    if (pm != 0)
      pm = 0;  // 12:xx p is noon
    else
      t.replace(0, 2, "00");  // 12:xx a is just after midnight
  }
  std::int32_t minute = (TimeValue(t) + pm) / 60;
  return DayNumber(column(23, 8)) * 1440 + minute;
}

namespace {

// The part of a line the keys are made from: every key field lies in the
// first 37 characters.
std::string_view KeyText(const std::string& line) { return line; }
std::string_view KeyText(const EntryLine& line) { return line.Head(); }

template <class Lines>
void SortLinesByName(Lines& list, int keySelector, int lo, int hi) {
  if (!ClampRange(list.size(), lo, hi)) return;
  // The keys are a function of the lines alone, so they are made once and
  // moved with their lines instead of being derived at every comparison.
  std::vector<PackedKey> keys(list.size());
  for (int i = lo; i <= hi; ++i) {
    const std::string_view line = KeyText(list[static_cast<std::size_t>(i)]);
    keys[static_cast<std::size_t>(i)] = Pack(keySelector == 0 ? NameField(line) : ExtensionField(line));
  }
  ShellPasses(list, keys, lo, hi);
}

template <class Lines>
void SortLinesByKey(Lines& list, std::vector<std::int32_t>& keys, int lo, int hi) {
  if (keys.size() < list.size()) keys.resize(list.size(), 0);
  if (!ClampRange(list.size(), lo, hi)) return;
  ShellPasses(list, keys, lo, hi);
  // Newest first: the lines (not the keys) are reversed.
  std::reverse(list.begin() + lo, list.begin() + hi + 1);
}

}  // namespace

void SortByName(std::vector<std::string>& list, int keySelector, int lo, int hi) {
  SortLinesByName(list, keySelector, lo, hi);
}

void SortByKey(std::vector<std::string>& list, std::vector<std::int32_t>& keys, int lo, int hi) {
  SortLinesByKey(list, keys, lo, hi);
}

void SortEntries(EntryList& list, EntryCount dirCount, EntryCount fileCount, SortKey request) {
  const int lo = dirCount + 1;
  const int hi = dirCount + fileCount;
  switch (request) {
    case SortKey::Name: SortLinesByName(list, 0, lo, hi); break;
    case SortKey::Extension: SortLinesByName(list, 1, lo, hi); break;
    case SortKey::Date: {
      int first = lo, last = hi;
      if (!ClampRange(list.size(), first, last)) return;
      // The date keys are computed once per line before sorting.
      std::vector<std::int32_t> keys(list.size(), 0);
      for (int i = first; i <= last; ++i)
        keys[static_cast<std::size_t>(i)] = DateKey(list[static_cast<std::size_t>(i)].Head());
      SortLinesByKey(list, keys, first, last);
      break;
    }
    case SortKey::None: break;
  }
}

}  // namespace tolv
