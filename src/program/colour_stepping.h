#pragma once
// Stepping one colour variable to its next foreground or background.
#include "console/attribute.h"
#include "program/program_state.h"

namespace tolv {

// Steps `value`: a non-zero kind moves the foreground on through the bright
// colours 10 to 15, kind 0 moves the background up by one. A foreground that
// would equal the background moves on again. Sets screenFg and screenBg to
// the result's parts, and boxColour to 31, or 79 when the background is blue.
void NextColour(ProgramState& state, Attribute& value, int kind);

}  // namespace tolv
