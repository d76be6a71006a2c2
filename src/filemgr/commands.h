#pragma once
// The commands of the file list. Each runs one key's command and says how
// the list screen goes on.
#include "filemgr/file_manager_state.h"
#include "program/program_state.h"

namespace tolv {

// Directories and drives.
Outcome EnterEntry(ProgramState& state, FileManagerState& fm);          // ENTER on "..", a dir, a drive
Outcome ChangeOrMakeDir(ProgramState& state, FileManagerState& fm);     // F2
Outcome RemoveDirectory(ProgramState& state, FileManagerState& fm);     // ALT-F4
Outcome RenameEntryCommand(ProgramState& state, FileManagerState& fm);  // SHIFT-F4
// Marked files.
Outcome CopyOrMove(ProgramState& state, FileManagerState& fm, bool move);  // F3, F4
Outcome DeleteMarked(ProgramState& state, FileManagerState& fm);           // CTRL-F4
// Files and the log.
Outcome RunOrView(ProgramState& state, FileManagerState& fm);  // ENTER on a file
Outcome EditLog(ProgramState& state, FileManagerState& fm);    // F9
// Tree and search.
Outcome ShowTree(ProgramState& state, FileManagerState& fm);                // F12
Outcome SearchCommand(ProgramState& state, FileManagerState& fm);           // F5
Outcome FindDescriptionCommand(ProgramState& state, FileManagerState& fm);  // SHIFT-F5
// Colours.
Outcome StepColours(ProgramState& state, FileManagerState& fm, bool foreground);  // F10, F11

// Shared steps of the list screen.
// Title frame, row 24 with the free bytes, the banner.
void ShowHeader(ProgramState& state, FileManagerState& fm);
// The same with the free bytes it showed last (a redraw at a new height).
void ShowHeaderAgain(ProgramState& state, FileManagerState& fm);
// Tone and the reload step (the writing command is refused).
Outcome Refuse(ProgramState& state, FileManagerState& fm);
// The function box (drawn when `shown` is non-zero).
// With `added`, the box of the keys added since is drawn right below it.
void ShowFunctionBox(ProgramState& state, int& row, int& column, bool shown, bool added = false);

}  // namespace tolv
