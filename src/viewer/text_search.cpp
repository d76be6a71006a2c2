/*
 * Finds a text in the lines as they are shown and moves the window to the match. The place reached
 * is kept in the viewer between calls: searchText, currentLine and searchOffset together say where
 * the next search starts. A match sets the line and the offset; a cancelled or failed search
 * clears only the offset, so the last text is offered again and looked for from the start of the
 * current line.
 */
#include "viewer/text_search.h"

#include <algorithm>

#include "console/line_editor.h"
#include "viewer/viewer_screen.h"

namespace tolv {

namespace {

constexpr int kSearchLength = 70;

std::optional<SearchHit> FindInLine(const std::string& line, std::string_view text, int lineNumber,
                                    int offset) {
  const auto skip = static_cast<std::size_t>(std::max(offset, 0));
  if (skip > line.size()) return std::nullopt;
  const auto at = line.find(text, skip);
  if (at == std::string::npos) return std::nullopt;
  return SearchHit{lineNumber, static_cast<int>(at) + 1};
}

}  // namespace

std::optional<SearchHit> FindText(const LineStore& lines, std::string_view text, int fromLine, int offset) {
  const int count = lines.Count();
  for (int n = std::max(fromLine, 1); n <= count; ++n) {
    if (auto hit = FindInLine(lines.Text(n), text, n, offset)) return hit;
    offset = 0;
  }
  if (fromLine != 1) {
    for (int n = 1; n <= std::min(fromLine, count); ++n) {
      if (auto hit = FindInLine(lines.Text(n), text, n, 0)) return hit;
    }
  }
  return std::nullopt;
}

namespace {

// A question on the status row in the status colour.
LineEnd AskOnStatusRow(ProgramState& state, std::string_view prompt, int maximumLength, std::string& text) {
  const LinePrompt ask{.attr = state.colours.statusColour,
                       .row = state.console.Rows(),
                       .column = 2,
                       .prompt = prompt,
                       .maximumLength = maximumLength};
  return EditLine(state.console, ask, text);
}

}  // namespace

void SearchCommand(ProgramState& state, Viewer& viewer) {
  Console& console = state.console;

  ClearStatusRow(console);
  std::string answer = viewer.searchText;
  const LineEnd end = AskOnStatusRow(state, "SEARCH FOR: ", kSearchLength, answer);
  ClearStatusRow(console);
  if (end == LineEnd::Escaped || answer.empty()) {
    viewer.searchOffset = 0;
    return;
  }
  // The same text again resumes just after the first character of the
  // previous match in the current line.
  if (answer != viewer.searchText) {
    viewer.searchText = answer;
    viewer.searchOffset = 0;
  }

  const auto hit = FindText(viewer.lines, viewer.searchText, viewer.currentLine, viewer.searchOffset);
  if (!hit) {
    ClearStatusRow(console);
    console.Tone(500, 1);
    viewer.searchOffset = 0;
    std::string none;
    AskOnStatusRow(state, "NOT FOUND - PRESS ANY KEY TO CONTINUE ", 0, none);
    ClearStatusRow(console);
    return;
  }

  // The column counts from 1 and the offset from 0, so the same number points just after the
  // match's first character. Overlapping matches are found this way: "AA" in "AAA" is met at
  // column 1, then from offset 1 at column 2.
  viewer.searchOffset = hit->column;
  viewer.firstLine = hit->line;
  viewer.currentLine = hit->line;
  viewer.cursorRow = kWindowTop;
  if (viewer.EditMode()) {
    viewer.cursorColumn = kDescriptionLeft;
    RedrawWindow(console, viewer);
    return;
  }
  // Text column 1 is drawn at screen column 2, hence the + 1 for a window that starts at column 1.
  viewer.firstColumn = 1;
  viewer.cursorColumn = hit->column + 1;
  const int length = static_cast<int>(viewer.searchText.size());
  if (length + viewer.cursorColumn > kRightLimit) {
    // Shown from the match instead, so that all of it is on the screen.
    viewer.firstColumn = hit->column;
    viewer.cursorColumn = 2;
  }
  RedrawWindow(console, viewer);
  // Drawn after the redraw, which would otherwise paint over the highlight. Both end columns count
  // in the room, and a longer text is cut there.
  const Attribute highlight = MakeAttribute(viewer.textColour.Background(), viewer.textColour.Foreground());
  const auto room = static_cast<std::size_t>(kRightLimit - viewer.cursorColumn) + 1;
  console.PrintAt(std::string_view(viewer.searchText).substr(0, room), kWindowTop, viewer.cursorColumn,
                  highlight);
}

}  // namespace tolv
