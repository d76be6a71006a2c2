// F3 and F4: copy or move the marked files to another directory, carrying
// each file's line of the directory log into the target directory's log.
#include <optional>
#include <string>
#include <utility>

#include "console/line_editor.h"
#include "console/status_line.h"
#include "filemgr/cmd_target.h"
#include "filemgr/cmd_text.h"
#include "filemgr/cmd_transfer.h"
#include "filemgr/commands.h"
#include "filemgr/marked_names.h"
#include "filemgr/marking.h"
#include "fs/host_queries.h"
#include "model/directory_log.h"
#include "model/load_directory.h"
#include "program/file_statements.h"

namespace tolv {

using namespace cmd;

namespace {

const char* kNoFilesMarked = " NO FILES MARKED - PRESS ANY KEY TO CONTINUE ";

// Step 5: a drive answer within the drives, or a directory that exists.
// An answer that names nothing is reported and emptied.
void CheckTargetAnswer(ProgramState& state, std::string& answer) {
  if (answer.empty()) return;
  if (IsDriveAnswer(answer)) {
    const char letter = UpperCase(answer.substr(0, 1))[0];
    if (letter >= 'A' && letter <= 'Z' && letter <= state.dos.LastDrive()) return;
  }
  // The directory count of answer + "*.*" accepts a directory whose name
  // starts with the answer; an existing directory written with a trailing
  // backslash, "." or ".." passes as well.
  if (state.dos.CountDirs(answer + "*.*") > 0 || DirectoryExists(state, answer)) return;
  state.Acknowledge(" " + UpperCase(answer) + " DOES NOT EXIST - " + "PRESS ANY KEY TO CONTINUE ");
  answer.clear();
}

// The target directory's log, which receives one line per copied file.
class TargetLog {
 public:
  TargetLog(ProgramState& state, std::string path) : state_(state), path_(std::move(path)) {}
  TargetLog(const TargetLog&) = delete;
  TargetLog& operator=(const TargetLog&) = delete;

  // Appends the entry's line, creating the log with the colour line when it
  // is missing. The log stays open for the next files of the command, and
  // every line is in it on the disk when this returns. False when an open
  // or a write failed (the error trap has run and set errorCode); the line
  // is then not in the log.
  bool Carry(const EntryLine& line) {
    // No log is written inside a version-control directory.
    if (state_.dos.InVersionControl(path_)) return true;
    const int earlier = state_.errorCode;
    state_.errorCode = 0;
    if (!log_.IsOpen()) {
      // A new log is made whole at once (its colour line), then appended to
      // like an old one: lines written into a new file would only appear
      // when it is closed.
      if (state_.dos.FileExists(path_) == 0) {
        ProgramFile fresh = OpenFile(state_, path_, FileMode::Output);
        if (state_.errorCode == 0) WriteText(state_, fresh, ColourLine(state_.colours));
        if (state_.errorCode == 0) CloseFile(state_, fresh);
      }
      if (state_.errorCode == 0) log_ = OpenFile(state_, path_, FileMode::Append);
    }
    if (state_.errorCode == 0) WriteText(state_, log_, line);
    if (state_.errorCode != 0) return false;
    state_.errorCode = earlier;
    return true;
  }

  // The log's last line for a name field, the one a listing of the target
  // takes; a line of the name alone (the default description) when the log
  // has none. Read before a move that replaces a file, so that the old
  // file's description can be given back when the move fails.
  EntryLine LineFor(std::string_view nameField) {
    EntryLine found(nameField);
    found.resize(entryWidth, ' ');
    Result<ProgramFile> in = TryOpenFile(state_.dos, path_, FileMode::Input);
    if (!in) return found;
    const int earlier = state_.errorCode;
    std::string line;
    while (!in->AtEnd() && ReadLine(state_, *in, line)) {
      if (line.size() >= nameField.size() && line.compare(0, nameField.size(), nameField) == 0) found = line;
    }
    CloseFile(state_, *in);
    // A log that cannot be read to its end gives what it held so far; the
    // move itself does not depend on it.
    state_.errorCode = earlier;
    return found;
  }

  // Whether `fileName` (the name a file is copied under) is the log itself:
  // the log is then closed first, so that the copy does not replace it
  // under the open file.
  bool IsNamed(std::string_view fileName) const {
    const std::size_t cut = path_.find_last_of("\\:");
    const std::string own = UpperCase(cut == std::string::npos ? path_ : path_.substr(cut + 1));
    return own == UpperCase(fileName);
  }

  // Whether the log is open from an earlier line of this command: a line
  // carried then changes no names in the target directory.
  bool IsOpen() const { return log_.IsOpen(); }

  // Closes the log; a new log takes its place now. Must run before the
  // command ends (a log dropped without it is discarded).
  void Finish() {
    if (log_.IsOpen()) CloseFile(state_, log_);
  }

