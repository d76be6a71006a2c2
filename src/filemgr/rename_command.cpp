// SHIFT-F4: renames the highlighted file or directory to a host name typed
// at " RENAME TO: ", the entry's own host name offered. Only the very entry
// that is listed is renamed, never over a name that exists, and its line
// of the directory log follows it, so the description stays with it.
#include <optional>
#include <string>
#include <variant>

#include "console/line_editor.h"
#include "filemgr/cmd_text.h"
#include "filemgr/commands.h"
#include "filemgr/listed_entry.h"
#include "fs/host_queries.h"
#include "model/log_rename.h"
#include "model/text_routines.h"

namespace tolv {

using namespace cmd;

namespace {

constexpr std::string_view kPrompt = " RENAME TO: ";
// What fits on row 2 from column 3 after the prompt.
constexpr int kAnswerLength = 80 - 2 - static_cast<int>(kPrompt.size());

std::string CantRename(std::string_view name) {
  return " CAN'T RENAME " + UpperCase(name) + " - " + "PRESS ANY KEY TO CONTINUE ";
}

// The name field a listing gives an entry of that DOS name: files in lower
// case, directories in upper case, padded to 12 characters.
std::string NameField(std::string dosName, bool directory) {
  if (directory) {
    dosName = UpperCase(dosName);
  } else {
    LowerCase(dosName);
  }
  dosName.resize(12, ' ');
  return dosName;
}

// The entry the command renames, as the listing found it.
struct Subject {
  std::string oldField;  // its name field as listed
  std::string dosName;   // that name without blanks
  std::string full;      // the DOS name that names it by its host name
  platform::HostDos::EntryLook looked;
  platform::HostPath directory;  // the host directory that holds it
};

// The highlighted entry when it may be renamed; otherwise how the command
// ends, its tone or message already given.
std::variant<Subject, Next> TakeSubject(ProgramState& state, FileManagerState& fm) {
  const int entries = fm.dirCount + fm.fileCount;
  if (fm.currentEntry < 1 || fm.currentEntry > entries ||
      fm.currentEntry >= static_cast<int>(state.entryList.size())) {
    state.ErrorTone();
    return Next::Continue;
  }
  Subject subject;
  subject.oldField = EntryNameField(state.entryList[fm.currentEntry]);
  subject.dosName = TrimBlanks(subject.oldField);
  // The parent and the drives are no entries of their own.
  if (subject.dosName == ".." || subject.dosName.find("[-") != std::string::npos) {
    state.ErrorTone();
    return Next::Continue;
  }
  // The entry as the listing found it: a file by its host name and its
  // identity, never whatever has its alias now.
  subject.full =
      JoinDos(fm.sourceDir, state.entryList.CommandName(static_cast<std::size_t>(fm.currentEntry)));
  auto looked = LookAtEntry(state.dos, subject.full);
  auto resolved = ResolveName(state.dos, subject.full);
  if (!looked || !resolved || !IsListedFile(state, subject.full, fm.currentEntry)) {
    FlushAndAcknowledge(state, CantRename(subject.dosName));
    return Next::Reload;
  }
  subject.looked = *looked;
  subject.directory = resolved->host.parent_path();
  return subject;
}

// The new host name typed at the prompt, the entry's own offered; nothing
// after ESC.
std::optional<std::string> AskNewName(ProgramState& state, const std::string& hostName) {
  std::string answer = hostName.size() <= static_cast<std::size_t>(kAnswerLength) ? hostName : "";
  if (AskCommandLine(state, kPrompt, kAnswerLength, answer) == LineEnd::Escaped) return std::nullopt;
  return answer;
}

}  // namespace

Outcome RenameEntryCommand(ProgramState& state, FileManagerState& fm) {
  if (!state.diskWritable) return Refuse(state, fm);
  auto taken = TakeSubject(state, fm);
  if (const Next* end = std::get_if<Next>(&taken)) return *end;
  const Subject& subject = std::get<Subject>(taken);

  const std::optional<std::string> answer = AskNewName(state, subject.looked.hostName);
  if (!answer) return Next::Rebuild;
  if (answer->empty() || *answer == subject.looked.hostName) {
    DrawListTitle(state, fm.currentPath);
    return Next::Continue;
  }
  if (const DosError code = RenameEntry(state.dos, subject.full, subject.looked, *answer);
      code != DosError::None) {
    FlushAndAcknowledge(state, CantRename(subject.dosName));
    DrawListTitle(state, fm.currentPath);
    Outcome again = Next::Reload;
    again.sort = fm.lastSort;
    return again;
  }

  // The description follows: the log line gets the name the entry has now.
  const std::string newDos =
      CurrentDosName(state.dos, subject.directory / *answer).value_or(UpperCase(*answer));
  const RenamedEntry renamed{subject.oldField, subject.looked.hostName,
                             NameField(newDos, subject.looked.directory), *answer,
                             UpperCase(*answer) != newDos};
  if (!RenameInLog(state, state.logName, renamed)) return Next::Leave;

  DrawListTitle(state, fm.currentPath);
  fm.entryToHighlight = newDos;
  return Outcome::Reloaded(fm.lastSort);
}

}  // namespace tolv
