// The search screen's heading, result lines and page prompts.
#include "search/search_screen.h"

#include "console/whole_key.h"

namespace tolv {
namespace {

constexpr int kHeadingColumn = 12;
constexpr std::size_t kHeadingWidth = 79 - kHeadingColumn + 1;
constexpr int kResultColumn = 2;
constexpr std::size_t kResultWidth = 80 - kResultColumn + 1;

// A text longer than the room keeps its end (the name, size, date and
// time; the deepest directory) behind "...".
std::string FitToWidth(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  return "..." + std::string(text.substr(text.size() - (width - 3)));
}

}  // namespace

void ShowSearchHeading(Console& console, std::string_view startDir) {
  console.MoveCursor({.row = 1, .column = 2});
  console.PrintText("SEARCHING" + std::string(69, ' '));
  console.MoveCursor({.row = 1, .column = kHeadingColumn});
  console.PrintText(FitToWidth(std::string(startDir) + "*.*", kHeadingWidth));
}

void ShowResultLine(Console& console, std::string_view line, int row) {
  console.MoveCursor({.row = row, .column = kResultColumn});
  console.PrintText(FitToWidth(line, kResultWidth), true);
}

bool PausePage(ProgramState& state, HitPage* page) {
  Console& console = state.console;
  console.MoveCursor({.row = console.Rows(), .column = 2});
  console.PrintText("PRESS ANY KEY TO CONTINUE");
  if (page) {
    if (page->Wait(state, state.colours.barColour)) return true;
    page->NewPage();
  } else {
    WaitWholeKey(console);
  }
  console.SetColour(state.screenFg, state.screenBg);
  console.ClearScreen();
  return false;
}

}  // namespace tolv
