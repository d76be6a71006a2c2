/*
 * Turns the keys of view mode into moves of the window over the text. The movement functions set
 * the first line, first column or cursor row and redraw, but leave currentLine as it was;
 * ViewFile's loop updates it after the key, and other callers must see to that too. Moving also
 * clears searchOffset, so that the next search takes in the whole of the line it starts from.
 */
#include "viewer/view_keys.h"

#include <algorithm>
#include <climits>

#include "viewer/text_search.h"
#include "viewer/viewer_print.h"
#include "viewer/viewer_screen.h"

namespace tolv {

void PageUp(Console& console, Viewer& viewer) {
  if (viewer.firstLine == 1) viewer.cursorRow = kWindowTop;
  viewer.firstLine = std::max(viewer.firstLine - viewer.WindowRows(), 1);
  RedrawWindow(console, viewer);
}

void PageDown(Console& console, Viewer& viewer) {
  const int count = viewer.LineCount();
  if (viewer.firstLine + viewer.WindowRows() - 1 >= count) {
    viewer.cursorRow = kWindowTop + count - viewer.firstLine;
  } else {
    viewer.firstLine += viewer.WindowRows();
    if (viewer.firstLine + viewer.WindowRows() - 1 > count)
      viewer.cursorRow = kWindowTop + count - viewer.firstLine;
  }
  RedrawWindow(console, viewer);
}

void GoToFirstLine(Console& console, Viewer& viewer) {
  viewer.firstLine = 1;
  viewer.cursorRow = kWindowTop;
  RedrawWindow(console, viewer);
}

void GoToLastLine(Console& console, Viewer& viewer) {
  // Counting at least one line keeps the cursor on the top row when the text is empty.
  const int count = std::max(viewer.LineCount(), 1);
  viewer.firstLine = std::max(count - viewer.WindowRows() + 1, 1);
  viewer.cursorRow = kWindowTop + count - viewer.firstLine;
  RedrawWindow(console, viewer);
}

namespace {

// Down and ENTER: the next line comes in at the bottom row.
void ScrollDown(Console& console, Viewer& viewer) {
  if (viewer.currentLine >= viewer.LineCount()) return;
  ++viewer.firstLine;
  viewer.cursorRow = viewer.windowBottom;
  RedrawWindow(console, viewer);
}

}  // namespace

bool IsWindowKey(int scanCode) {
  switch (scanCode) {
    case scan::Down:
    case scan::Up:
    case scan::PgUp:
    case scan::PgDn:
    case scan::Home:
    case scan::End:
    case scan::CtrlHome:
    case scan::CtrlEnd:
    case scan::Left:
    case scan::Right:
    case scan::F7: return true;
    default: return false;
  }
}

KeyOutcome ViewKey(ProgramState& state, Viewer& viewer, Key key) {
  Console& console = state.console;
  if (key == Key::Esc()) return KeyOutcome::Leave;
  if (key == Key::Enter()) {
    viewer.searchOffset = 0;
    ScrollDown(console, viewer);
    return KeyOutcome::Stay;
  }
  if (!key.IsScan()) return KeyOutcome::Stay;

  const int code = key.Scan();
  // Handled before the reset below, since the search needs the offset left by its previous match.
  // Keys that are not window keys return before the reset as well and so do not lose the place.
  if (code == scan::F3) {
    SearchCommand(state, viewer);
    return KeyOutcome::Stay;
  }
  if (!IsWindowKey(code)) return KeyOutcome::Stay;
  viewer.searchOffset = 0;
  switch (code) {
    case scan::Down: ScrollDown(console, viewer); break;
    case scan::Up:
      viewer.cursorRow = kWindowTop;
      viewer.firstLine = std::max(viewer.firstLine - 1, 1);
      RedrawWindow(console, viewer);
      break;
    case scan::PgUp: PageUp(console, viewer); break;
    case scan::PgDn: PageDown(console, viewer); break;
    case scan::CtrlHome: GoToFirstLine(console, viewer); break;
    case scan::CtrlEnd: GoToLastLine(console, viewer); break;
    case scan::Home:
    case scan::End:
      viewer.firstColumn = 1;
      RedrawWindow(console, viewer);
      break;
    case scan::Left:
      if (viewer.firstColumn > 1) {
        --viewer.firstColumn;
        RedrawWindow(console, viewer);
      }
      break;
    case scan::Right:
      // Nothing ties the column to the longest line, so the guard is what keeps the int from
      // overflowing.
      if (viewer.firstColumn < INT_MAX) ++viewer.firstColumn;
      RedrawWindow(console, viewer);
      break;
    case scan::F7: PrintTextLines(state, viewer); break;
    default: break;
  }
  return KeyOutcome::Stay;
}

}  // namespace tolv
