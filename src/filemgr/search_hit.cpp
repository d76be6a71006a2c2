#include "filemgr/search_hit.h"

#include "filemgr/cmd_target.h"
#include "fs/host_queries.h"

namespace tolv {

Next GoToHit(ProgramState& state, FileManagerState& fm, const ResultHit& hit) {
  fm.currentPath = hit.directory + "*.*";
  fm.currentEntry = 1;
  fm.entryToHighlight = hit.name;
  if (hit.hostName) {
    if (auto dir = cmd::ResolveDirectory(state.dos, hit.directory)) {
      if (auto now = CurrentDosName(state.dos, dir->host / *hit.hostName)) fm.entryToHighlight = *now;
    }
  }
  return Next::Rebuild;
}

}  // namespace tolv
