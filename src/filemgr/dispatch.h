#pragma once
// The key table of the file list: runs the command of a key that ListWindow
// handed back and says how the list screen goes on.
#include "filemgr/file_manager_state.h"
#include "program/program_state.h"

namespace tolv {

// ENTER on a non-file entry, ESC with marked files, and every extended key.
Next DispatchKey(ProgramState& state, FileManagerState& fm);

// The question asked before ENTER or ESC drops the marks; true for "Y".
bool ConfirmDroppingMarks(ProgramState& state);

}  // namespace tolv
