/*
 * Everything is written at explicit screen positions, so drawing does not depend on where the
 * cursor stands. SetUpScreen has to run first: it fixes the window's last row and the colours in
 * the Viewer, and the later calls read them. RedrawWindow then brings the line range into bounds
 * and hands the rows to ShowLine, which cuts a line to the visible columns. ShowStatusRow reads
 * the same Viewer for its line, column or percentage.
 */
#include "viewer/viewer_screen.h"

#include <algorithm>

#include "console/frame_glyphs.h"

namespace tolv {

namespace {

constexpr char kTab = 9;
// Code page 437 shows 255 as a blank. A tab therefore takes one cell, and screen columns keep
// matching byte positions in the line.
constexpr char kShownBlank = static_cast<char>(255);

std::string Repeat(unsigned char c, int count) {
  // A negative count gives an empty string; cast unclamped, it would become a huge size.
  return std::string(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(c));
}

}  // namespace

std::string NumberText(long long number) {
  std::string text = number < 0 ? "-" : " ";
  text += std::to_string(number < 0 ? -number : number);
  text += ' ';
  return text;
}

int ViewPercentage(int currentLine, int lineCount) {
  if (lineCount <= 0) return 100;
  // Widened before the multiplication, because an int would overflow above about 21 million lines.
  // The minimum keeps the result at 100 or less when the current line lies past the end.
  const long long numerator = static_cast<long long>(std::min(currentLine, lineCount)) * 100;
  long long quotient = numerator / lineCount;
  const long long twiceRest = (numerator % lineCount) * 2;
  if (twiceRest > lineCount || (twiceRest == lineCount && quotient % 2 != 0)) ++quotient;
  return static_cast<int>(quotient);
}

void ClearStatusRow(Console& console) {
  console.ClearBox(console.Rows(), 1, console.Rows(), 80, kViewerBarColour);
}

void HideViewerCursor(Console& console) { console.MoveCursor(CursorArgs{1, 1, false, 6, 7}); }

void SetUpScreen(ProgramState& state, Viewer& viewer) {
  Console& console = state.console;
  viewer.textColour = MakeAttribute(state.screenFg, state.screenBg);
  viewer.frameColour = MakeAttribute(15, state.screenBg);

  // The screen takes the terminal's height; the window ends two rows above
  // the status row, the last.
  console.AdoptHeight();
  // Read after AdoptHeight, which can change the row count. With 25 rows the status row is 25, the
  // frame's lower edge 24 and the window's last row 23.
  const int statusRow = console.Rows();
  viewer.windowBottom = statusRow - 2;
  console.SetViewport(1, statusRow);
  console.SetColour(15, state.screenBg);
  console.ClearScreen();

  console.PrintAt(Repeat(' ', 80), 1, 1, kViewerBarColour);
  console.PrintAt(viewer.EditMode() ? "TOLV - EDIT FILE DESCRIPTIONS" : "TOLV - VIEW TEXT FILE CONTENTS", 1,
                  2, kViewerBarColour);
  console.PrintAt(Repeat(' ', 80), statusRow, 1, kViewerBarColour);

  // The bars stand in columns 1 and 80. ShowLine stays within column 79, so redrawing the text
  // leaves the frame intact.
  const std::string side = frame::kSingleVertical + Repeat(' ', 78) + frame::kSingleVertical;
  for (int row = kWindowTop; row <= viewer.windowBottom; ++row)
    console.PrintAt(side, row, 1, viewer.frameColour);
  console.PrintAt(frame::kSingleTopLeft + Repeat(frame::kSingleHorizontal, 78) + frame::kSingleTopRight, 2, 1,
                  viewer.frameColour);
  console.PrintAt(frame::kSingleBottomLeft + Repeat(frame::kSingleHorizontal, 78) + frame::kSingleBottomRight,
                  statusRow - 1, 1, viewer.frameColour);

  // The name ends in column 79; a name too long for the row keeps its end.
  std::string_view name = viewer.fileName;
  if (name.size() > 79) name.remove_prefix(name.size() - 79);
  // A name of 12 characters starts in column 68. It is written after the title, so a long name
  // covers the title.
  console.PrintAt(name, 1, 80 - static_cast<int>(name.size()), kViewerBarColour);
}

// Call it after SetUpScreen, which writes the whole title row. Sizes are rounded down: 64 MiB
// reads "64 MB", and from 1024 MB on the number is in GB.
void ShowCutNotice(Console& console, const Viewer& viewer) {
  const std::int64_t mb = viewer.shownBytes >> 20;
  const std::string notice =
      " - FIRST " + (mb >= 1024 ? std::to_string(mb >> 10) + " GB" : std::to_string(mb) + " MB") + " SHOWN";
  constexpr int kAt = 32;  // just after the title
  console.PrintAt(notice, 1, kAt, kViewerBarColour);
  // The name keeps its end, after the notice.
  const int room = 79 - (kAt + static_cast<int>(notice.size()));
  std::string_view name = viewer.fileName;
  if (static_cast<int>(name.size()) > room)
    name.remove_prefix(name.size() - static_cast<std::size_t>(std::max(room, 0)));
  console.PrintAt(name, 1, 80 - static_cast<int>(name.size()), kViewerBarColour);
}

void ShowLine(Console& console, const Viewer& viewer, int row, int lineNumber) {
  const int width = 80 - viewer.TextColumn();  // text columns up to 79
  std::string shown;
  const std::string line = viewer.Text(lineNumber);
  // The check keeps substr from throwing when the window is scrolled right past the end of a short
  // line; such a line shows as blanks.
  if (viewer.firstColumn >= 1 && static_cast<std::size_t>(viewer.firstColumn - 1) < line.size()) {
    shown = line.substr(static_cast<std::size_t>(viewer.firstColumn - 1), static_cast<std::size_t>(width));
    std::replace(shown.begin(), shown.end(), kTab, kShownBlank);
  }
  // Padding to the full width wipes what the row held before.
  shown.resize(static_cast<std::size_t>(width), ' ');
  console.PrintAt(shown, row, viewer.TextColumn(), viewer.textColour);
}

void RedrawWindow(Console& console, Viewer& viewer) {
  // Both are clamped before LastLineShown, which computes from firstLine.
  viewer.firstColumn = std::max(viewer.firstColumn, 1);
  viewer.firstLine = std::max(viewer.firstLine, 1);
  const int last = viewer.LastLineShown();
  int row = kWindowTop;
  for (int n = viewer.firstLine; n <= last; ++n) ShowLine(console, viewer, row++, n);
  // Line number 0 relies on the store giving empty text for it. With 5 lines on a 25-row screen,
  // rows 3 to 7 hold text and rows 8 to 23 are blanked.
  for (; row <= viewer.windowBottom; ++row) ShowLine(console, viewer, row, 0);
}

void ShowStatusRow(Console& console, const Viewer& viewer) {
  const int row = viewer.StatusRow();
  if (viewer.EditMode()) {
    // Screen column 41, the first that takes typing, counts as COL 1. With one-digit numbers the
    // text fills columns 1 to 22; longer numbers push its blanks into column 23 and beyond, so the
    // key help must be written afterwards.
    console.PrintAt(
        " LINE:" + NumberText(viewer.currentLine) + "COL:" + NumberText(viewer.cursorColumn - 40) + "      ",
        row, 1, kViewerBarColour);
    console.PrintAt("F3=SEARCH    F7=PRINT", row, 23, kViewerBarColour);
    console.PrintAt("CTRL-ENTER=DONE    ESCAPE=CANCEL ", row, 48, kViewerBarColour);
  } else {
    console.PrintAt(" PAGE/ARROW UP/DN    F3=SEARCH    F7=PRINT", row, 1, kViewerBarColour);
    // " 100" and "%  ": the number's own trailing blank is not shown.
    std::string percent = NumberText(ViewPercentage(viewer.currentLine, viewer.LineCount()));
    percent.pop_back();
    // The two blanks erase leftovers: after " 100%", a shorter " 7%" still covers column 54, where
    // the old percent sign stood.
    console.PrintAt(percent + "%  ", row, 50, kViewerBarColour);
    console.PrintAt("         ESCAPE=DONE ", row, 60, kViewerBarColour);
  }
}

}  // namespace tolv
