/*
 * Turns a chosen search hit into the list's next state: the path and the entry to highlight are
 * left in the file manager state, and Next::Rebuild is returned.
 */
#include "filemgr/search_hit.h"

#include <string>

#include "filemgr/cmd_target.h"
#include "fs/host_queries.h"

namespace tolv {

Next GoToHit(ProgramState& state, FileManagerState& fm, const ResultHit& hit) {
  fm.currentPath = hit.directory + "*.*";
  fm.currentEntry = 1;
  fm.entryToHighlight = hit.name;
  // The name shown is already set above, so it stands as the fallback when either the directory or
  // the host name gives no result.
  if (hit.hostName) {
    if (auto dir = cmd::ResolveDirectory(state.dos, hit.directory)) {
      if (auto now = CurrentDosName(state.dos, dir->host / *hit.hostName)) fm.entryToHighlight = *now;
    }
  }
  return Next::Rebuild;
}

Next EndResultPages(ProgramState& state, FileManagerState& fm, const SearchTally& tally, HitPage& page) {
  Console& console = state.console;
  console.MoveCursor({.row = tally.resultRow + 1, .column = 2});
  console.ReadKey();  // the ESC that stopped the search, if any
  console.PrintText(std::to_string(tally.foundCount) + " FILE(S) FOUND - " + "PRESS ANY KEY TO CONTINUE ",
                    true);
  if (page.Wait(state, state.colours.barColour)) return GoToHit(state, fm, *page.Chosen());
  return Next::Rebuild;
}

}  // namespace tolv
