#pragma once
// Loading one directory into the program's EntryList.
#include <string>
#include <string_view>

#include "program/program_state.h"

namespace tolv {

// Makes the drive and directory named by `spec` ([drive:][directory\][mask])
// current, fills state.entryList and runs the directory log steps. `spec`
// comes back normalised (C:\DOS\*.*).
void LoadDirectory(ProgramState& state, int lastDrive, std::string& spec, EntryCount& dirCount,
                   EntryCount& fileCount);

// Waits until the drive (the text before its first ":", else the current
// drive) can be read, and with writeCheck -1 runs the write test, which sets
// state.diskWritable. -1 usable, 0 when the user gave up with ESC.
int CheckDrive(ProgramState& state, std::string_view driveText, int writeCheck);

// Cuts the text before "\*.*" when that occurs at position 2 or later.
void StripWildcard(std::string& text);

}  // namespace tolv
