#pragma once
// Text helpers the fixtures share: a screen row's width of text, and the
// lines of a file or of program output.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolv::test {

// Text padded (or cut) with blanks to `width` characters, by default a whole
// screen row.
inline std::string Padded(std::string_view text, std::size_t width = 80) {
  std::string row(text);
  row.resize(width, ' ');
  return row;
}

// The CR LF lines of a file's text (a final part without line end counts; a
// lone LF stays inside its line).
inline std::vector<std::string> CrLfLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find("\r\n", from);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(from));
      break;
    }
    lines.emplace_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// Lines ended by LF or CR LF, without their ends.
inline std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

}  // namespace tolv::test
