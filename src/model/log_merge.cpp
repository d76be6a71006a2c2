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
  if (current.empty()) return edited;
  std::vector<std::string> out = current;
  if (!edited.empty() && (loaded.empty() || edited[0] != loaded[0])) out[0] = edited[0];

  // The current entry lines of each key, in their order.
  std::map<std::string, std::vector<std::size_t>> currentByKey;
  for (std::size_t j = 1; j < current.size(); ++j) currentByKey[KeyOf(current[j])].push_back(j);
  std::map<std::string, std::size_t> seen;  // loaded lines of each key so far

  for (std::size_t i = 1; i < edited.size(); ++i) {
    const bool wasLoaded = i < loaded.size();
    std::optional<std::size_t> at;
    if (wasLoaded) {
      const std::string key = KeyOf(loaded[i]);
      const std::size_t rank = seen[key]++;
      const auto found = currentByKey.find(key);
      if (found != currentByKey.end() && rank < found->second.size()) at = found->second[rank];
    }
    if (wasLoaded && edited[i] == loaded[i]) continue;  // not the user's change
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
