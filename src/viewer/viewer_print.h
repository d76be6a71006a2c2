#pragma once
// F7: the lines in memory to the printer.
#include "program/program_state.h"
#include "viewer/viewer.h"

namespace tolv {

// Asks "PRESS ANY KEY TO PRINT THE FILE " (or "LOG "), then sends the lines
// with their margin, a form feed and ESC "<". ESC while printing stops after
// the current line. A printer that fails is reported once by the error trap
// (25) and nothing more is sent in this job.
void PrintTextLines(ProgramState& state, Viewer& viewer);

}  // namespace tolv
