// F5: asks for a file name (with wildcards and a start directory), walks the
// tree from there with SearchFiles, removes the search's temporary files and
// reports the number of files found. On every results page Up and Down
// move a highlight over the hits shown, and ENTER lists the directory of
// the one highlighted.
#include <string>
#include <string_view>

#include "console/line_editor.h"
#include "filemgr/cmd_text.h"
#include "filemgr/commands.h"
#include "filemgr/search_hit.h"
#include "search/hit_page.h"
#include "search/search_files.h"
#include "search/search_screen.h"
#include "util/text.h"

namespace tolv {
namespace {

constexpr int kAnswerLength = 50;

// The answer split into the start directory (ending in "\") and the name.
// A backslash in the last position does not count: "C:\DOS\" gives the
// start directory "C:\" and the name "DOS\".
void SplitAnswer(const std::string& answer, const std::string& currentPath, std::string& startDir,
                 std::string& name) {
  const std::size_t k = answer.size() < 2 ? std::string::npos : answer.find_last_of('\\', answer.size() - 2);
  if (k != std::string::npos) {
    startDir = answer.substr(0, k + 1);
    name = answer.substr(k + 1);
    return;
  }
  startDir = currentPath.substr(0, 3);
  if (startDir.empty() || startDir.back() != '\\') startDir += '\\';
  name = answer;
}

}  // namespace

Outcome SearchCommand(ProgramState& state, FileManagerState& fm) {
  // The search writes its temporary files on the listed drive.
  if (!state.diskWritable) return Refuse(state, fm);

  Console& console = state.console;
  std::string answer;
  const LineEnd end = cmd::AskCommandLine(state, "ENTER SEARCH FILENAME: ", kAnswerLength, answer);
  if (end == LineEnd::Escaped || answer.empty() || answer.find(';') != std::string::npos)
    return Next::Rebuild;

  std::string startDir;
  std::string name;
  SplitAnswer(answer, fm.currentPath, startDir, name);
  name = UpperCase(name);
  startDir = UpperCase(startDir);

  SearchTally tally;
  console.SetColour(state.screenFg, state.screenBg);
  console.ClearScreen();
  if (name.empty() || name.find('.') == std::string::npos) return Next::Rebuild;

  const SearchRequest request{startDir, 1, PrepareSearchPattern(name)};
  HitPage page;
  {
    // The walk asks the same drive facts in every directory.
    const DosServices::Hold hold = state.dos.HoldDriveFacts();
    // Every directory's listing is written in the same directory: it stays
    // open for the walk, its real place checked as each level's file is
    // opened (the interpreter then keeps that file open for the walk).
    const DosServices::Hold placesHold = state.dos.HoldWritePlaces();
    SearchFiles(state, request, tally, &page);
  }
  // After a failed search, which has reported its error, the listing
  // files go without another message. Only the search's own files are
  // removed: a file of the user's named like one stays.
  if (state.ErrorStands()) {
    RemoveSearchTempFiles(state);
    return Next::Leave;
  }
  if (const DosError code = RemoveSearchTempFiles(state); code != DosError::None) {
    state.ErrorTrap(StatementErrorFor(code));
    return Next::Leave;
  }
  if (page.Chosen()) return GoToHit(state, fm, *page.Chosen());

  return EndResultPages(state, fm, tally, page);
}

}  // namespace tolv
