// Shared steps of the list screen: the header (title frame, the row above
// the status line, status line) and the refusal of a writing command.
#include <string>

#include "console/status_line.h"
#include "filemgr/commands.h"
#include "model/format.h"

namespace tolv {

void ShowHeader(ProgramState& state, FileManagerState& fm) {
  fm.shownFree = state.dos.DiskFree("");
  ShowHeaderAgain(state, fm);
}

void ShowHeaderAgain(ProgramState& state, FileManagerState& fm) {
  Console& console = state.console;
  const ColourScheme& colours = state.colours;
  DrawTitle(console, "DIRECTORY: ", fm.currentPath, colours.frameColour, colours.promptColour);
  std::string freeField = FormatByteCount(fm.shownFree);
  freeField.resize(12, ' ');
  const int infoRow = state.statusRow - 1;  // row 24 at 25 rows
  console.PrintAt(" BYTES FREE = " + std::string(66, ' '), infoRow, 1, colours.infoColour);
  console.PrintAt("F1 = FUNCTION BOX ", infoRow, 63, colours.infoColour);
  console.PrintAt(freeField, infoRow, 15, colours.infoColour);
  state.ShowBanner();
}

Outcome Refuse(ProgramState& state, FileManagerState&) {
  state.ErrorTone();
  return Next::Reload;
}

}  // namespace tolv
