#pragma once
// The F3 search of both modes.
#include <optional>
#include <string>
#include <string_view>

#include "program/program_state.h"
#include "viewer/line_store.h"
#include "viewer/viewer.h"

namespace tolv {

struct SearchHit {
  int line = 0;    // from 1
  int column = 0;  // position of the match in the whole line, from 1
};

// Looks for `text` (case significant) from line `fromLine` on, skipping the
// first `offset` characters of that line only; when nothing is found and
// the search did not start at line 1, lines 1 to `fromLine` are searched
// again from their starts.
std::optional<SearchHit> FindText(const LineStore& lines, std::string_view text, int fromLine, int offset);

// Asks "SEARCH FOR: " and shows the next match, or says "NOT FOUND - ".
void SearchCommand(ProgramState& state, Viewer& viewer);

}  // namespace tolv
