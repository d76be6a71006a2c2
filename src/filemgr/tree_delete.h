#pragma once
// The tree delete of ALT-F4: a directory that holds files or directories of
// its own is counted, the user is asked, and on "Y" it goes with
// everything in it.
#include <string>

#include "program/program_state.h"

namespace tolv {

// Asks " DELETE C:\X WITH n FILES IN m DIRECTORIES? [Y/*N] " for the
// directory `name` (as typed) and removes its tree on "Y"; any other key,
// ESC and ENTER included, keeps it. A tree that cannot be counted, or a
// removal that stops, shows " CAN'T DELETE " with the entry that stayed.
void DeleteTree(ProgramState& state, const std::string& name);

}  // namespace tolv
