#pragma once
// The full-screen text viewer (viewMode 1) and description editor (0).
#include <string>
#include <string_view>

#include "program/program_state.h"

namespace tolv {

// Shows the file `fileName` of the current directory (upper-cased in place
// on entry; the DOS layer matches it without regard to case) or, in edit
// mode, the directory log of that name. `dirText` heads a printed log. The
// screen is left to the caller to rebuild. A file statement (or the
// printer) that fails goes to the error trap, whose error then stands; a
// file too large for the viewer only beeps. `openName`,
// when given, is the name the file is opened by (a listed file's host name,
// see host_name_component.h); `fileName` is then only shown.
void ViewFile(ProgramState& state, std::string& fileName, std::string& dirText, int viewMode,
              std::string_view openName = {});
// Every character 7-31 becomes 255.
void MaskControls(std::string& line);

}  // namespace tolv
