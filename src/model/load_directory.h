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

// Whether CheckDrive runs the write test too.
enum class WriteCheck { Skip, Run };

// Waits until the drive (the text before its first ":", else the current
// drive) can be read, and with WriteCheck::Run runs the write test, which
// sets state.diskWritable. True when the drive is usable (ready and, when
// tested, writable), false when the user gave up with ESC.
bool CheckDrive(ProgramState& state, std::string_view driveText, WriteCheck writeCheck);

// Cuts the text before "\*.*" when that occurs at position 2 or later.
void StripWildcard(std::string& text);

}  // namespace tolv
