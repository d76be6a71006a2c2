// The framed summary of the command keys shown by F1.
#include <array>
#include <string>
#include <string_view>

#include "console/frame_glyphs.h"
#include "filemgr/commands.h"
#include "filemgr/function_box_text.h"

namespace tolv {

static_assert(kFunctionBoxAddedText.size() == kFunctionBoxInner);

const std::array<std::string_view, 10>& FunctionBoxText() {
  static constexpr std::array<std::string_view, 10> text = {
      "          TOLV - FILE MANAGER OPTIONS          ", " F2=Change/Make DIR     F9=Edit DIR LOG File   ",
      " F3=Copy Marked Files   F10=Foreground Color   ", " F4=Move Marked Files   F11=Background Color   ",
      " ALT-F4=Remove DIR      F12=Directory Tree     ", " CTRL-F4=Delete Files   ENTER=Run Program or   ",
      " F5=Search for Files          View Text File   ", " F6=Sort by File Name   SPACE=Mark/Clear Files ",
      " F7=Sort by Extension   ALT-M/C=Mark/Clear All ", " F8=Sort by File Date   ESC=Quit File Manager  ",
  };
  return text;
}

void ShowFunctionBox(ProgramState& state, int& row, int& column, bool shown, bool added) {
  row = 5;
  column = 16;
  if (!shown) return;
  Console& console = state.console;
  const Attribute colour = state.colours.boxColour;
  const std::string rule(kFunctionBoxInner, frame::kDoubleHorizontal);
  auto line = [&](int screenRow, std::string_view text) {
    console.MoveCursor({.row = screenRow, .column = column});
    console.PrintAttr(text, colour);
  };
  const auto& text = FunctionBoxText();
  line(row + 2, frame::kDoubleTopLeft + rule + frame::kDoubleTopRight);
  line(row + 3, frame::kDoubleVertical + std::string(text[0]) + frame::kDoubleVertical);
  line(row + 4, frame::kDoubleTeeRight + rule + frame::kDoubleTeeLeft);
  for (int i = 1; i <= 9; ++i)
    line(row + 4 + i, frame::kDoubleVertical + std::string(text[i]) + frame::kDoubleVertical);
  line(row + 14, frame::kDoubleBottomLeft + rule + frame::kDoubleBottomRight);
  if (!added) return;
  line(row + 15, frame::kDoubleTopLeft + rule + frame::kDoubleTopRight);
  line(row + 16, frame::kDoubleVertical + std::string(kFunctionBoxAddedText) + frame::kDoubleVertical);
  line(row + 17, frame::kDoubleBottomLeft + rule + frame::kDoubleBottomRight);
}

}  // namespace tolv
