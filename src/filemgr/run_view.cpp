// ENTER on a file (run a program or view the file) and F9 (edit the
// descriptions of the listed directory).
#include <string>

#include "console/line_editor.h"
#include "filemgr/cmd_text.h"
#include "filemgr/commands.h"
#include "fs/command_interpreter.h"
#include "fs/host_queries.h"
#include "util/text.h"
#include "viewer/view_file.h"

namespace tolv {

namespace {

constexpr int kCommandLineLength = 45;

// Columns 1 to 12 of the highlighted entry, upper case, without trailing
// blanks.
std::string ProgramName(const ProgramState& state, const FileManagerState& fm) {
  if (fm.currentEntry < 0 || static_cast<std::size_t>(fm.currentEntry) >= state.entryList.size()) return {};
  const EntryLine& line = state.entryList[static_cast<std::size_t>(fm.currentEntry)];
  return TrimTrailingBlanks(UpperCase(line.Head().substr(0, 12)));
}

bool IsProgram(DosServices& dos, const std::string& name) {
  if (name.empty()) return false;
  const auto resolved = ResolveName(dos, name);
  return resolved && resolved->exists && IsProgramFile(resolved->host);
}

Next AfterViewer(const ProgramState& state) { return state.ErrorStands() ? Next::Leave : Next::Rebuild; }

// The name the highlighted file is run or viewed by: its host name as it is
// now (a file an editor saved anew is the one meant).
std::string ListedName(const ProgramState& state, const FileManagerState& fm, const std::string& name) {
  if (fm.currentEntry <= fm.dirCount || fm.currentEntry > fm.dirCount + fm.fileCount ||
      static_cast<std::size_t>(fm.currentEntry) >= state.entryList.size())
    return name;
  return state.entryList.CommandName(static_cast<std::size_t>(fm.currentEntry));
}

}  // namespace

Outcome RunOrView(ProgramState& state, FileManagerState& fm) {
  std::string name = ProgramName(state, fm);
  const std::string listedName = ListedName(state, fm, name);
  if (IsProgram(state.dos, listedName)) {
    // The last command line is offered; ESC keeps it as it was.
    std::string commandLine = fm.commandLine;
    const LineEnd end =
        cmd::AskCommandLine(state, "COMMAND LINE FOR " + name + ": ", kCommandLineLength, commandLine);
    if (end == LineEnd::Escaped) return Next::Rebuild;
    fm.commandLine = commandLine;
    state.console.SetColour(7, 0);
    state.console.ClearScreen();
    // The program runs in the listed directory, the current one.
    state.Trap(state.RunCommand(listedName + " " + fm.commandLine));
    return Next::Rebuild;
  }
  ViewFile(state, name, fm.currentPath, 1, listedName);
  return AfterViewer(state);
}

Outcome EditLog(ProgramState& state, FileManagerState& fm) {
  if (!state.diskWritable || state.dos.InVersionControl(state.logName)) return Refuse(state, fm);
  std::string logName = state.logName;  // the viewer upper-cases its argument
  ViewFile(state, logName, fm.currentPath, 0);
  return AfterViewer(state);
}

}  // namespace tolv
