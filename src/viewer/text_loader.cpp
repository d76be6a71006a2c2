#include "viewer/text_loader.h"

#include <utility>

#include "model/log_host_field.h"
#include "program/file_statements.h"
#include "viewer/utf8_text.h"
#include "viewer/view_file.h"

namespace tolv {

namespace {
constexpr char kEndOfFileMark = 26;
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

LineSplitter::LineSplitter(int skipLines, std::size_t maxLines) : skip_(skipLines), maxLines_(maxLines) {}

void LineSplitter::EndLine() {
  if (skip_ > 0) {
    --skip_;
  } else if (lines_.size() >= maxLines_) {
    tooMany_ = true;
    done_ = true;
  } else {
    lines_.push_back(std::move(current_));
  }
  current_.clear();
  lineOpen_ = false;
}

bool LineSplitter::Feed(std::string_view bytes) {
  for (char b : bytes) {
    if (done_) break;
    if (b == '\0') continue;
    if (afterReturn_) {
      afterReturn_ = false;
      if (b == '\n') continue;
    }
    if (b == kEndOfFileMark) {
      if (lineOpen_) EndLine();
      done_ = true;
      break;
    }
    if (b == '\r') {
      EndLine();
      afterReturn_ = true;
      continue;
    }
    if (b == '\n') {
      EndLine();
      continue;
    }
    current_.push_back(b);
    lineOpen_ = true;
  }
  return !done_;
}

void LineSplitter::Finish() {
  if (!done_ && lineOpen_) EndLine();
  done_ = true;
}

LoadResult LoadTextLines(ProgramState& state, Viewer& viewer) {
  const int errorsBefore = state.errorCode;
  ProgramFile file =
      OpenFile(state, viewer.openName.empty() ? viewer.fileName : viewer.openName, FileMode::Input);
  if (!file.IsOpen()) return LoadResult::Failed;

  const std::int64_t room = kTextMemory - kTextReserve;
  if (file.Length() > room) {
    CloseFile(state, file);
    return LoadResult::Refused;
  }

  // Edit mode: the colour line is read and kept apart.
  const bool edit = viewer.EditMode();
  LineSplitter splitter(0, kMaxTextLines + (edit ? 1 : 0));
  std::int64_t total = 0;
  std::string chunk;
  bool refused = false;
  while (!file.AtEnd()) {
    chunk.clear();
    if (!ReadBytes(state, file, chunk, kChunk)) break;
    if (state.errorCode != errorsBefore) break;
    // The length may have been unknown or grown since the open.
    total += static_cast<std::int64_t>(chunk.size());
    if (total > room) {
      refused = true;
      break;
    }
    if (!splitter.Feed(chunk)) break;
  }
  if (state.errorCode != errorsBefore) return LoadResult::Failed;  // the file is dropped unread
  splitter.Finish();
  CloseFile(state, file);
  if (refused || splitter.TooManyLines()) return LoadResult::Refused;
  viewer.textLines = std::move(splitter.Lines());
  viewer.logHostFields.clear();
  viewer.loadedColourLine.clear();
  if (edit && !viewer.textLines.empty()) {
    viewer.loadedColourLine = std::move(viewer.textLines.front());
    viewer.textLines.erase(viewer.textLines.begin());
  }
  if (edit) {
    // The host names of a log's lines are the log's own: edit mode shows,
    // searches and changes only the rest.
    for (std::size_t i = 0; i < viewer.textLines.size(); ++i) {
      std::string& line = viewer.textLines[i];
      const std::optional<std::string_view> field = LogHostField(line);
      if (!field) continue;
      viewer.logHostFields.resize(viewer.textLines.size());
      viewer.logHostFields[i] = std::string(*field);
      line.resize(kLogHostFieldTab);
    }
  }
  if (!edit) DecodeUtf8Lines(viewer.textLines);
  for (std::string& line : viewer.textLines) MaskControls(line);
  if (edit) viewer.loadedLines = viewer.textLines;
  return LoadResult::Loaded;
}

}  // namespace tolv
