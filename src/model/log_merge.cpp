#include "model/log_merge.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>

#include "model/log_host_field.h"

namespace tolv {

namespace {

// Positions 1-38 of an entry line: its name and facts; the description
// starts after them.
constexpr std::size_t kFactsWidth = 38;

// What a line is known by: its host-name field, else its name field.
std::string KeyOf(std::string_view line) {
  if (const std::optional<std::string_view> field = LogHostField(line)) return "h" + std::string(*field);
  return "n" + std::string(line.substr(0, 12));
}

// The other writer's line `theirs` with the description of `mine`.
std::string WithDescription(std::string_view theirs, std::string_view mine) {
  std::string line(LogLineText(theirs).substr(0, kFactsWidth));
  line.resize(kFactsWidth, ' ');
  const std::string_view description = LogLineText(mine);
  if (description.size() > kFactsWidth) line += description.substr(kFactsWidth);
  if (const std::optional<std::string_view> field = LogHostField(theirs))
    AppendEscapedLogHostField(line, *field);
  return line;
}

}  // namespace

std::vector<std::string> MergeLogEdits(const std::vector<std::string>& loaded,
                                       const std::vector<std::string>& edited,
                                       const std::vector<std::string>& current) {
  // No other writer (or none left a trace): the edited lines as they are.
  if (current.empty() || current == loaded) return edited;
  std::vector<std::string> out = current;
  if (!edited.empty() && (loaded.empty() || edited[0] != loaded[0])) out[0] = edited[0];

  // The user's changed entry lines, by their keys.
  struct Change {
    std::size_t line;
    std::size_t rank = 0;  // loaded lines of its key before it
  };
  std::vector<Change> changes;
  std::map<std::string, std::size_t> keys;  // a changed line's key: loaded lines of it so far
  for (std::size_t i = 1; i < edited.size(); ++i) {
    if (i < loaded.size() && edited[i] == loaded[i]) continue;
    changes.push_back(Change{i});
    if (i < loaded.size()) keys.emplace(KeyOf(loaded[i]), 0);
  }
  if (changes.empty()) return out;
  std::size_t next = 0;
  for (std::size_t i = 1; i < loaded.size(); ++i) {
    const auto key = keys.find(KeyOf(loaded[i]));
    if (key == keys.end()) continue;
    while (next < changes.size() && changes[next].line < i) ++next;
    if (next < changes.size() && changes[next].line == i) changes[next].rank = key->second;
    ++key->second;
  }
  // The current lines of those keys, in their order.
  std::map<std::string, std::vector<std::size_t>> currentByKey;
  for (std::size_t j = 1; j < current.size(); ++j) {
    std::string key = KeyOf(current[j]);
    if (keys.contains(key)) currentByKey[std::move(key)].push_back(j);
  }

  for (const Change& change : changes) {
    const std::size_t i = change.line;
    std::optional<std::size_t> at;
    if (i < loaded.size()) {
      const auto found = currentByKey.find(KeyOf(loaded[i]));
      if (found != currentByKey.end() && change.rank < found->second.size()) at = found->second[change.rank];
    }
    if (!at) {
      out.push_back(edited[i]);
    } else if (current[*at] == loaded[i]) {
      out[*at] = edited[i];
    } else {
      out[*at] = WithDescription(current[*at], edited[i]);
    }
  }
  return out;
}

}  // namespace tolv
