#pragma once
// The full-screen text viewer (viewMode 1) and description editor (0).
#include <string>

#include "program/program_state.h"

namespace tolv {

// Shows the file `fileName` of the current directory (upper-cased in place
// on entry; the DOS layer matches it without regard to case) or, in edit
// mode, the directory log of that name. `dirText` heads a printed log. The
// screen is left to the caller to rebuild. errorCode is non-zero afterwards
// only when a file statement (or the printer) failed and the error trap
// reported it; a file too large for the viewer only beeps.
void ViewFile(ProgramState& state, std::string& fileName, std::string& dirText, int viewMode);
// Every character 7-31 becomes 255.
void MaskControls(std::string& line);

}  // namespace tolv
