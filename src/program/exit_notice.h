#pragma once
// The closing screen shown once when the program ends.
#include <array>
#include <string_view>

#include "program/program_state.h"

namespace tolv {

// The twelve lines of the notice, from row 1: eleven lines of closing text
// (the third, eighth and eleventh empty) and the key prompt.
const std::array<std::string_view, 12>& ExitNoticeLines();

// Puts the screen back in text mode with the standard palette, shows the
// notice, waits for any key and shows the cursor again. Returns the exit
// code, 0.
int ShowExitNotice(ProgramState& state);

}  // namespace tolv
