// The file list screen: the loop that reloads, sorts and draws the listed
// directory, takes one key per pass and runs its command.
#include "filemgr/file_manager.h"

#include <optional>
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
}

void SortStep(ProgramState& state, FileManagerState& fm, SortKey key) {
  ShowStatus(state.console, " SORTING FILES ...", state.statusRow, kProgressAttribute);
  SortEntries(state.entryList, fm.dirCount, fm.fileCount, key);
  fm.lastSort = key;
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

// A resize or a click taken in the list's place: what the list draws
// next, when the key was one.
std::optional<Redraw> TakeScreenEvent(ProgramState& state, FileManagerState& fm) {
  if (fm.key == Key::Scan(scan::Resize)) {
    // The same list drawn again, without reading the directory again.
    RebuildScreen(state);
    state.console.ClearBox(3, 1, state.statusRow - 2, 80, state.colours.listColour);
    ShowHeaderAgain(state, fm);
    return Redraw::Full;
  }
  if (fm.key == Key::Scan(scan::Click) || fm.key == Key::Scan(scan::DoubleClick)) {
    // A click highlights the entry on its row; a double click is ENTER on
    // it, typed as the next key.
    if (const std::optional<int> entry =
            EntryAtRow(fm.listWindow, state.entryList, state.console.LastClick().row)) {
      fm.currentEntry = *entry;
      if (fm.key == Key::Scan(scan::DoubleClick)) state.console.PushKey(Key::Enter().Text());
    }
    return Redraw::Rows;
  }
  return std::nullopt;
}

// A command's outcome as the next pass takes it: a full drawing asked for
// shows the marked total again; one after ENTER or ESC closed the list
// does not.
Outcome Settled(Outcome out, bool closed) {
  if (out.redraw == Redraw::Full) out.markedTotal = true;
  if (!out.redraw) out.redraw = closed ? Redraw::Full : Redraw::None;
  return out;
}

// One pass of the loop: load when asked, sort when asked, then draw and
// take keys until one needs a command.
Outcome Pass(ProgramState& state, FileManagerState& fm, const Outcome& asked) {
  if (!PrepareList(state, fm, asked)) return Next::Leave;
  Redraw redraw = asked.redraw.value_or(Redraw::Full);
  bool markedTotal = asked.markedTotal || fm.markedSize != 0;
  while (true) {
    state.console.MoveCursor({.row = ProgramState::listTop, .column = ProgramState::listLeft});
    state.listShown = true;
    // A resize while the list waits for a key draws the screen again at
    // the new height.
    state.console.AcceptScreenEvents(true);
    fm.key =
        ListWindow(state, fm.listWindow, state.entryList, fm.currentEntry,
                   {.width = FileManagerState::listWidth, .rows = state.statusRow - 2, .redraw = redraw});
    state.console.AcceptScreenEvents(false);
    if (const std::optional<Redraw> event = TakeScreenEvent(state, fm)) {
      redraw = *event;
      markedTotal = markedTotal || redraw == Redraw::Full;
      continue;
    }
    const bool f1 = fm.key && !fm.key->IsChar() && fm.key->Scan() == scan::F1;
    fm.functionBoxAgain = f1 && fm.previousKeyWasF1;
    fm.previousKeyWasF1 = f1;
    const bool closed = ClosesList(fm.key);
    if (markedTotal) ShowMarkedSize(state, fm);

    const bool enter = fm.key == Key::Enter();
    const bool space = fm.key == Key::Space();
    const bool esc = fm.key == Key::Esc();
    if (enter && OnFileEntry(fm)) return Settled(RunOrView(state, fm), closed);
    Outcome out = Next::Continue;
    if (space && OnFileEntry(fm)) out = ToggleMark(state, fm);
    if (!closed && (!fm.key || fm.key->IsChar())) {
      out = Settled(out, closed);
      redraw = *out.redraw;
      markedTotal = out.markedTotal;
      continue;
    }
    if (esc && fm.markedSize == 0) return Next::Leave;
    return Settled(DispatchKey(state, fm), closed);
  }
}

}  // namespace

void FileManager(ProgramState& state) {
  FileManagerState fm;
  state.entryList.assign(2, std::string());
  state.statusRow = state.console.Rows();
  state.diskWritable = true;
  Outcome next = Next::Rebuild;
  while (next.next != Next::Leave) {
    if (next.next == Next::Rebuild) RebuildScreen(state);
    if (next.next == Next::Rebuild || next.next == Next::Reload) next = ReloadStep(state, fm, next);
    next = Pass(state, fm, next);
  }
}

Outcome ReloadStep(ProgramState& state, FileManagerState& fm, Outcome asked) {
  fm.lastDrive = state.dos.LastDrive();
  asked.next = Next::Continue;
  asked.redraw = Redraw::Full;
  asked.markedTotal = true;
  asked.reload = true;
  return asked;
}

bool PrepareList(ProgramState& state, FileManagerState& fm, const Outcome& asked) {
  if (asked.reload) {
    fm.markedSize = 0;
    fm.dirCount = 0;
    fm.fileCount = 0;
    LoadDirectory(state, fm.lastDrive, fm.currentPath, fm.dirCount, fm.fileCount);
    if (state.errorCode != 0 && state.diskWritable) return false;
    state.console.ClearBox(3, 1, state.statusRow - 2, 80, state.colours.listColour);
    ShowHeader(state, fm);
  }
  fm.sourceDir = DirPart(fm.currentPath);
  // A list without any entry (one drive, an empty root) still shows its
  // window and takes keys, so that ESC and the commands work.
  if (asked.sort != SortKey::None && fm.dirCount + fm.fileCount > 0) SortStep(state, fm, asked.sort);
  if (fm.entryToHighlight) HighlightAskedEntry(state, fm);
  return true;
}

}  // namespace tolv