 private:
  ProgramState& state_;
  std::string path_;
  ProgramFile log_;
};

// The entry as the target's log receives it: without its mark.
EntryLine Unmarked(EntryLine line) {
  Unmark(line);
  return line;
}

}  // namespace

Next CopyOrMove(ProgramState& state, FileManagerState& fm, bool move) {
  fm.listWindow.functionBoxShown = false;
  if (fm.markedSize == 0) {
    state.Acknowledge(kNoFilesMarked);
    return Next::Continue;
  }
  if (move && !state.diskWritable) return Refuse(state, fm);

  std::string answer = fm.copyTarget;
  int escaped = 0;
  EditLine(state.console, state.colours.promptColour, 2, 3, move ? "MOVE TO: " : "COPY TO: ", 50, answer,
           escaped);
  if (escaped != 0) return Next::Rebuild;
  CheckTargetAnswer(state, answer);
  fm.copyTarget = answer;

  const std::string target = TargetDirectoryText(fm.copyTarget);
  if (!target.empty() && !SameDirectory(state, target, fm.sourceDir)) {
    const std::string driveText = target.find(':') != std::string::npos ? target.substr(0, 2) : "";
    if (CheckDrive(state, driveText, -1) != 0) {
      // The source and target directories are opened once for all files.
      const platform::HostDos::PlacesHold placesHold(state.dos.Host());
      TargetLog log(state, target + TargetLogName(state, target));
      const int last = fm.dirCount + fm.fileCount;
      const MarkedNames marked(state.dos, fm.sourceDir, state.entryList, fm.dirCount + 1, last);
      // A copy leaves the listed directory's names as they are.
      std::optional<RenamedOnExit> handOver;
      if (move) handOver.emplace(state.renamedEntries, marked, state.logName);
      ProgressLines progress(move, fm.sourceDir, target);
      for (int i = fm.dirCount + 1; i <= last && i < static_cast<int>(state.entryList.size()); ++i) {
        EntryLine& line = state.entryList[i];
        if (!IsMarked(line)) continue;
        const std::string nameField = EntryNameField(line);
        const std::string name = TrimTrailingBlanks(nameField);
        ShowStatus(state.console, progress.For(nameField), state.statusRow, kProgressAttribute);
        const std::int64_t contribution = MarkedContribution(state.dos, fm, line);
        // The listed directory's own log stays where it is: copied, it would
        // replace the target's log and the target's descriptions with it.
        bool done = false;
        // The file the list showed, by what it is called now (a file that is
        // gone while another has its name is not carried).
        const std::optional<std::string> nameNow = marked.NameNow(i, name);
        if (nameNow && !IsListedLog(state, name)) {
          // A file that replaces the target's log: the log is closed first,
          // and its line goes into the file that then holds the log's place.
          const bool replacesLog = log.IsNamed(name);
          if (replacesLog) log.Finish();
          // A move writes the target's line before the file goes, so that the
          // description is in one log or both at every moment; a line that
          // cannot be written leaves the file where it is.
          // A move that fails after its line went into the log gives the
          // file it would have replaced its own line back.
          const bool lineFirst = move && !replacesLog;
          // Found by what it is called now, it arrives under the name it was
          // listed with: the names it could go by now may be those of files
          // that went to the target before it.
          const std::string source = fm.sourceDir + *nameNow;
          const std::string moved = target + name;
          // Where the line goes into a log open already, both names are
          // located once before it, for the target's check and the rename:
          // writing the line changes no names in either directory.
          std::optional<platform::HostDos::FileMove> located;
          if (lineFirst && log.IsOpen()) located = LocateFileMove(state.dos, source, moved);
          std::optional<EntryLine> replacedLine;
          if (lineFirst && !(located && located->TargetFree()) && state.dos.FileExists(moved) != 0)
            replacedLine = log.LineFor(nameField);
          if (lineFirst && !log.Carry(Unmarked(line))) return Next::Leave;
          done = TransferFile(state, source, moved, move, located ? &*located : nullptr) == DosError::None;
          if (done && !lineFirst && !log.Carry(Unmarked(line))) return Next::Leave;
          if (!done && replacedLine && !log.Carry(*replacedLine)) return Next::Leave;
        }
        if (done) {
          Unmark(line);
          fm.markedSize -= contribution;
        } else {
          ShowStatus(state.console, CantLine(move, name), state.statusRow, state.colours.statusColour);
          state.ErrorTone();
          if (WaitOneKey(state.console) == key::Esc) break;
        }
      }
      log.Finish();
      if (state.errorCode != 0) return Next::Leave;
    }
    state.ShowBanner();
    state.console.ClearBox(3, 1, state.statusRow - 2, 80, state.colours.listColour);
  }

  state.ShowBanner();
  fm.currentPath = FullListingPath(fm.currentPath);
  DrawListTitle(state, fm.currentPath);
  fm.listMode = Redraw::Full;
  if (move) {
    fm.reloadList = true;
    fm.sortRequest = fm.lastSort;
  }
  return Next::Continue;
}

}  // namespace tolv
