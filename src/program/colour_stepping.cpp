/*
 * Splits an attribute into background times 16 plus foreground, steps one part, and stores the
 * result with its parts in the program state.
 */
#include "program/colour_stepping.h"

namespace tolv {

namespace {
// Foregrounds cycle through 10..15.
int NextForeground(int foreground) {
  ++foreground;
  return foreground > 15 ? 10 : foreground;
}
}  // namespace

void NextColour(ProgramState& state, Attribute& value, int kind) {
  int background = 0;
  int foreground = 0;
  if (value.value >= 0) {
    background = value.value / 16;
    foreground = value.value % 16;
  } else {
    // A negative value counts back from 16 on background 0, so -1 gives foreground 15.
    foreground = value.value + 16;
  }
  if (kind != 0) {
    foreground = NextForeground(foreground);
  } else {
    ++background;
  }
  while (foreground == background) foreground = NextForeground(foreground);
  value.value = background * 16 + foreground;
  state.screenFg = foreground;
  state.screenBg = background;
  state.colours.boxColour = Attribute{background == 1 ? 79 : 31};
}

}  // namespace tolv
