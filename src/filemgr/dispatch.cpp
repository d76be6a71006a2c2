/*
 * Turns a key that the list window handed back into a command and gives its Outcome to the list
 * screen's loop. The commands sit in one constant table, so the key, the function run and the text
 * in the function box stay together in a row. DispatchKey searches that table, while KeyCommands
 * exposes it for drawing the texts. ENTER and ESC go through wrappers that ask before marks are
 * lost, and the sort keys merely put a request into the Outcome, which PrepareList carries out on
 * the next pass.
 */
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
Outcome EnterWithMarks(ProgramState& state, FileManagerState& fm) {
  if (fm.currentEntry < 1 || fm.currentEntry > fm.dirCount) return Next::Continue;  // empty list
  // Both values are saved before EnterEntry runs, because it overwrites currentPath and sets
  // currentEntry to 1 before the question is asked.
  const std::string pathBefore = fm.currentPath;
  const int entryBefore = fm.currentEntry;
  Outcome entered = EnterEntry(state, fm);
  // A drive that fails its check comes back as Next::Reload and passes through without a question.
  // With no marked total there is nothing to ask about either.
  if (entered.next != Next::Continue || fm.markedSize == 0) return entered;
  if (!ConfirmDroppingMarks(state)) {
    fm.currentPath = pathBefore;
    fm.currentEntry = entryBefore;
    fm.key.reset();
    // This replaces the reload that EnterEntry asked for; a reload would make PrepareList zero
    // markedSize and read the directory again.
    entered = Outcome::Rows();
  }
  state.ShowBanner();
  return entered;
}

// ESC while files are marked (without marks FileManager returns at once).
Outcome QuitWithMarks(ProgramState& state, FileManagerState& fm) {
  const bool quit = ConfirmDroppingMarks(state);
  if (!quit) fm.key.reset();
  state.ShowBanner();
  // Leave ends the loop in FileManager, while Rows goes on with the same list and its marks.
  return quit ? Outcome(Next::Leave) : Outcome::Rows();
}

// Sorts nothing itself: PrepareList sees the request and calls SortStep, provided the list has
// entries. SortStep also stores the key in lastSort, so after F8 a later reload that passes
// lastSort sorts by date again.
Outcome SortBy(SortKey request) {
  Outcome sorted = Outcome::Rows();
  sorted.sort = request;
  return sorted;
}

}  // namespace

// Only asks; the marks are left as they are, and the caller acts on the answer.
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
  // Both "y" and "Y" agree. Every other key, ENTER included, counts as the default "no".
  return std::toupper(answer.Char()) == 'Y';
}

namespace {

// Pass sets functionBoxAgain before dispatching: false for a first F1, true for one that directly
// follows another.
Outcome ShowBox(ProgramState& state, FileManagerState& fm) {
  int row = 0;
  int column = 0;
  ShowFunctionBox(state, row, column, true, fm.functionBoxAgain);
  return Next::Continue;
}

using enum FunctionBoxPart;
using Run = KeyCommand::Run;
// A lambda without captures converts to the plain function pointer that Run is, so the fixed flag
// (false copies, true moves) needs no field in the table.
constexpr Run kCopy = [](ProgramState& s, FileManagerState& fm) { return CopyOrMove(s, fm, false); };
constexpr Run kMove = [](ProgramState& s, FileManagerState& fm) { return CopyOrMove(s, fm, true); };
constexpr Run kSortName = [](ProgramState&, FileManagerState&) { return SortBy(SortKey::Name); };
constexpr Run kSortExtension = [](ProgramState&, FileManagerState&) { return SortBy(SortKey::Extension); };
constexpr Run kSortDate = [](ProgramState&, FileManagerState&) { return SortBy(SortKey::Date); };
constexpr Run kForeground = [](ProgramState& s, FileManagerState& fm) { return StepColours(s, fm, true); };
constexpr Run kBackground = [](ProgramState& s, FileManagerState& fm) { return StepColours(s, fm, false); };
constexpr Run kClearAll = ClearAllMarks;
constexpr Run kMarkAll = MarkAll;

// clang-format off
constexpr KeyCommand kKeyCommands[] = {
    // key                     command                    box    row col  text
    {Key::Scan(scan::F1),      ShowBox,                   None,  0,  0,   ""},
    {Key::Scan(scan::F2),      ChangeOrMakeDir,           Book,  1,  0,   "F2=Change/Make DIR"},
    {Key::Scan(scan::F3),      kCopy,                     Book,  2,  0,   "F3=Copy Marked Files"},
    {Key::Scan(scan::F4),      kMove,                     Book,  3,  0,   "F4=Move Marked Files"},
    {Key::Scan(scan::AltF4),   RemoveDirectory,           Book,  4,  0,   "ALT-F4=Remove DIR"},
    {Key::Scan(scan::CtrlF4),  DeleteMarked,              Book,  5,  0,   "CTRL-F4=Delete Files"},
    {Key::Scan(scan::F5),      SearchCommand,             Book,  6,  0,   "F5=Search for Files"},
    {Key::Scan(scan::F6),      kSortName,                 Book,  7,  0,   "F6=Sort by File Name"},
    {Key::Scan(scan::F7),      kSortExtension,            Book,  8,  0,   "F7=Sort by Extension"},
    {Key::Scan(scan::F8),      kSortDate,                 Book,  9,  0,   "F8=Sort by File Date"},
    {Key::Scan(scan::F9),      EditLog,                   Book,  1,  1,   "F9=Edit DIR LOG File"},
    {Key::Scan(scan::F10),     kForeground,               Book,  2,  1,   "F10=Foreground Color"},
    {Key::Scan(scan::F11),     kBackground,               Book,  3,  1,   "F11=Background Color"},
    {Key::Scan(scan::F12),     ShowTree,                  Book,  4,  1,   "F12=Directory Tree"},
    {Key::Enter(),             EnterWithMarks,            Book,  5,  1,   "ENTER=Run Program or\n      View Text File"},
    {Key::Space(),             nullptr,                   Book,  7,  1,   "SPACE=Mark/Clear Files"},
    {Key::Scan(scan::AltM),    kMarkAll,                  Book,  8,  1,   "ALT-M/C=Mark/Clear All"},
    {Key::Scan(scan::AltC),    kClearAll,                 None,  0,  0,   ""},
    {Key::Esc(),               QuitWithMarks,             Book,  9,  1,   "ESC=Quit File Manager"},
    {Key::Scan(scan::ShiftF4), RenameEntryCommand,        Added, 1,  0,   "SHIFT-F4=Rename Entry"},
    {Key::Scan(scan::ShiftF5), FindDescriptionCommand,    Added, 1,  1,   "SHIFT-F5=Find in LOGs"},
};
// clang-format on

}  // namespace

// The span stays valid for the whole run, since the table has static storage. It also holds rows
// whose box is None, such as F1 and ALT-C.
std::span<const KeyCommand> KeyCommands() { return kKeyCommands; }

Outcome DispatchKey(ProgramState& state, FileManagerState& fm) {
  // Guards the dereference in the loop below, as the key is optional.
  if (!fm.key) return Next::Continue;
  // The first matching row wins, so a second row for the same key would never run. SPACE matches a
  // row with a null run: Pass has already toggled the mark, and the test avoids a call through a
  // null pointer.
  for (const KeyCommand& command : kKeyCommands)
    if (command.key == *fm.key) return command.run ? command.run(state, fm) : Next::Continue;
  return Next::Continue;  // no command: the rows were redrawn, nothing else
}

}  // namespace tolv
