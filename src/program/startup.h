#pragma once
// Start-up steps of the main loop: classifying the display and setting the
// default colours.
#include "program/program_state.h"

namespace tolv {

// Reduces the display flags of DetectDisplay to videoKind: 3 for a video
// graphics array (flags 200h, 20h or 10h), 2 for an enhanced adapter (8h or
// 4h), 1 for anything else. Kinds 2 and 3 may have their palette programmed.
void DetectVideo(ProgramState& state);
int VideoKindFromFlags(int flags);

// Sets the eight colour variables to their defaults and derives screenFg and
// screenBg from listColour.
void DefaultColours(ProgramState& state);

}  // namespace tolv
