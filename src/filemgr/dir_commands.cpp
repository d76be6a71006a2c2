// ENTER on a directory-type entry, F2 (change or make a directory) and
// ALT-F4 (remove a directory). Each prepares currentPath and asks for a
// reload; LoadDirectory then makes the directory current.
#include <optional>
#include <string>
#include <vector>

#include "console/line_editor.h"
#include "filemgr/cmd_target.h"
#include "filemgr/cmd_text.h"
#include "filemgr/commands.h"
#include "filemgr/tree_delete.h"
#include "fs/host_queries.h"
#include "model/load_directory.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/host_name_component.h"

namespace tolv {

using namespace cmd;

namespace {

// The end of a command that changed the directory or the listed path.
Outcome AskReload(FileManagerState& fm) {
  fm.markedSize = 0;
  return Outcome::Reloaded(fm.lastSort);
}

// Runs the prompt of F2 or ALT-F4 on a copy of currentPath, keeping
// currentPath as savedPath. Gives how the command ends when it ends here
// (ESC: rebuild; an empty answer: the title again, no reload); otherwise
// `answer` holds the directory named.
std::optional<Next> AskDirectory(ProgramState& state, FileManagerState& fm, std::string_view prompt,
                                 std::string& answer) {
  fm.savedPath = fm.currentPath;
  answer = fm.currentPath;
  const LineEnd end = AskCommandLine(state, prompt, 50, answer);
  if (end == LineEnd::Escaped) {
    fm.currentPath = fm.savedPath;
    return Next::Rebuild;
  }
  answer = CutListingSuffix(answer);
  if (answer.empty()) {
    fm.currentPath = fm.savedPath;
    DrawListTitle(state, fm.currentPath);
    return Next::Continue;
  }
  return std::nullopt;
}

bool IsLogName(std::string_view dosName) {
  std::string upper = UpperCase(dosName);
  return upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".L@G") == 0;
}

// True when the resolved directory is the current directory of any drive
// (the operating system refuses to remove it, and a drive must never be
// left in a directory that is gone).
bool IsSomeCurrentDirectory(DosServices& dos, const platform::ResolvedName& dir) {
  for (const std::string& dosPath : CurrentDirectories(dos)) {
    if (dosPath[0] == dir.drive && UpperCase(dosPath) == UpperCase(dir.dosPath)) return true;
    auto resolved = ResolveName(dos, dosPath);
    if (resolved && resolved->host.lexically_normal() == dir.host.lexically_normal()) return true;
  }
  return false;
}

// What the removal of an emptied directory came to.
enum class Removal { Removed, Refused, HoldsEntries };

// Removes the directory `name` (as typed) when it holds nothing but
// directory logs: the logs first, then the directory. Refused when nothing
// could be removed; nothing is deleted unless every step can succeed as far
// as can be told beforehand (a read-only log keeps the whole directory).
// A directory that holds files or directories of its own (no link, no
// drive root, no drive's current directory or a parent of one) is left for
// the tree delete.
Removal RemoveEmptiedDirectory(ProgramState& state, const std::string& name) {
  auto resolved = ResolveDirectory(state.dos, name);
  if (!resolved || !resolved->exists) return Removal::Refused;
  if (resolved->dosPath.size() <= 3) return Removal::Refused;  // a drive root
  if (IsSomeCurrentDirectory(state.dos, *resolved)) return Removal::Refused;
  auto entries = ListResolvedDirectory(state.dos, *resolved);
  if (!entries) return Removal::Refused;
  std::vector<std::string> logs;
  bool holdsEntries = false;
  bool logsRefused = false;
  for (const platform::DosEntry& entry : *entries) {
    if (entry.IsDirectory() || !IsLogName(entry.name)) {
      holdsEntries = true;
      continue;
    }
    if (entry.attributes & (platform::attr::ReadOnly | platform::attr::System)) logsRefused = true;
    logs.push_back(entry.name);
  }
  if (holdsEntries) return resolved->symlink ? Removal::Refused : Removal::HoldsEntries;
  if (logsRefused) return Removal::Refused;
  std::string dir = name;
  while (dir.size() > 1 && dir.back() == '\\' && !(dir.size() == 3 && dir[1] == ':')) dir.pop_back();
  if (resolved->symlink) {
    // A link goes only as a link: nothing is deleted in what it leads to.
    state.dos.RemoveDir(dir);
    return state.dos.DosFailed() ? Removal::Refused : Removal::Removed;
  }
  for (const std::string& log : logs) {
    state.dos.DeleteFile(JoinDos(dir, log));
    if (state.dos.DosFailed()) return Removal::Refused;
  }
  state.dos.RemoveDir(dir);
  return state.dos.DosFailed() ? Removal::Refused : Removal::Removed;
}

}  // namespace

