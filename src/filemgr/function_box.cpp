// The framed summary of the command keys shown by F1, made from the key
// table's texts.
#include <array>
#include <string>
#include <string_view>

#include "console/frame_glyphs.h"
#include "filemgr/commands.h"
#include "filemgr/dispatch.h"
#include "filemgr/function_box_text.h"

namespace tolv {

namespace {

// Lays the key table's texts out as lines of 47 characters and prints them in double frames.
// KeyLines fills the lines of one part of the box; FunctionBoxText and FunctionBoxAddedText each
// build theirs once, at the first call, and hand out views into static strings. ShowFunctionBox
// only places and frames those lines.
constexpr std::string_view kTitle = "          TOLV - FILE MANAGER OPTIONS          ";
static_assert(kTitle.size() == kFunctionBoxInner);
// A line of the box: a blank, then two halves of 23 characters.
constexpr std::size_t kHalfWidth = (kFunctionBoxInner - 1) / 2;

// The key lines of one part of the box, from the key table's texts.
template <std::size_t Lines>
std::array<std::string, Lines> KeyLines(FunctionBoxPart part) {
  std::array<std::string, Lines> lines;
  for (std::string& line : lines) line.assign(kFunctionBoxInner, ' ');
  for (const KeyCommand& command : KeyCommands()) {
    if (command.box != part) continue;
    std::string_view text = command.boxText;
    // Rows count from 1 in the table and from 0 here. A text with line breaks runs on into the
    // rows below, and what passes the last row is dropped.
    for (std::size_t row = static_cast<std::size_t>(command.boxRow) - 1; row < Lines; ++row) {
      const std::size_t end = text.find('\n');
      const std::string_view first = text.substr(0, end);
      // Column 0 starts at character 1, column 1 at 1 + 23 = 24. As many characters go as come, so
      // the line stays 47 long while a piece has at most 23.
      lines[row].replace(1 + static_cast<std::size_t>(command.boxColumn) * kHalfWidth, first.size(), first);
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
  }
  return lines;
}

}  // namespace

const std::array<std::string_view, 10>& FunctionBoxText() {
  // The views in `text` point into `keys`, which must therefore be static too and built first.
  static const std::array<std::string, 9> keys = KeyLines<9>(FunctionBoxPart::Book);
  static const std::array<std::string_view, 10> text = {kTitle,  keys[0], keys[1], keys[2], keys[3],
                                                        keys[4], keys[5], keys[6], keys[7], keys[8]};
  return text;
}

std::string_view FunctionBoxAddedText() {
  static const std::array<std::string, 1> keys = KeyLines<1>(FunctionBoxPart::Added);
  return keys[0];
}

void ShowFunctionBox(ProgramState& state, int& row, int& column, bool shown, bool added) {
  // Set even when nothing is drawn, so the caller gets the position either way.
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
  // From row 5 the frame spans rows 7 to 19, with the keys on rows 10 to 18.
  line(row + 2, frame::kDoubleTopLeft + rule + frame::kDoubleTopRight);
  line(row + 3, frame::kDoubleVertical + std::string(text[0]) + frame::kDoubleVertical);
  line(row + 4, frame::kDoubleTeeRight + rule + frame::kDoubleTeeLeft);
  for (int i = 1; i <= 9; ++i)
    line(row + 4 + i, frame::kDoubleVertical + std::string(text[i]) + frame::kDoubleVertical);
  line(row + 14, frame::kDoubleBottomLeft + rule + frame::kDoubleBottomRight);
  if (!added) return;
  line(row + 15, frame::kDoubleTopLeft + rule + frame::kDoubleTopRight);
  line(row + 16, frame::kDoubleVertical + std::string(FunctionBoxAddedText()) + frame::kDoubleVertical);
  line(row + 17, frame::kDoubleBottomLeft + rule + frame::kDoubleBottomRight);
}

}  // namespace tolv
