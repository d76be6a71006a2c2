#pragma once
// The search screen: the row-1 heading, the result lines and the page
// prompts, all in the stream console's current colours.
#include <string>
#include <string_view>

#include "console/console.h"
#include "program/program_state.h"
#include "search/hit_page.h"

namespace tolv {

// Row 1: "SEARCHING" at column 2 and 69 blanks, then startDir + "*.*" from
// column 12. A heading too long for columns 12-79 shows its end behind
// "...", so that it keeps to its row.
void ShowSearchHeading(Console& console, std::string_view startDir);
// A result line at (row, 2), then a line end. A line too long for columns
// 2-80 shows its end (name, size, date, time) behind "...", so that every
// match keeps its own row.
void ShowResultLine(Console& console, std::string_view line, int row);
// "PRESS ANY KEY TO CONTINUE" at row 25, column 2; one key taken; the screen
// cleared in screenFg on screenBg. With `page` the key is taken through it
// (see HitPage::Wait): true when a hit was chosen, and the screen is left
// as it is.
bool PausePage(ProgramState& state, HitPage* page = nullptr);

}  // namespace tolv
