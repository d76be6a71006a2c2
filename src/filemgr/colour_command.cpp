// F10 and F11: step every foreground or every background of the scheme and
// keep the result in the listed directory's log.
#include "filemgr/commands.h"
#include "model/directory_log.h"
#include "program/colour_stepping.h"
#include "program/startup.h"

namespace tolv {

Outcome StepColours(ProgramState& state, FileManagerState& fm, bool foreground) {
  // The log of a drive that cannot be written could not keep the colours.
  if (!state.diskWritable) return Refuse(state, fm);
  const int kind = foreground ? 1 : 0;
  ColourScheme& colours = state.colours;
  NextColour(state, colours.listColour, kind);
  // White on red where a cyan bar would not stand out (green or cyan list).
  const int list = colours.listColour.value;
  colours.barColour = Attribute{list >= 32 && list <= 63 ? 79 : 63};
  NextColour(state, colours.markedColour, kind);
  NextColour(state, colours.infoColour, kind);
  NextColour(state, colours.promptColour, kind);
  NextColour(state, colours.frameColour, kind);
  // A background step past brown starts again from the defaults.
  if (state.screenBg > 6) DefaultColours(state);
  SaveColours(state);
  if (state.errorCode != 0) return Next::Leave;
  ShowHeader(state, fm);
  return Outcome::Full();
}

}  // namespace tolv
