// Reading the entries out of a captured DIR listing.
#include "search/search_files.h"
#include "util/text.h"

namespace tolv {
namespace {

// Characters first..last (from 1) of the line, trailing blanks removed.
std::string Field(std::string_view line, std::size_t first, std::size_t last) {
  if (line.size() < first) return {};
  return TrimTrailingBlanks(line.substr(first - 1, last - first + 1));
}

// Headers, the "." and ".." entries, totals and messages start with a blank
// or a dot; entry lines start with their name.
bool IsEntryLine(std::string_view line) { return !line.empty() && line[0] != ' ' && line[0] != '.'; }

// The entry an entry line holds: "NAME.EXT" or "NAME", and its kind.
std::string EntryOfLine(const std::string& rawLine, EntryKind& entryKind) {
  const std::string name = Field(rawLine, 1, 8);
  const std::string extension = Field(rawLine, 10, 12);
  const bool directory = (rawLine.size() >= 17 && rawLine.compare(14, 3, "DIR") == 0) ||
                         rawLine.find("<DIR>") != std::string::npos;
  entryKind = directory ? EntryKind::Directory : EntryKind::File;
  return extension.empty() ? name : name + "." + extension;
}

// The next line of `text`, taken off its front: up to a CR or LF, which
// ends it (a CR LF as one).
std::string_view TakeLine(std::string_view& text) {
  const std::size_t stop = text.find_first_of("\r\n");
  if (stop == std::string_view::npos) {
    const std::string_view line = text;
    text = {};
    return line;
  }
  const std::string_view line = text.substr(0, stop);
  const bool crLf = text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n';
  text.remove_prefix(stop + (crLf ? 2 : 1));
  return line;
}

}  // namespace

std::string ReadDirLine(ProgramState& state, ProgramFile& file, EntryKind& entryKind, std::string& rawLine) {
  entryKind = EntryKind::None;
  rawLine.clear();
  while (!file.AtEnd()) {
    // A read that fails goes to the error trap: no entry follows.
    if (!state.Trap(ReadLine(file, rawLine)) || state.ErrorStands()) break;
    if (IsEntryLine(rawLine)) return EntryOfLine(rawLine, entryKind);
  }
  return {};
}

std::string ReadDirLine(std::string_view& text, EntryKind& entryKind, std::string& rawLine) {
  entryKind = EntryKind::None;
  rawLine.clear();
  while (!text.empty()) {
    rawLine = TakeLine(text);
    if (IsEntryLine(rawLine)) return EntryOfLine(rawLine, entryKind);
  }
  return {};
}

}  // namespace tolv
