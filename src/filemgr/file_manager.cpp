// The file list screen: the loop that reloads, sorts and draws the listed
// directory, takes one key per pass and runs its command.
#include "filemgr/file_manager.h"

#include <string>

#include "console/status_line.h"
#include "filemgr/cmd_text.h"
#include "filemgr/commands.h"
#include "filemgr/dispatch.h"
#include "filemgr/file_manager_state.h"
#include "filemgr/list_window.h"
#include "filemgr/marking.h"
#include "model/format.h"
#include "model/load_directory.h"
#include "model/sort.h"

namespace tolv {

namespace {

constexpr int kMarkedAreaColumn = 30;

// The row above the status line (24 at 25 rows).
int InfoRow(const ProgramState& state) { return state.statusRow - 1; }

// Entered at the start and after every command that left the list screen:
// the screen takes the terminal's height, the status line its last row.
void RebuildScreen(ProgramState& state) {
  Console& console = state.console;
  console.AdoptHeight();
  state.statusRow = console.Rows();
  console.SetTextMode();
  if (state.videoKind != 1) console.SetPalette(7, 63);
  console.SetColour(state.screenFg, state.screenBg);
  console.ClearScreen();
  console.MoveCursor({.visible = false});
}

// Asks for a fresh load and a full redraw.
void ReloadStep(ProgramState& state, FileManagerState& fm) {
  fm.lastDrive = state.dos.LastDrive();
  fm.listMode = Redraw::Full;
  fm.reloadList = true;
}

// Row 24, columns 30-61: the total of the marked files, or blanks.
void ShowMarkedSize(ProgramState& state, FileManagerState& fm) {
  Console& console = state.console;
  if (fm.markedSize != 0) {
    std::string field = FormatByteCount(fm.markedSize);
    field.resize(12, ' ');
    console.PrintAt("MARKED FILE SIZE = " + field, InfoRow(state), kMarkedAreaColumn,
                    state.colours.markedColour);
  } else {
    console.PrintAt(std::string(32, ' '), InfoRow(state), kMarkedAreaColumn, state.colours.infoColour);
    state.ShowBanner();
  }
  fm.refreshMarked = false;
}

void SortStep(ProgramState& state, FileManagerState& fm) {
  ShowStatus(state.console, " SORTING FILES ...", state.statusRow, kProgressAttribute);
  SortEntries(state.entryList, fm.dirCount, fm.fileCount, fm.sortRequest);
  fm.lastSort = fm.sortRequest;
  fm.sortRequest = SortKey::None;
  state.ShowBanner();
}

// The highlight on the entry asked for, when the list holds it.
void HighlightAskedEntry(ProgramState& state, FileManagerState& fm) {
  const std::string wanted = UpperCase(*fm.entryToHighlight);
  fm.entryToHighlight.reset();
  const int count = fm.dirCount + fm.fileCount;
  for (int i = 1; i <= count && i < static_cast<int>(state.entryList.size()); ++i) {
    if (UpperCase(cmd::TrimBlanks(cmd::EntryNameField(state.entryList[i]))) == wanted) {
      fm.currentEntry = i;
      return;
    }
  }
}

bool OnFileEntry(const FileManagerState& fm) {
  return fm.currentEntry > fm.dirCount && fm.currentEntry <= fm.dirCount + fm.fileCount;
}

// Loads when due, sorts when asked and puts the highlight where asked.
// False when the load failed in a way that ends the file manager.
bool PrepareList(ProgramState& state, FileManagerState& fm) {
  if (fm.reloadList) {
    fm.markedSize = 0;
    fm.dirCount = 0;
    fm.fileCount = 0;
    LoadDirectory(state, fm.lastDrive, fm.currentPath, fm.dirCount, fm.fileCount);
    if (state.errorCode != 0 && state.diskWritable) return false;
    state.console.ClearBox(3, 1, state.statusRow - 2, 80, state.colours.listColour);
    ShowHeader(state, fm);
    fm.reloadList = false;
  }
  fm.sourceDir = DirPart(fm.currentPath);
  // A list without any entry (one drive, an empty root) still shows its
  // window and takes keys, so that ESC and the commands work.
  if (fm.sortRequest != SortKey::None) {
    if (fm.dirCount + fm.fileCount > 0) {
      SortStep(state, fm);
    } else {
      fm.sortRequest = SortKey::None;
    }
  }
  if (fm.entryToHighlight && !fm.reloadList) HighlightAskedEntry(state, fm);
  if (fm.markedSize != 0) fm.refreshMarked = true;
  return true;
}

// A resize or a click taken in the list's place: whether the key was one.
bool TakeScreenEvent(ProgramState& state, FileManagerState& fm) {
  if (fm.key == Key::Scan(scan::Resize)) {
    // The same list drawn again, without reading the directory again.
    RebuildScreen(state);
    state.console.ClearBox(3, 1, state.statusRow - 2, 80, state.colours.listColour);
    ShowHeaderAgain(state, fm);
    fm.listMode = Redraw::Full;
    return true;
  }
  if (fm.key == Key::Scan(scan::Click) || fm.key == Key::Scan(scan::DoubleClick)) {
    // A click highlights the entry on its row; a double click is ENTER on
    // it, typed as the next key.
    if (const std::optional<int> entry =
            EntryAtRow(fm.listWindow, state.entryList, state.console.LastClick().row)) {
      fm.currentEntry = *entry;
      if (fm.key == Key::Scan(scan::DoubleClick)) state.console.PushKey(Key::Enter().Text());
    }
    fm.listMode = Redraw::Rows;
    return true;
  }
  return false;
}

// One pass of the loop: load when due, sort when asked, then draw and take
// keys until one needs a command.
Next Pass(ProgramState& state, FileManagerState& fm) {
  if (!PrepareList(state, fm)) return Next::Leave;
  while (true) {
    if (fm.listMode == Redraw::Full) fm.refreshMarked = true;
    state.console.MoveCursor({.row = ProgramState::listTop, .column = ProgramState::listLeft});
    state.listShown = true;
    // A resize while the list waits for a key draws the screen again at
    // the new height.
    state.console.AcceptScreenEvents(true);
    fm.key = ListWindow(state, fm.listWindow, state.entryList, fm.currentEntry,
                        {.width = FileManagerState::listWidth,
                         .rows = state.statusRow - 2,
                         .redraw = fm.listMode.value_or(Redraw::Full)});
    state.console.AcceptScreenEvents(false);
    if (TakeScreenEvent(state, fm)) continue;
    const bool f1 = fm.key && !fm.key->IsChar() && fm.key->Scan() == scan::F1;
    fm.functionBoxAgain = f1 && fm.previousKeyWasF1;
    fm.previousKeyWasF1 = f1;
    const bool closed = ClosesList(fm.key);
    fm.listMode = closed ? std::nullopt : std::optional(Redraw::None);
    if (fm.refreshMarked) ShowMarkedSize(state, fm);

    const bool enter = fm.key == Key::Enter();
    const bool space = fm.key == Key::Space();
    const bool esc = fm.key == Key::Esc();
    if (enter && OnFileEntry(fm)) return RunOrView(state, fm);
    if (space && OnFileEntry(fm)) {
      ToggleMark(state, fm);
      fm.listMode = Redraw::Rows;
    }
    if (!closed && (!fm.key || fm.key->IsChar())) continue;
    if (esc && fm.markedSize == 0) return Next::Leave;
    return DispatchKey(state, fm);
  }
}

}  // namespace

void FileManager(ProgramState& state) {
  FileManagerState fm;
  state.entryList.assign(2, std::string());
  state.statusRow = state.console.Rows();
  state.diskWritable = true;
  Next next = Next::Rebuild;
  while (next != Next::Leave) {
    if (next == Next::Rebuild) RebuildScreen(state);
    if (next == Next::Rebuild || next == Next::Reload) ReloadStep(state, fm);
    next = Pass(state, fm);
  }
}

}  // namespace tolv
