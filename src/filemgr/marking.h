#pragma once
// Marking files in the list: the mark lives in column 38 of the entry line,
// the total of the marked sizes in FileManagerState::markedSize.
#include <cstdint>
#include <string_view>

#include "filemgr/file_manager_state.h"
#include "program/entry_list.h"
#include "program/program_state.h"

namespace tolv {

// What a file line adds to the marked total: its true size in bytes, and 1
// for an empty file so that a marked empty file still counts as marked. A
// size field shown scaled (K, M, G) is looked up in the directory.
std::int64_t MarkedContribution(DosServices& dos, const FileManagerState& fm, const EntryLine& line);

// Whether a file name (any case) is the listed directory's own log.
bool IsListedLog(const ProgramState& state, std::string_view name);

// SPACE on the highlighted file entry: toggles its mark. The rows are drawn
// again, and the marked total after the next key.
Outcome ToggleMark(ProgramState& state, FileManagerState& fm);

// ALT-M (mark every file but the listed directory's log) and ALT-C (clear
// every mark).
Outcome MarkAll(ProgramState& state, FileManagerState& fm);
Outcome ClearAllMarks(ProgramState& state, FileManagerState& fm);

}  // namespace tolv
