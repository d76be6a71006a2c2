#pragma once
// The full-screen text viewer (viewMode 1) and description editor (0).
#include <string>

#include "shell/program_state.h"

namespace tolv {

void ViewFile(ProgramState& state, std::string& fileName, std::string& dirText, int viewMode);
// Every character 7-31 becomes 255.
void MaskControls(std::string& line);

}  // namespace tolv
