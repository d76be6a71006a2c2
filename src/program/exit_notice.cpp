/*
 * Shows the closing text on a cleared screen, holds it until a key is pressed and hands back the
 * exit code. The lines are kept apart from the drawing, so their text can be had without a
 * console.
 */
#include "program/exit_notice.h"

#include "console/whole_key.h"

namespace tolv {

const std::array<std::string_view, 12>& ExitNoticeLines() {
  // Static, as callers get a reference that must outlive the call.
  static constexpr std::array<std::string_view, 12> lines = {
      "  Thank you for using TOLV, the keyboard file manager.",
      "  Your files, their descriptions and your colours are where you left them.",
      "",
      "  Each directory you listed keeps its descriptions and its colours in a",
      "  small log file of its own, named after the directory, with the",
      "  extension .l@g. Copy or move a file with TOLV and its description",
      "  goes along with it.",
      "",
      "  Start TOLV again from any directory to list it. Press F1 in the file",
      "  list to see every command key; ESC leaves the program.",
      "",
      "                           Press any Key to Exit",
  };
  return lines;
}

int ShowExitNotice(ProgramState& state) {
  Console& console = state.console;
  console.SetTextMode();
  // The palette is left alone when videoKind is 1.
  if (state.videoKind != 1) console.SetPalette(7, 7);
  console.SetColour(7, 0, 1);
  console.ClearScreen();
  console.MoveCursor({.row = 1, .column = 1, .visible = false});
  for (std::string_view line : ExitNoticeLines()) console.PrintText(line, true);
  WaitWholeKey(console);
  // Undoes the hiding above, which lasts only while the notice waits.
  console.MoveCursor({.visible = true, .startLine = 6, .endLine = 7});
  return 0;
}

}  // namespace tolv
