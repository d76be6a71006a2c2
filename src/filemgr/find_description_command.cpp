// SHIFT-F5: asks for a text and shows every entry of the listed directory's
// tree whose description holds it, on the pages of the file search, with
// the same way to go to a hit. It only reads: on a write-protected drive it
// reads the logs that are there.
#include <string>

#include "console/line_editor.h"
#include "filemgr/cmd_text.h"
#include "filemgr/commands.h"
#include "filemgr/search_hit.h"
#include "model/format.h"
#include "search/find_description.h"
#include "search/hit_page.h"

namespace tolv {

namespace {

constexpr int kAnswerLength = 40;  // a description's length

}  // namespace

Outcome FindDescriptionCommand(ProgramState& state, FileManagerState& fm) {
  Console& console = state.console;
  std::string answer;
  const LineEnd end = cmd::AskCommandLine(state, " FIND DESCRIPTION: ", kAnswerLength, answer);
  if (end == LineEnd::Escaped || answer.empty()) return Next::Rebuild;

  std::string startDir = DirPart(fm.currentPath);
  if (startDir.empty() || startDir.back() != '\\') startDir += '\\';
  SearchTally tally;
  console.SetColour(state.screenFg, state.screenBg);
  console.ClearScreen();
  HitPage page;
  FindDescriptions(state, startDir, answer, tally, page);
  if (page.Chosen()) return GoToHit(state, fm, *page.Chosen());

  return EndResultPages(state, fm, tally, page);
}

}  // namespace tolv
