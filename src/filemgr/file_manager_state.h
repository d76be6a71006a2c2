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
  // What the list window draws at its next call; nothing after ENTER or ESC
  // closed it, when it is drawn in full (and the marked total is not shown
  // again unless marks are set).
  std::optional<Redraw> listMode = Redraw::Full;
  ListWindowState listWindow;
  bool reloadList = false;
  // The free bytes the header shows, from its last drawing: a redraw at
  // another height shows the same.
  std::int64_t shownFree = 0;
  SortKey sortRequest = SortKey::None;
  SortKey lastSort = SortKey::None;
  std::int64_t markedSize = 0;
  bool refreshMarked = false;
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
  Continue,  // next pass; the list is redrawn according to listMode
  Reload,    // the reload step, without rebuilding the screen
  Rebuild,   // the screen rebuild (which reloads)
  Leave,     // return from FileManager
};

}  // namespace tolv
