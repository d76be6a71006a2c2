#pragma once
// The framed, scrolling list with its highlight bar.
#include <optional>

#include "console/keys.h"
#include "program/entry_list.h"
#include "program/program_state.h"

namespace tolv {

// Draws (listMode 1/0 all, 2 rows, 3 nothing), takes one key and handles the
// moving keys; every key is handed back in `key` (nothing when a call that
// draws found no key waiting). listMode 4 on return:
// ENTER or ESC. The cursor must stand at the window's top-left corner.
void ListWindow(ProgramState& state, EntryList& list, int& currentEntry, int width, int rows,
                std::optional<Key>& key, int& listMode);

}  // namespace tolv
