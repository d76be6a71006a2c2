/*
 * Applies one key at a time to the text being edited in the viewer. EditKey separates character
 * codes from scan codes, passes the key to a cursor, typing, paging, search or print routine, and
 * tells the caller whether to stay, leave or save. The routines share the viewer's cursor
 * position, first window line and text lines. The cursor routines here read currentLine as the
 * line under the cursor but do not assign it themselves.
 */
#include "viewer/edit_keys.h"

#include <algorithm>

#include "util/text.h"
#include "viewer/text_search.h"
#include "viewer/viewer_print.h"
#include "viewer/viewer_screen.h"

namespace tolv {

namespace {

constexpr char kNoDescriptionChar = '-';

void ShortBeep(Console& console) { console.Tone(500, 1); }

// Down (and the end of ENTER and of Right): one row down, the window
// scrolling at the bottom row.
void CursorDown(Console& console, Viewer& viewer) {
  // On the last line, or in an empty text, the cursor stays where it is.
  if (viewer.currentLine >= viewer.LineCount()) return;
  ++viewer.cursorRow;
  if (viewer.cursorRow > viewer.windowBottom) {
    viewer.cursorRow = viewer.windowBottom;
    ++viewer.firstLine;
    RedrawWindow(console, viewer);
  }
}

void CursorUp(Console& console, Viewer& viewer) {
  // The line is trimmed before the cursor leaves it.
  if (std::string* line = viewer.Line(viewer.currentLine)) *line = TrimTrailingBlanks(*line);
  --viewer.cursorRow;
  if (viewer.cursorRow < kWindowTop) {
    viewer.cursorRow = kWindowTop;
    viewer.firstLine = std::max(viewer.firstLine - 1, 1);
    RedrawWindow(console, viewer);
  }
}

// Left wraps to the end of the line above (the end column of line 1 itself
// on the first line).
void CursorLeft(Console& console, Viewer& viewer) {
  const int above = viewer.currentLine == 1 ? 1 : viewer.currentLine - 1;
  int endColumn = kDescriptionLeft;
  // This runs before it is known whether the cursor wraps, so the line above is trimmed on every
  // Left. Without such a line a wrap ends at the left column.
  if (std::string* line = viewer.Line(above)) {
    *line = TrimTrailingBlanks(*line);
    endColumn = static_cast<int>(std::min<std::size_t>(line->size() + kDescriptionLeft, kRightLimit));
  }
  --viewer.cursorColumn;
  if (viewer.cursorColumn >= kDescriptionLeft) return;
  viewer.cursorColumn = endColumn;
  if (viewer.cursorRow > kWindowTop) {
    --viewer.cursorRow;
  } else {
    viewer.firstLine = std::max(viewer.firstLine - 1, 1);
  }
  RedrawWindow(console, viewer);
}

void CursorRight(Console& console, Viewer& viewer) {
  if (viewer.currentLine > viewer.LineCount()) {
    ShortBeep(console);
    return;
  }
  ++viewer.cursorColumn;
  if (viewer.cursorColumn > kRightLimit) {
    viewer.cursorColumn = kDescriptionLeft;
    CursorDown(console, viewer);
  }
}

// BACKSPACE puts the "-" of an unwritten description back.
void RubOut(Console& console, Viewer& viewer) {
  viewer.cursorColumn = std::max(viewer.cursorColumn - 1, kDescriptionLeft);
  if (std::string* line = viewer.Line(viewer.currentLine)) {
    // Screen column c shows the character at index c - 3. From column 42 the cursor goes to 41,
    // position is 39, a shorter line grows to 39 characters and the "-" lands at index 38.
    const auto position = static_cast<std::size_t>(viewer.cursorColumn - 2);
    if (line->size() < position) line->resize(position, ' ');
    (*line)[position - 1] = kNoDescriptionChar;
  }
  RedrawWindow(console, viewer);
}

// Overwrites the character under the cursor (columns 41 to 78 only); the
// line never keeps trailing blanks.
void TypeCharacter(Console& console, Viewer& viewer, char c) {
  std::string* line = viewer.Line(viewer.currentLine);
  if (line == nullptr) {
    ShortBeep(console);
    return;
  }
  *line = TrimTrailingBlanks(*line);
  // Padding by the whole column number makes index cursorColumn - 3 exist even in an empty line.
  // The blanks are trimmed again once the line has been shown.
  line->append(static_cast<std::size_t>(viewer.cursorColumn), ' ');
  // At the right limit the character is dropped and the cursor stays there.
  if (viewer.cursorColumn < kRightLimit) (*line)[static_cast<std::size_t>(viewer.cursorColumn - 3)] = c;
  ShowLine(console, viewer, viewer.cursorRow, viewer.currentLine);
  viewer.cursorColumn = std::min(viewer.cursorColumn + 1, kRightLimit);
  *line = TrimTrailingBlanks(*line);
}

}  // namespace

KeyOutcome EditKey(ProgramState& state, Viewer& viewer, Key key) {
  Console& console = state.console;
  if (key.IsChar()) {
    const unsigned char code = key.Char();
    switch (code) {
      case key::Esc: return KeyOutcome::Leave;
      case key::CtrlEnter: return KeyOutcome::Save;
      case key::Enter:
        viewer.searchOffset = 0;
        viewer.cursorColumn = kDescriptionLeft;
        CursorDown(console, viewer);
        return KeyOutcome::Stay;
      case key::Backspace:
        viewer.searchOffset = 0;
        RubOut(console, viewer);
        return KeyOutcome::Stay;
      default:
        // The code is unsigned, so letters from 128 up are typed too, while control codes not
        // handled above do nothing.
        if (code >= 32) TypeCharacter(console, viewer, static_cast<char>(code));
        return KeyOutcome::Stay;
    }
  }
  const int scanCode = key.Scan();
  // Handled before the reset below, so that the search gets searchOffset as the last key left it.
  if (scanCode == scan::F3) {
    SearchCommand(state, viewer);
    return KeyOutcome::Stay;
  }
  if (!IsWindowKey(scanCode)) return KeyOutcome::Stay;
  viewer.searchOffset = 0;
  switch (scanCode) {
    case scan::Down: CursorDown(console, viewer); break;
    case scan::Up: CursorUp(console, viewer); break;
    case scan::PgUp: PageUp(console, viewer); break;
    case scan::PgDn: PageDown(console, viewer); break;
    case scan::CtrlHome:
    case scan::CtrlEnd:
      if (std::string* line = viewer.Line(viewer.currentLine)) *line = TrimTrailingBlanks(*line);
      if (scanCode == scan::CtrlHome) {
        GoToFirstLine(console, viewer);
      } else {
        GoToLastLine(console, viewer);
      }
      break;
    case scan::Home:
      viewer.cursorColumn = kDescriptionLeft;
      RedrawWindow(console, viewer);
      break;
    case scan::End:
      if (std::string* line = viewer.Line(viewer.currentLine)) *line = TrimTrailingBlanks(*line);
      // End goes to the right limit, not to the end of the text; a character typed there is not
      // stored.
      viewer.cursorColumn = kRightLimit;
      RedrawWindow(console, viewer);
      break;
    case scan::Left: CursorLeft(console, viewer); break;
    case scan::Right: CursorRight(console, viewer); break;
    case scan::F7: PrintTextLines(state, viewer); break;
    default: break;
  }
  return KeyOutcome::Stay;
}

}  // namespace tolv
