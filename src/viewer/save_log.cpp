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
#include "viewer/text_loader.h"
#include "viewer/view_file.h"

namespace tolv {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// The colour line, then every entry line with its host-name field, as the
// save writes them.
std::vector<std::string> AsSaved(const std::string& colourLine, const std::vector<std::string>& lines,
                                 const std::vector<std::string>& hostFields) {
  std::vector<std::string> out;
  out.reserve(lines.size() + 1);
  out.push_back(colourLine);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out.push_back(lines[i]);
    if (i < hostFields.size() && !hostFields[i].empty()) AppendEscapedLogHostField(out.back(), hostFields[i]);
  }
  return out;
}

// The log as it is now, in the form the editor gives its lines (their
// control characters masked as the editor shows them); nothing when there
// is no log, no value when it could not be read (the error trap has run).
std::optional<std::vector<std::string>> LogNow(ProgramState& state, std::string_view name) {
  Result<ProgramFile> opened = TryOpenFile(state.dos, name, FileMode::Input);
  if (!opened) return std::vector<std::string>();
  ProgramFile& file = *opened;
  const int errorsBefore = state.errorCode;
  LineSplitter splitter(0, static_cast<std::size_t>(-1));
  std::string chunk;
  while (!file.AtEnd()) {
    chunk.clear();
    if (!ReadBytes(state, file, chunk, kChunk) || state.errorCode != errorsBefore) break;
    if (!splitter.Feed(chunk)) break;
  }
  if (state.errorCode != errorsBefore) return std::nullopt;
  splitter.Finish();
  CloseFile(state, file);
  std::vector<std::string>& lines = splitter.Lines();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string& line = lines[i];
    const std::optional<std::string_view> field = LogHostField(line);
    const std::string escaped = field ? std::string(*field) : std::string();
    if (field) line.resize(kLogHostFieldTab);
    MaskControls(line);
    if (!escaped.empty()) AppendEscapedLogHostField(line, escaped);
  }
  return std::move(lines);
}

}  // namespace

void SaveLog(ProgramState& state, Viewer& viewer) {
  const std::string& name = viewer.openName.empty() ? viewer.fileName : viewer.openName;
  const std::optional<std::vector<std::string>> now = LogNow(state, name);
  if (!now) return;
  const std::vector<std::string> lines =
      MergeLogEdits(AsSaved(viewer.loadedColourLine, viewer.loadedLines, viewer.logHostFields),
                    AsSaved(ColourLine(state.colours), viewer.textLines, viewer.logHostFields), *now);
  ProgramFile file = OpenFile(state, name, FileMode::Output);
  if (!file.IsOpen()) return;
  for (const std::string& line : lines) WriteText(state, file, line);
  // The new log replaces the old one only when every write succeeded.
  CloseFile(state, file);
}

}  // namespace tolv
