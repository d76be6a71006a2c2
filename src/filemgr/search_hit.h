#pragma once
// Going to a hit chosen on a page of search results.
#include "filemgr/file_manager_state.h"
#include "program/program_state.h"
#include "search/hit_page.h"
#include "search/search_files.h"

namespace tolv {

// Lists the directory of the hit with the hit highlighted once it is
// loaded: by the name it goes by now where the hit knows its host name,
// else by the name shown.
Next GoToHit(ProgramState& state, FileManagerState& fm, const ResultHit& hit);
// The last page of results: the count of hits found, then a key; a hit
// chosen there is gone to.
Next EndResultPages(ProgramState& state, FileManagerState& fm, const SearchTally& tally, HitPage& page);

}  // namespace tolv
