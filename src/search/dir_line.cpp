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

}  // namespace

std::string ReadDirLine(ProgramState& state, ProgramFile& file, EntryKind& entryKind, std::string& rawLine) {
  entryKind = EntryKind::None;
  rawLine.clear();
  bool found = false;
  while (!file.AtEnd()) {
    // A read that fails goes to the error trap: no entry follows.
    if (!state.Trap(ReadLine(file, rawLine)) || state.ErrorStands()) break;
    if (IsEntryLine(rawLine)) {
      found = true;
      break;
    }
  }
  if (!found) return {};

  const std::string name = Field(rawLine, 1, 8);
  const std::string extension = Field(rawLine, 10, 12);
  const bool directory = (rawLine.size() >= 17 && rawLine.compare(14, 3, "DIR") == 0) ||
                         rawLine.find("<DIR>") != std::string::npos;
  entryKind = directory ? EntryKind::Directory : EntryKind::File;
  return extension.empty() ? name : name + "." + extension;
}

}  // namespace tolv
