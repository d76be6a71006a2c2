#pragma once
// The state of one call of FileManager.
#include <cstdint>
#include <optional>
#include <string>

#include "console/keys.h"
#include "filemgr/list_window.h"
#include "model/sort.h"
#include "program/entry_list.h"

namespace tolv {

struct FileManagerState {
  std::string currentPath;
  std::string sourceDir;
  EntryCount dirCount = 0;
  EntryCount fileCount = 0;
  int currentEntry = 0;
  ListWindowState listWindow;
  // The free bytes the header shows, from its last drawing: a redraw at
  // another height shows the same.
  std::int64_t shownFree = 0;
  SortKey lastSort = SortKey::None;
  std::int64_t markedSize = 0;
  std::optional<Key> key;  // the key that ended the list window
  // F1 ended the list window the time before too: the box of the keys added
  // since is shown below the function box.
  bool functionBoxAgain = false;
  bool previousKeyWasF1 = false;
  std::string savedPath;
  std::string copyTarget;
  std::string commandLine;  // last arguments typed for a program
  int lastDrive = 0;        // character code from LastDrive
  // The name of the entry to highlight once the next load has listed it
  // (a search hit gone to), compared in any case.
  std::optional<std::string> entryToHighlight;
  static constexpr int listWidth = 78;
};

// How a command leaves the list screen.
enum class Next {
  Continue,  // next pass, as the rest of the outcome says
  Reload,    // the reload step (the drives counted anew), without rebuilding the screen
  Rebuild,   // the screen rebuild (which reloads)
  Leave,     // return from FileManager
};

// Everything a command asks of the list screen's next pass. A command that
// only says how the screen goes on returns its Next.
struct Outcome {
  Outcome() = default;
  Outcome(Next how) : next(how) {}

  Next next = Next::Continue;
  // What the list window draws at its next call. Nothing: as the key left
  // it (nothing drawn again; in full after ENTER or ESC closed the list,
  // the marked total then not shown again unless files are marked).
  std::optional<Redraw> redraw;
  bool reload = false;           // the directory read again first
  SortKey sort = SortKey::None;  // the list sorted by this key first
  bool markedTotal = false;      // the marked total shown again after the next key

  // The entry rows and the highlight drawn again.
  static Outcome Rows() {
    Outcome o;
    o.redraw = Redraw::Rows;
    return o;
  }
  // Drawn in full (the marked total with it).
  static Outcome Full() {
    Outcome o;
    o.redraw = Redraw::Full;
    return o;
  }
  // The directory read again and sorted by `sort`, then drawn in full.
  static Outcome Reloaded(SortKey sort) {
    Outcome o = Full();
    o.reload = true;
    o.sort = sort;
    return o;
  }
};

}  // namespace tolv
