/*
 * Sorts display flags into three kinds, highest first, so 208h gives 3, and splits the list
 * colour: 31 gives background 1 and foreground 15.
 */
#include "program/startup.h"

namespace tolv {

int VideoKindFromFlags(int flags) {
  if (flags & (0x200 | 0x20 | 0x10)) return 3;
  if (flags & (0x8 | 0x4)) return 2;
  return 1;
}

void DetectVideo(ProgramState& state) { state.videoKind = VideoKindFromFlags(state.console.DetectDisplay()); }

void DefaultColours(ProgramState& state) {
  state.colours = ColourScheme{};
  const int value = state.colours.listColour.value;
  state.screenBg = value / 16;
  state.screenFg = value % 16;
}

}  // namespace tolv
