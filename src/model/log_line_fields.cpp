#include "model/log_line_fields.h"

namespace tolv {
namespace {

constexpr std::size_t kDescriptionStart = 38;  // column 39
constexpr std::size_t kLineLimit = 78;
constexpr std::size_t kNameWidth = 12;

std::string_view TrimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

LogLineFields SplitLogLine(std::string_view line) {
  LogLineFields fields;
  if (line.size() > kLineLimit && line[kLineLimit] == '\t') {
    fields.hostName = UnescapeHostName(line.substr(kLineLimit + 1));
    line = line.substr(0, kLineLimit);
  }
  std::string_view name = TrimRight(line.substr(0, std::min(line.size(), kNameWidth)));
  const std::size_t start = name.find_first_not_of(' ');
  fields.name = start == std::string_view::npos ? std::string() : std::string(name.substr(start));
  if (line.size() > kDescriptionStart) {
    fields.description = TrimRight(line.substr(kDescriptionStart, kLineLimit - kDescriptionStart));
  }
  return fields;
}

bool IsNoDescription(std::string_view description) {
  return description.empty() || description == std::string(38, '-');
}

std::string EscapeHostName(std::string_view hostName) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(hostName.size());
  for (char ch : hostName) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127 || c == '%') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::optional<std::string> UnescapeHostName(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      out += field[i];
      continue;
    }
    if (i + 2 >= field.size()) return std::nullopt;
    const int high = HexValue(field[i + 1]), low = HexValue(field[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string LogLineFor(std::string_view bookLine, std::string_view hostName, bool aliased) {
  std::string line(bookLine.substr(0, std::min(bookLine.size(), kLineLimit)));
  if (!aliased) return line;
  line.resize(kLineLimit, ' ');
  return line + '\t' + EscapeHostName(hostName);
}

}  // namespace tolv
