#pragma once
#include "filemgr/file_manager_state.h"
#include "program/program_state.h"

namespace tolv {

// The file list screen; returns when the user quits or errorCode is set at
// one of its test points.
void FileManager(ProgramState& state);

// The steps of its loop, for the commands' tests as well.
// The reload step: the drives counted anew, the listed directory to be read
// again and drawn in full (sorted as `asked` says).
Outcome ReloadStep(ProgramState& state, FileManagerState& fm, Outcome asked = Next::Reload);
// Reads the directory when `asked` says so, sorts when asked and puts the
// highlight where asked. False when the load failed in a way that ends the
// file manager.
bool PrepareList(ProgramState& state, FileManagerState& fm, const Outcome& asked);

}  // namespace tolv
