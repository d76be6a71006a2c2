#include "model/log_rename.h"

#include <vector>

#include "model/log_line_fields.h"
#include "program/file_statements.h"

namespace tolv {
namespace {

constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kLineLimit = 78;

bool IsEntryLine(std::string_view line, const RenamedEntry& entry) {
  const LogLineFields fields = SplitLogLine(line);
  if (fields.hostName) return *fields.hostName == entry.oldHostName;
  return line.substr(0, std::min(line.size(), kNameWidth)) == entry.oldNameField;
}

}  // namespace

bool RenameInLog(ProgramState& state, std::string_view logName, const RenamedEntry& entry) {
  if (!state.dos.FileExists(logName)) return true;
  std::vector<std::string> lines;
  {
    Result<ProgramFile> in = OpenFile(state, logName, FileMode::Input);
    if (!state.Trap(in)) return false;
    std::string line;
    while (!in->AtEnd()) {
      if (!state.Trap(ReadLine(*in, line))) return false;
      lines.push_back(line);
    }
    CloseFile(state, *in);
  }
  bool changed = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!IsEntryLine(lines[i], entry)) continue;
    std::string book = lines[i].substr(0, std::min(lines[i].size(), kLineLimit));
    // The blanks that padded the line to its host name field were the
    // field's, not the description's.
    if (lines[i].size() > kLineLimit) book.erase(book.find_last_not_of(' ') + 1);
    book.replace(0, std::min(book.size(), kNameWidth), entry.newNameField);
    lines[i] = LogLineFor(book, entry.newHostName, entry.newAliased);
    changed = true;
  }
  if (!changed) return true;
  Result<ProgramFile> out = OpenFile(state, logName, FileMode::Output);
  if (!state.Trap(out)) return false;
  // A failed write is reported once; the lines after it are dropped and the
  // old log stays.
  bool written = true;
  for (const std::string& line : lines) written = state.Trap(WriteText(state, *out, line)) && written;
  return state.Trap(CloseFile(state, *out)) && written;
}

}  // namespace tolv