Outcome EnterEntry(ProgramState& state, FileManagerState& fm) {
  if (fm.currentEntry < 1 || fm.currentEntry > fm.dirCount ||
      fm.currentEntry >= static_cast<int>(state.entryList.size())) {
    return Next::Continue;
  }
  const std::string name = TrimBlanks(EntryNameField(state.entryList[fm.currentEntry]));
  const std::string fileSpec = FileSpecification(fm.currentPath);
  fm.savedPath = fm.currentPath;
  if (name.find("[-") != std::string::npos && name.size() >= 3) {
    const std::string driveText = std::string(1, name[2]) + ":";
    if (!CheckDrive(state, driveText, WriteCheck::Skip)) return Next::Reload;
    // The write test of the next load decides again.
    state.diskWritable = true;
    fm.currentPath = driveText + fileSpec;
  } else {
    fm.currentPath = name + "\\" + fileSpec;
  }
  fm.currentEntry = 1;
  return Outcome::Reloaded(fm.lastSort);
}

Outcome ChangeOrMakeDir(ProgramState& state, FileManagerState& fm) {
  std::string name;
  if (auto ended = AskDirectory(state, fm, "NEW DIRECTORY: ", name)) return *ended;
  fm.currentPath = name + "\\*.*";
  // The directory named (found or made) is listed by the DOS name it goes
  // by, which a name typed in the host's own form need not be.
  const std::size_t cut = name.find_last_of("\\:");
  const std::string parent = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  const std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
  const bool asTyped = platform::IsHostNameAllowed(last) && !platform::IsValid83(last);
  std::string listed = asTyped ? name : std::string();
  if (fm.currentPath.find(':') != std::string::npos &&
      !CheckDrive(state, fm.currentPath.substr(0, 2), WriteCheck::Run)) {
    fm.currentPath = fm.savedPath;
    listed.clear();
  } else if (!DirectoryExists(state, name) && !AccessDenied(state.dos, name)) {
    // A directory on the way that may not be reached makes nothing: the
    // listing that follows reports the access error.
    if (!state.diskWritable) {
      // LoadDirectory reports that the path does not exist.
      state.ErrorTone();
      return Next::Reload;
    }
    // The new directory gets the name as typed wherever the host can hold
    // it (longer names, more dots, blanks, other letters); it is then
    // listed under its alias.
    if (asTyped) listed = parent + platform::HostNameComponent(last);
    state.dos.MakeDir(asTyped ? listed : name);
    if (state.dos.DosFailed()) {
      FlushAndAcknowledge(state, " CAN'T MAKE " + UpperCase(name) + " - " + "PRESS ANY KEY TO CONTINUE ");
      listed.clear();
    }
  }
  if (!listed.empty()) {
    const auto resolved = ResolveName(state.dos, listed);
    if (resolved && resolved->IsDirectory()) fm.currentPath = resolved->dosPath + "\\*.*";
  }
  return AskReload(fm);
}

Outcome RemoveDirectory(ProgramState& state, FileManagerState& fm) {
  if (!state.diskWritable) return Refuse(state, fm);
  std::string name;
  if (auto ended = AskDirectory(state, fm, "DELETE DIRECTORY: ", name)) return *ended;
  if (name.find(':') == std::string::npos || CheckDrive(state, name.substr(0, 2), WriteCheck::Run)) {
    const Removal removal = RemoveEmptiedDirectory(state, name);
    if (removal == Removal::HoldsEntries) {
      DeleteTree(state, name);
    } else if (removal == Removal::Refused) {
      FlushAndAcknowledge(state, " CAN'T DELETE " + UpperCase(name) + " - " + "PRESS ANY KEY TO CONTINUE ");
    }
  }
  fm.currentPath = fm.savedPath;
  return AskReload(fm);
}

}  // namespace tolv
