// The search screen's heading, result lines and page prompts.
#include "search/search_screen.h"

namespace tolv {
namespace {

constexpr int kHeadingColumn = 12;
constexpr int kHeadingWidth = 79 - kHeadingColumn + 1;
constexpr int kResultColumn = 2;
constexpr int kResultWidth = 80 - kResultColumn + 1;

}  // namespace

void ShowSearchHeading(Console& console, std::string_view startDir) {
  console.MoveCursor({.row = 1, .column = 2});
  console.PrintText("SEARCHING" + std::string(69, ' '));
  console.MoveCursor({.row = 1, .column = kHeadingColumn});
  const std::string heading = std::string(startDir) + "*.*";
  console.PrintText(std::string_view(heading).substr(0, kHeadingWidth));
}

void ShowResultLine(Console& console, std::string_view line, int row) {
  console.MoveCursor({.row = row, .column = kResultColumn});
  console.PrintText(line.substr(0, kResultWidth), true);
}

void PausePage(ProgramState& state) {
  Console& console = state.console;
  console.MoveCursor({.row = 25, .column = 2});
  console.PrintText("PRESS ANY KEY TO CONTINUE");
  TakeWholeKey(console);
  console.SetColour(state.screenFg, state.screenBg);
  console.ClearScreen();
}

void TakeWholeKey(Console& console) {
  if (console.WaitKey() == 0) console.WaitKey();
}

}  // namespace tolv
