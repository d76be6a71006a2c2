// The save of the description editor (Ctrl-Enter). The log may have been
// rewritten by another program since the editor read it: the user's lines
// go into the log as it is now (see model/log_merge.h), and only the
// lines the user changed replace theirs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/directory_log.h"
#include "model/log_host_field.h"
#include "model/log_merge.h"
#include "program/file_statements.h"
#include "viewer/edit_keys.h"
#include "viewer/line_store.h"

namespace tolv {

namespace {

constexpr std::size_t kChunk = std::size_t{64} * 1024;

// The colour line, then every entry line with its host-name field, as the
// save writes them: the lines as shown, or (`loaded`) as they were read.
std::vector<std::string> AsSaved(const LineStore& lines, std::string colourLine, bool loaded) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(lines.Count()) + 1);
  out.push_back(std::move(colourLine));
  for (int n = 1; n <= lines.Count(); ++n) {
    out.push_back(loaded ? lines.LoadedText(n) : lines.Text(n));
    const std::string field = lines.HostField(n);
    if (!field.empty()) AppendEscapedLogHostField(out.back(), field);
  }
  return out;
}

// The log as it is now, in the form the editor gives its lines (control
// codes masked as shown); no lines when there is no log, no value when it
// could not be read (the error trap has run).
std::optional<std::vector<std::string>> LogNow(ProgramState& state, std::string_view name) {
  Result<ProgramFile> opened = OpenFile(state, name, FileMode::Input);
  if (!opened) return std::vector<std::string>();
  ProgramFile& file = *opened;
  std::string bytes;
  while (!file.AtEnd()) {
    const Result<bool> read = ReadBytes(file, bytes, kChunk);
    if (!state.Trap(read)) return std::nullopt;
    if (!*read) break;
  }
  CloseFile(state, file);
  if (bytes.empty()) return std::vector<std::string>();
  const LineStore now = LineStore::FromBytes(bytes, /*log=*/true);
  bytes = std::string();
  return AsSaved(now, now.ColourLine(), /*loaded=*/true);
}

}  // namespace

void SaveLog(ProgramState& state, Viewer& viewer) {
  const std::string& name = viewer.openName.empty() ? viewer.fileName : viewer.openName;
  const auto lock = LockDirectoryOf(state.dos, name);
  const std::optional<std::vector<std::string>> now = LogNow(state, name);
  if (!now) return;
  const std::vector<std::string> lines =
      MergeLogEdits(AsSaved(viewer.lines, viewer.lines.ColourLine(), /*loaded=*/true),
                    AsSaved(viewer.lines, ColourLine(state.colours), /*loaded=*/false), *now);
  Result<ProgramFile> file = OpenFile(state, name, FileMode::Output);
  if (!state.Trap(file)) return;
  // The first failed write is shown; the lines after it are dropped.
  for (const std::string& line : lines)
    if (!state.Trap(WriteText(state, *file, line))) break;
  // The new log replaces the old one only when every write succeeded.
  state.Trap(CloseFile(state, *file));
}

}  // namespace tolv
