// F12: the directory tree of the listed drive, captured from the
// interpreter's TREE command and shown page by page in the list window.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "console/status_line.h"
#include "console/whole_key.h"
#include "filemgr/commands.h"
#include "model/load_directory.h"
#include "program/file_statements.h"
#include "search/search_screen.h"

namespace tolv {
namespace {

constexpr int kTreeColumn = 2;
constexpr std::size_t kRowWidth = 78;
constexpr std::size_t kLineWidth = kRowWidth - 2;  // after the two leading blanks
constexpr int kHeaderLines = 3;
constexpr std::string_view kNoSubdirectories = "No sub-directories exist";
constexpr std::string_view kPressAnyKey = " PRESS ANY KEY TO CONTINUE ";
constexpr std::string_view kTreeFileName = "dirtree.tmp";
constexpr int kTreeFileNames = 10;

// The tree file's name at the drive's root: dirtree.tmp, then dirtree1.tmp
// to dirtree9.tmp.
std::string TreeFileName(int i) {
  return i == 0 ? std::string(kTreeFileName) : "dirtree" + std::to_string(i) + ".tmp";
}

// Two blanks, the line cut to the window, blanks up to 78 characters.
std::string TreeRow(std::string_view line) {
  std::string row = "  " + std::string(line.substr(0, kLineWidth));
  row.resize(kRowWidth, ' ');
  return row;
}

void ShowTreeRow(ProgramState& state, std::string_view text, int row) {
  state.console.MoveCursor({.row = row, .column = kTreeColumn});
  state.console.PrintAttr(text, state.colours.promptColour);
}

void PauseTree(ProgramState& state) {
  ShowStatus(state.console, kPressAnyKey, state.statusRow, state.colours.statusColour);
  WaitWholeKey(state.console);
}

// Runs TREE for the drive into a tree file of the program's own. Its name,
// or nothing when no name was free (the access error has been shown).
std::optional<std::string> CaptureTree(ProgramState& state, const std::string& drive) {
  // A file of the user's under the tree file's name is left alone: the
  // tree goes into the first free name of dirtree1.tmp ... dirtree9.tmp.
  const std::optional<OwnTemporaries::Claimed> claimed = state.temporaries.Claim(
      state.dos, kTreeFileNames, [&drive](int i) { return drive + "\\" + TreeFileName(i); });
  if (!claimed) {
    state.ErrorTrap(DosError::AccessDenied);
    state.errorCode = 0;
    return std::nullopt;
  }
  state.RunCommand("tree " + drive + " > " + claimed->name);
  return claimed->name;
}

// Where the tree's lines ended: the row of the last line read, and the
// lowest row any page wrote on.
struct TreeRows {
  int outputRow = ProgramState::listTop;
  int lowestWritten = 0;
};

// The tree's lines after its header, page by page, with a pause after
// every full page; stops at the end, at a failed read or at the line that
// says there is no subdirectory.
TreeRows ShowTreeLines(ProgramState& state, ProgramFile& tree, int lastTreeRow) {
  TreeRows rows;
  std::string line;
  for (int i = 0; i < kHeaderLines && !tree.AtEnd(); ++i) ReadLine(state, tree, line);
  while (!tree.AtEnd()) {
    ++rows.outputRow;
    if (!ReadLine(state, tree, line) || state.errorCode != 0) break;
    ShowTreeRow(state, TreeRow(line), rows.outputRow);
    rows.lowestWritten = std::max(rows.lowestWritten, rows.outputRow);
    if (line == kNoSubdirectories) break;
    if (rows.outputRow == lastTreeRow) {
      rows.outputRow = ProgramState::listTop;
      PauseTree(state);
    }
  }
  return rows;
}

// The rest of the last page is blanked down to the list's last row, and
// further where an earlier page wrote, so no line of it stays.
void BlankRestOfPage(ProgramState& state, const TreeRows& rows, int lastTreeRow) {
  const int blankTo = std::max(state.lastListRow, rows.lowestWritten);
  for (int row = rows.outputRow + 1; rows.outputRow < lastTreeRow && row <= blankTo; ++row)
    ShowTreeRow(state, std::string(kRowWidth, ' '), row);
}

}  // namespace

Outcome ShowTree(ProgramState& state, FileManagerState& fm) {
  if (!state.diskWritable) return Refuse(state, fm);

  Console& console = state.console;
  ShowStatus(console, " PLEASE WAIT ...", state.statusRow, state.colours.statusColour);
  const std::string drive = fm.currentPath.substr(0, 2);
  console.MoveCursor({.row = 1, .column = 1, .visible = false});

  if (!CheckDrive(state, drive + "\\" + std::string(kTreeFileName), WriteCheck::Run)) return Next::Rebuild;
  const std::optional<std::string> captured = CaptureTree(state, drive);
  if (!captured) return Next::Rebuild;
  const std::string& treeFile = *captured;

  // A page ends three rows above the status line: row 22 of 25.
  const int lastTreeRow = state.statusRow - 3;
  // The captured tree is never read through a symbolic link.
  ProgramFile tree = OpenFile(state, treeFile, FileMode::Input, /*followLink=*/false);
  if (!tree.IsOpen()) {
    // No output (TREE missing or the file gone): the trap has shown error
    // 53 and the program goes on; any other error ends the file manager.
    state.temporaries.Remove(state.dos, treeFile);
    if (state.errorCode != ErrorNumber(DosError::FileNotFound)) return Next::Leave;
    state.errorCode = 0;
    return Next::Rebuild;
  }

  const TreeRows rows = ShowTreeLines(state, tree, lastTreeRow);
  if (state.errorCode != 0) {  // a failed read: the trap has reported it
    CloseFile(state, tree);
    state.temporaries.Remove(state.dos, treeFile);
    return Next::Leave;
  }
  BlankRestOfPage(state, rows, lastTreeRow);

  CloseFile(state, tree);
  state.temporaries.Remove(state.dos, treeFile);  // a failure here is not reported

  PauseTree(state);
  state.ShowBanner();
  return Outcome::Rows();
}

}  // namespace tolv
