#pragma once
// One file copied or moved for F3/F4.
#include <string_view>

#include "program/program_state.h"
#include "util/host_entry.h"

namespace tolv::cmd {

// Copies `source` to `target` (an existing target file is replaced), or
// moves it: within one file system by renaming, otherwise by copying and
// then deleting the source (a failure of that deletion is not reported).
// Returns None on success, else the failure code; on failure the source is
// untouched and an old target survives. `located`, for a move: the two
// names as LocateFileMove found them a moment ago, used instead of
// locating them again.
DosError TransferFile(ProgramState& state, std::string_view source, std::string_view target, bool move,
                      FileMove* located = nullptr);

}  // namespace tolv::cmd
