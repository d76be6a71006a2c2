/*
 * Splits a log line into name, description and host name, and builds such a line from a book line.
 * Both directions leave the host name field's layout and escaping to the log_host_field functions.
 */
#include "model/log_line_fields.h"

#include <algorithm>

#include "model/log_host_field.h"

namespace tolv {
namespace {

constexpr std::size_t kDescriptionStart = 38;  // column 39
constexpr std::size_t kLineLimit = 78;
constexpr std::size_t kNameWidth = 12;

std::string_view TrimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace

LogLineFields SplitLogLine(std::string_view line) {
  LogLineFields fields;
  // The host name is taken before `line` is cut, since the cut drops the field.
  if (auto field = LogHostField(line)) {
    fields.hostName = UnescapeLogHostName(*field);
    line = LogLineText(line);
  }
  std::string_view name = TrimRight(line.substr(0, std::min(line.size(), kNameWidth)));
  const std::size_t start = name.find_first_not_of(' ');
  fields.name = start == std::string_view::npos ? std::string() : std::string(name.substr(start));
  if (line.size() > kDescriptionStart) {
    // At most 78 - 38 = 40 characters are taken; leading blanks stay.
    fields.description = TrimRight(line.substr(kDescriptionStart, kLineLimit - kDescriptionStart));
  }
  return fields;
}

bool IsNoDescription(std::string_view description) {
  // Only exactly 38 dashes match; 37 or 39 count as a real description.
  return description.empty() || description == std::string(38, '-');
}

std::string EscapeHostName(std::string_view hostName) { return EscapeLogHostName(hostName); }

// The result always holds a value, as malformed escapes are kept literally.
std::optional<std::string> UnescapeHostName(std::string_view field) { return UnescapeLogHostName(field); }

std::string LogLineFor(std::string_view bookLine, std::string_view hostName, bool aliased) {
  std::string line(bookLine.substr(0, std::min(bookLine.size(), kLineLimit)));
  if (aliased) AppendLogHostField(line, hostName);
  return line;
}

}  // namespace tolv
