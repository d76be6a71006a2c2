#pragma once
// The keys of view mode, and the page moves that edit mode shares.
#include "console/keys.h"
#include "program/program_state.h"
#include "viewer/viewer.h"

namespace tolv {

enum class KeyOutcome {
  Stay,   // back to the key loop
  Leave,  // ESC
  Save,   // CTRL-ENTER in edit mode
};

KeyOutcome ViewKey(ProgramState& state, Viewer& viewer, Key key);
// The extended keys of both key tables that move the window or print; each
// first resets where a repeated search resumes.
bool IsWindowKey(int scanCode);

// PgUp and PgDn of both modes (the window's lines; the cursor's row at the
// ends).
void PageUp(Console& console, Viewer& viewer);
void PageDown(Console& console, Viewer& viewer);
// Ctrl-Home and Ctrl-End of both modes: the first line at the top row; the
// last window, the cursor on the last line.
void GoToFirstLine(Console& console, Viewer& viewer);
void GoToLastLine(Console& console, Viewer& viewer);

}  // namespace tolv
