/*
 * Runs the viewer from opening to leaving: it sets up the screen, has the file indexed, then loops
 * over drawing the window's status row, waiting for a key and passing it to the handler of the
 * current mode. Handlers change the viewer's position and answer with an outcome that keeps or
 * ends the loop. Saving ends it too, whether or not the log could be written.
 */
#include "viewer/view_file.h"

#include <algorithm>

#include "util/text.h"
#include "viewer/edit_keys.h"
#include "viewer/text_loader.h"
#include "viewer/view_keys.h"
#include "viewer/viewer.h"
#include "viewer/viewer_screen.h"

namespace tolv {

void ViewFile(ProgramState& state, std::string& fileName, std::string& dirText, int viewMode,
              std::string_view openName) {
  Console& console = state.console;
  fileName = UpperCase(fileName);

  Viewer viewer;
  viewer.mode = viewMode == 0 ? ViewerMode::Edit : ViewerMode::View;
  viewer.fileName = fileName;
  viewer.openName = openName.empty() ? fileName : std::string(openName);
  viewer.dirText = dirText;
  viewer.cursorColumn = viewer.LeftLimit();

  SetUpScreen(state, viewer);
  switch (LoadTextLines(state, viewer)) {
    case LoadResult::Failed:
      // The error trap has shown its message; the title and frame stay.
      HideViewerCursor(console);
      return;
    case LoadResult::Refused:
      console.SetColour(state.screenFg, state.screenBg);
      state.ErrorTone();
      HideViewerCursor(console);
      return;
    case LoadResult::Loaded: break;
  }
  if (viewer.cut) ShowCutNotice(console, viewer);

  RedrawWindow(console, viewer);
  for (;;) {
    if (viewer.EditMode()) viewer.firstColumn = 1;
    ShowStatusRow(console, viewer);
    console.SetColour(state.screenFg, state.screenBg);
    if (viewer.EditMode()) {
      console.MoveCursor(CursorArgs{viewer.cursorRow, viewer.cursorColumn, true, 0, 7});
    } else {
      console.MoveCursor(CursorArgs{viewer.cursorRow, viewer.cursorColumn, false, {}, {}});
    }
    // Screen events are switched on only for this wait, where a resize is answered; they are off
    // again before a handler runs.
    console.AcceptScreenEvents(true);
    const Key key = console.NextKey();
    console.AcceptScreenEvents(false);
    if (key == Key::Scan(scan::Resize)) {
      // The screen again at the terminal's new height, the same lines from
      // the top.
      SetUpScreen(state, viewer);
      if (viewer.cut) ShowCutNotice(console, viewer);
      // The new window may be shorter, so the cursor is brought inside it before the current line
      // is worked out again.
      viewer.cursorRow = std::min(viewer.cursorRow, viewer.windowBottom);
      viewer.UpdateCurrentLine();
      RedrawWindow(console, viewer);
      continue;
    }
    const KeyOutcome outcome = viewer.EditMode() ? EditKey(state, viewer, key) : ViewKey(state, viewer, key);
    if (outcome == KeyOutcome::Save) {
      SaveLog(state, viewer);
      break;
    }
    if (outcome == KeyOutcome::Leave) break;
    // With no lines, PageDown puts the cursor at kWindowTop + 0 - 1, one row above the window; it
    // is brought back here before the current line is updated.
    viewer.cursorRow = std::max(viewer.cursorRow, kWindowTop);
    viewer.UpdateCurrentLine();
  }
  HideViewerCursor(console);
}

}  // namespace tolv
