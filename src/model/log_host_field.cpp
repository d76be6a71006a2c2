/*
 * Converts between a log line and its two parts, the fixed-width text and the escaped host name.
 * Writers force the text to 78 characters before adding the tab, because readers look for the tab
 * at that one index and nowhere else.
 */
#include "model/log_host_field.h"

#include "util/text.h"

namespace tolv {

std::string EscapeLogHostName(std::string_view hostName) {
  std::string out;
  out.reserve(hostName.size());
  // Escaping "%" itself keeps the result reversible: a name holding "%41" is written "%2541" and
  // does not come back as "A".
  AppendPercentEscaped(out, hostName, [](unsigned char c) { return c < 32 || c == 127 || c == '%'; });
  return out;
}

std::string UnescapeLogHostName(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Both digits must lie inside the field, so a trailing "%4" is copied as it stands.
    if (field[i] == '%' && i + 2 < field.size()) {
      const int high = HexDigitValue(field[i + 1]), low = HexDigitValue(field[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::optional<std::string_view> LogHostField(std::string_view line) {
  if (line.size() <= kLogHostFieldTab || line[kLogHostFieldTab] != '\t') return std::nullopt;
  return line.substr(kLogHostFieldTab + 1);
}

std::string_view LogLineText(std::string_view line) {
  if (!LogHostField(line)) return line;
  return line.substr(0, kLogHostFieldTab);
}

void AppendEscapedLogHostField(std::string& line, std::string_view escaped) {
  line.resize(kLogHostFieldTab, ' ');
  line += '\t';
  line += escaped;
}

void AppendLogHostField(std::string& line, std::string_view hostName) {
  AppendEscapedLogHostField(line, EscapeLogHostName(hostName));
}

void AppendLogLine(const EntryList& list, std::size_t i, std::string& out) {
  const EntryLine& entry = list[i];
  if (!list.HasAlias(i)) {
    entry.AppendTo(out, logLineLimit);
    return;
  }
  // `out` may already hold earlier lines, so the padding counts from where this one starts.
  const std::size_t from = out.size();
  entry.AppendTo(out, logLineLimit);
  out.resize(from + kLogHostFieldTab, ' ');
  out += '\t';
  out += EscapeLogHostName(list.HostName(i));
}

std::string LogLineOf(const EntryList& list, std::size_t i) {
  std::string line;
  AppendLogLine(list, i, line);
  return line;
}

}  // namespace tolv
