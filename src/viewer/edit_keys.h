#pragma once
// The keys of edit mode and the saving of the edited log.
#include "console/keys.h"
#include "program/program_state.h"
#include "viewer/view_keys.h"
#include "viewer/viewer.h"

namespace tolv {

KeyOutcome EditKey(ProgramState& state, Viewer& viewer, Key key);

// Rewrites the log (viewer.fileName): a fresh colour line from the current
// ColourScheme, then the lines as they stand, each with CR LF. The log is
// replaced only when everything was written; a failure is reported by the
// error trap and the old log stays.
void SaveLog(ProgramState& state, Viewer& viewer);

}  // namespace tolv
