// CTRL-F4: delete the marked files, with a question per file.
#include <string>

#include "console/status_line.h"
#include "console/whole_key.h"
#include "filemgr/cmd_text.h"
#include "filemgr/commands.h"
#include "filemgr/listed_entry.h"

namespace tolv {

using namespace cmd;

Outcome DeleteMarked(ProgramState& state, FileManagerState& fm) {
  if (!state.diskWritable) return Refuse(state, fm);
  if (fm.markedSize == 0) {
    state.Acknowledge(" NO FILES MARKED - PRESS ANY KEY TO CONTINUE ");
    return Next::Continue;
  }
  bool all = false;  // "A" answered: the later files go without a question
  const int last = fm.dirCount + fm.fileCount;
  for (int i = fm.dirCount + 1; i <= last && i < static_cast<int>(state.entryList.size()); ++i) {
    if (!IsMarked(state.entryList[i])) continue;
    const std::string listedName = TrimTrailingBlanks(EntryNameField(state.entryList[i]));
    const std::string fullName = fm.sourceDir + listedName;
    state.ShowBanner();
    if (!all) {
      ShowStatus(state.console, " DELETE " + fullName + "? [*Y/N/A] ", state.statusRow, kProgressAttribute);
      state.console.MoveCursor({.visible = true});
      // An extended key answers as a key of its own (Char 0): it deletes.
      const unsigned char answer = WaitWholeKey(state.console).Char();
      if (answer == key::Esc) break;
      if (answer == 'N' || answer == 'n') continue;
      all = answer == 'A' || answer == 'a';
    }
    // The file asked about is the one the list showed, by its host name;
    // one renamed, removed or replaced since is refused with CAN'T DELETE,
    // and no other file is touched.
    const std::string path = ListedFilePath(state, fm.sourceDir, i);
    if (!IsListedFile(state, path, i)) {
      ShowHeader(state, fm);
      FlushAndAcknowledge(state, " CAN'T DELETE " + fullName + " - PRESS ANY KEY TO CONTINUE ");
      continue;
    }
    state.dos.DeleteFile(path);
    const bool failed = state.dos.DosFailed();
    ShowHeader(state, fm);
    if (failed) {
      FlushAndAcknowledge(state, " FILE IS MARKED READ ONLY - PRESS ANY KEY TO CONTINUE ");
    }
  }
  state.console.MoveCursor({.visible = false});
  fm.currentPath = FullListingPath(fm.currentPath);
  DrawListTitle(state, fm.currentPath);
  fm.currentEntry = 1;
  return Outcome::Reloaded(fm.lastSort);
}

}  // namespace tolv
