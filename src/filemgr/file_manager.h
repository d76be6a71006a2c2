#pragma once
#include "program/program_state.h"

namespace tolv {

// The file list screen; returns when the user quits or errorCode is set at
// one of its test points.
void FileManager(ProgramState& state);

}  // namespace tolv
