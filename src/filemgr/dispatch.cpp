#include "filemgr/dispatch.h"

#include <cctype>
#include <string>

#include "console/status_line.h"
#include "console/whole_key.h"
#include "filemgr/commands.h"
#include "filemgr/marking.h"
#include "model/sort.h"

namespace tolv {

namespace {

// ENTER on "..", a subdirectory or a drive entry. With files marked, any
// answer but "Y" puts the listed path and the highlight back, so the old list
// stays with its marks.
Next EnterWithMarks(ProgramState& state, FileManagerState& fm) {
  if (fm.currentEntry < 1 || fm.currentEntry > fm.dirCount) return Next::Continue;  // empty list
  const std::string pathBefore = fm.currentPath;
  const int entryBefore = fm.currentEntry;
  const Next next = EnterEntry(state, fm);
  if (next != Next::Continue || fm.markedSize == 0) return next;
  if (!ConfirmDroppingMarks(state)) {
    fm.currentPath = pathBefore;
    fm.currentEntry = entryBefore;
    fm.reloadList = false;
    fm.sortRequest = SortKey::None;
    fm.key.reset();
    fm.listMode = Redraw::Rows;
  }
  state.ShowBanner();
  return Next::Continue;
}

// ESC while files are marked (without marks FileManager returns at once).
Next QuitWithMarks(ProgramState& state, FileManagerState& fm) {
  const bool quit = ConfirmDroppingMarks(state);
  if (!quit) {
    fm.key.reset();
    fm.listMode = Redraw::Rows;
  }
  state.ShowBanner();
  return quit ? Next::Leave : Next::Continue;
}

Next SortBy(FileManagerState& fm, SortKey request) {
  fm.listWindow.functionBoxShown = false;
  fm.sortRequest = request;
  fm.listMode = Redraw::Rows;
  return Next::Continue;
}

}  // namespace

bool ConfirmDroppingMarks(ProgramState& state) {
  Console& console = state.console;
  ShowStatus(console, " FILES ARE MARKED. CONTINUE ANYWAY? [Y/*N] ", state.statusRow,
             state.colours.statusColour);
  state.ErrorTone();
  console.MoveCursor({.visible = true});
  // An extended key is an answer too (a "no").
  const Key answer = WaitWholeKey(console);
  // Hidden again after the answer: left shown, it would blink on the corner
  // of the list frame, where the list screen parks the cursor between keys.
  console.MoveCursor({.visible = false});
  return std::toupper(answer.Char()) == 'Y';
}

Next DispatchKey(ProgramState& state, FileManagerState& fm) {
  if (!fm.key) return Next::Continue;
  if (fm.key->IsChar()) {
    if (*fm.key == Key::Enter()) return EnterWithMarks(state, fm);
    if (*fm.key == Key::Esc()) return QuitWithMarks(state, fm);
    return Next::Continue;
  }
  switch (fm.key->Scan()) {
    case scan::F1: {
      fm.listWindow.functionBoxShown = true;
      int row = 0;
      int column = 0;
      ShowFunctionBox(state, row, column, fm.listWindow.functionBoxShown, fm.functionBoxAgain);
      return Next::Continue;
    }
    case scan::F2: return ChangeOrMakeDir(state, fm);
    case scan::F3: return CopyOrMove(state, fm, false);
    case scan::F4: return CopyOrMove(state, fm, true);
    case scan::F5: return SearchCommand(state, fm);
    case scan::ShiftF5: return FindDescriptionCommand(state, fm);
    case scan::F6: return SortBy(fm, SortKey::Name);
    case scan::F7: return SortBy(fm, SortKey::Extension);
    case scan::F8: return SortBy(fm, SortKey::Date);
    case scan::F9: return EditLog(state, fm);
    case scan::F10: return StepColours(state, fm, true);
    case scan::F11: return StepColours(state, fm, false);
    case scan::F12: return ShowTree(state, fm);
    case scan::AltF4: return RemoveDirectory(state, fm);
    case scan::ShiftF4: return RenameEntryCommand(state, fm);
    case scan::CtrlF4: return DeleteMarked(state, fm);
    case scan::AltC: ClearAllMarks(state, fm); return Next::Continue;
    case scan::AltM: MarkAll(state, fm); return Next::Continue;
    default: return Next::Continue;  // no command: the rows were redrawn, nothing else
  }
}

}  // namespace tolv
