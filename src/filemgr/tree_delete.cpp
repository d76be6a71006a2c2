/*
 * Deletes a directory with all it holds, in three steps: count, ask, remove. The count feeds the
 * question and is then handed to the removal, so it has to succeed before anything is asked. A
 * removal that stops early hands back the host names leading down to the entry, which are turned
 * into a DOS path for the message.
 */
#include "filemgr/tree_delete.h"

#include <cctype>
#include <string>

#include "console/status_line.h"
#include "console/whole_key.h"
#include "filemgr/cmd_target.h"
#include "filemgr/cmd_text.h"
#include "fs/host_queries.h"

namespace tolv {

using namespace cmd;

namespace {

std::string CantDelete(std::string_view what) {
  return " CAN'T DELETE " + std::string(what) + " - " + "PRESS ANY KEY TO CONTINUE ";
}

bool ConfirmTreeDelete(ProgramState& state, const std::string& dosPath, const TreeCount& count) {
  Console& console = state.console;
  ShowStatus(console,
             " DELETE " + dosPath + " WITH " + std::to_string(count.files) + " FILES IN " +
                 std::to_string(count.directories) + " DIRECTORIES? [Y/*N] ",
             state.statusRow, state.colours.statusColour);
  state.ErrorTone();
  console.MoveCursor({.visible = true});
  const Key answer = WaitWholeKey(console);
  console.MoveCursor({.visible = false});
  state.ShowBanner();
  // Anything but "y" or "Y" counts as no.
  return std::toupper(answer.Char()) == 'Y';
}

// The DOS path of the entry a removal stopped at: each host name below the
// directory as its directory names it now.
std::string StoppedAt(ProgramState& state, const ResolvedName& dir, const std::vector<std::string>& below) {
  std::string dosPath = dir.dosPath;
  HostPath host = dir.host;
  // Both paths go down one level per turn, since each lookup needs the host path built so far. An
  // empty list gives the directory itself, and a name that can't be looked up is shown in upper
  // case.
  for (const std::string& name : below) {
    host /= name;
    auto dosName = CurrentDosName(state.dos, host);
    dosPath += '\\';
    dosPath += dosName ? *dosName : UpperCase(name);
  }
  return dosPath;
}

}  // namespace

void DeleteTree(ProgramState& state, const std::string& name) {
  auto resolved = ResolveDirectory(state.dos, name);
  auto count = CountDirectoryTree(state.dos, name);
  if (!resolved || !count) {
    FlushAndAcknowledge(state, CantDelete(UpperCase(name)));
    return;
  }
  if (!ConfirmTreeDelete(state, resolved->dosPath, *count)) return;
  ShowStatus(state.console, " DELETING " + resolved->dosPath + " ...", state.statusRow, kProgressAttribute);
  const TreeStop stop = RemoveDirectoryTree(state.dos, name, *count);
  state.ShowBanner();
  if (stop.code != DosError::None)
    FlushAndAcknowledge(state, CantDelete(StoppedAt(state, *resolved, stop.below)));
}

}  // namespace tolv
