#pragma once
// The key table of the file list: each key with its command and its text in
// the function box. DispatchKey runs the command of a key that ListWindow
// handed back and says how the list screen goes on; ShowFunctionBox draws
// the texts.
#include <span>
#include <string_view>

#include "console/keys.h"
#include "filemgr/file_manager_state.h"
#include "program/program_state.h"

namespace tolv {

// Where a key's text stands: in the box the first F1 shows, in the box of
// the keys added since (a second F1), or nowhere.
enum class FunctionBoxPart { None, Book, Added };

struct KeyCommand {
  using Run = Outcome (*)(ProgramState&, FileManagerState&);
  Key key;
  Run run;  // nullptr: the list window has handled the key already
  FunctionBoxPart box;
  int boxRow;     // the text's line among the box's key lines, from 1
  int boxColumn;  // 0 the left half, 1 the right half
  // Further lines after '\n' go on in the rows below.
  std::string_view boxText;
};

std::span<const KeyCommand> KeyCommands();

// ENTER on a non-file entry, ESC with marked files, and every extended key.
Outcome DispatchKey(ProgramState& state, FileManagerState& fm);

// The question asked before ENTER or ESC drops the marks; true for "Y".
bool ConfirmDroppingMarks(ProgramState& state);

}  // namespace tolv
