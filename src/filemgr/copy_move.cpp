// F3 and F4: copy or move the marked files to another directory, carrying
// each file's line of the directory log into the target directory's log.
#include <optional>
#include <string>
#include <utility>

#include "console/line_editor.h"
#include "console/status_line.h"
#include "console/whole_key.h"
#include "filemgr/cmd_target.h"
#include "filemgr/cmd_text.h"
#include "filemgr/cmd_transfer.h"
#include "filemgr/commands.h"
#include "filemgr/listed_entry.h"
#include "filemgr/marking.h"
#include "fs/host_queries.h"
#include "model/directory_log.h"
#include "model/load_directory.h"
#include "model/log_host_field.h"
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
  // One that may not be reached is the access error, not a missing one.
  state.Acknowledge(AccessDenied(state.dos, answer)
                        ? std::string(" DOS ERROR # 75 - PRESS ANY KEY TO CONTINUE ")
                        : " " + UpperCase(answer) + " DOES NOT EXIST - " + "PRESS ANY KEY TO CONTINUE ");
  answer.clear();
}

// The target directory's log, which receives one line per copied file.
class TargetLog {
 public:
  TargetLog(ProgramState& state, std::string path) : state_(state), path_(std::move(path)) {}
  TargetLog(const TargetLog&) = delete;
  TargetLog& operator=(const TargetLog&) = delete;

  // Appends the entry's line to the log as it is now, creating the log
  // with the colour line when it is missing. The log stays open for the
  // next files of the command only while it is still the file at its name:
  // another program may replace it meanwhile (a listing, a description
  // save), and a line added to the file it replaced would be lost, so a
  // log replaced or removed since is opened anew. Each line is written
  // under the directory's lock, and is in the log on the disk when this
  // returns. False when an open or a write failed (the error trap has shown
  // it); the line is then not in the log.
  bool Carry(const std::string& line) {
    // What stays the same for every line of the command is found at the
    // first: whether the log lies in a version-control directory (where no
    // log is written), and where it is on the host.
    if (!known_) {
      inVersionControl_ = state_.dos.InVersionControl(path_);
      hostPath_ = HostPathOf(state_.dos, path_);
      if (hostPath_) lockDir_.emplace(hostPath_->parent_path());
      known_ = true;
    }
    if (inVersionControl_) return true;
    // The log's directory stays open from one line to the next; each line
    // takes and lets go of its lock.
    std::optional<LockedDirectory> lock;
    if (lockDir_) lock.emplace(*lockDir_);
    // A log replaced or removed since the last line is let go (what was
    // written to it is on the disk already; a failure to close it is shown
    // and does not stop the line).
    if (log_.IsOpen() && !(hostPath_ && log_.IsAt(*hostPath_))) state_.Report(CloseFile(state_, log_));
    if (!log_.IsOpen()) {
      // The log is opened where it is now: under the lock of the directory
      // at its place now, which may have been put in the old one's place.
      if (lock && lock->OpenedBefore()) {
        lock.reset();
        lockDir_->Reopen();
        lock.emplace(*lockDir_);
      }
      if (!state_.Trap(OpenLog())) return false;
    }
    if (!state_.Trap(WriteText(state_, log_, line))) return false;
    carried_ = true;
    return true;
  }

  // The log's last line for a file, the one a listing of the target takes:
  // the line naming its host name, or without a host name its name field;
  // a line of the name alone (the default description) when the log has
  // none. Read before a move that replaces a file, so that the old file's
  // description can be given back when the move fails.
  std::string LineFor(std::string_view nameField, std::string_view hostName) {
    std::string found(nameField);
    found.resize(entryWidth, ' ');
    Result<ProgramFile> in = OpenFile(state_, path_, FileMode::Input);
    if (!in) return found;
    const std::string escaped = EscapeLogHostName(hostName);
    std::string line;
    // A log that cannot be read to its end gives what it held so far; the
    // failed read is shown, and the move itself does not depend on it.
    while (!in->AtEnd() && state_.Report(ReadLine(*in, line))) {
      const std::optional<std::string_view> field = LogHostField(line);
      if (field ? *field == escaped
                : line.size() >= nameField.size() && line.compare(0, nameField.size(), nameField) == 0)
        found = line;
    }
    CloseFile(state_, *in);
    return found;
  }

  // Whether `hostName` (the name a file is copied under) is the log's own
  // name in any case: such a file is never copied onto the log, which holds
  // every description of the target directory.
  bool IsNamed(std::string_view hostName) const {
    const std::size_t cut = path_.find_last_of("\\:");
    const std::string own = UpperCase(cut == std::string::npos ? path_ : path_.substr(cut + 1));
    return own == UpperCase(hostName);
  }

  // Whether an earlier line of this command was carried: the log exists
  // then, and a line carried changes no names in the target directory.
  bool IsOpen() const { return carried_; }

  // The end of the command: every line is in the log already; the log is
  // let go (a failure to close it is shown, and is not the command's).
  void Finish() {
    if (log_.IsOpen()) state_.Report(CloseFile(state_, log_));
  }

 private:
  ProgramState& state_;
  std::string path_;
  bool carried_ = false;
  bool known_ = false;
  bool inVersionControl_ = false;
  std::optional<HostPath> hostPath_;
  std::optional<HeldOpenDirectory> lockDir_;
  ProgramFile log_;

  // Opens the log to append to. A new log is made whole at once (its colour
  // line), then appended to like an old one: lines written into a new file
  // would only appear when it is closed.
  Status OpenLog() {
    if (!state_.dos.FileExists(path_)) {
      Result<ProgramFile> fresh = OpenFile(state_, path_, FileMode::Output);
      if (!fresh) return Failure{fresh.code()};
      if (Status written = WriteText(state_, *fresh, ColourLine(state_.colours)); !written) return written;
      if (Status closed = CloseFile(state_, *fresh); !closed) return closed;
    }
    Result<ProgramFile> opened = OpenFile(state_, path_, FileMode::Append);
    if (!opened) return Failure{opened.code()};
    log_ = std::move(*opened);
    return {};
  }
};

// The line of entry `i` as the target's log receives it: without its mark,
// and with its host name where it is listed under an alias.
std::string CarriedLine(const EntryList& list, int i) {
  const auto at = static_cast<std::size_t>(i);
  EntryLine line = list[at];
  Unmark(line);
  std::string carried = line.Text();
  if (!list.HasAlias(at)) return carried;
  carried.resize(std::min<std::size_t>(carried.size(), logLineLimit));
  AppendLogHostField(carried, list.HostName(at));
  return carried;
}

// What every file of one copy or move command shares.
struct CopyRun {
  ProgramState& state;
  FileManagerState& fm;
  bool move;
  const std::string& target;
  TargetLog& log;
  ProgressLines& progress;
};

// The names of one marked file: its listed name field, its host name, and
// its paths in the source and the target directory.
struct FileNames {
  std::string nameField;
  std::string hostName;
  std::string source;
  std::string moved;
};

// How one file's step ended: on to the next file, the user stopped the
// command with ESC, or a log line could not be written (the command ends).
enum class FileStep { Next, Stopped, Failed };

// Copies or moves entry `i` with its log line. Whether the file arrived;
// nullopt when a log line could not be written.
std::optional<bool> TransferWithLogLine(const CopyRun& run, int i, const FileNames& names) {
  ProgramState& state = run.state;
  TargetLog& log = run.log;
  // A move writes the target's line before the file goes, so that the
  // description is in one log or both at every moment; a line that
  // cannot be written leaves the file where it is.
  // A move that fails after its line went into the log gives the
  // file it would have replaced its own line back.
  const bool lineFirst = run.move;
  // Where the line goes into a log open already, both names are
  // located once before it, for the checks and the rename: writing
  // the line changes no names in either directory.
  std::optional<FileMove> located;
  if (lineFirst && log.IsOpen()) located = state.dos.LocateFileMove(names.source, names.moved);
  const bool listed =
      !run.move || (located ? IsListedFile(state, *located, i) : IsListedFile(state, names.source, i));
  std::optional<std::string> replacedLine;
  if (listed && lineFirst && !(located && located->TargetFree()) && FileIdentityNow(state.dos, names.moved))
    replacedLine = log.LineFor(names.nameField, names.hostName);
  const std::string carried = CarriedLine(state.entryList, i);
  if (listed && lineFirst && !log.Carry(carried)) return std::nullopt;
  const bool done = listed && TransferFile(state, names.source, names.moved, run.move,
                                           located ? &*located : nullptr) == DosError::None;
  if (done && !lineFirst && !log.Carry(carried)) return std::nullopt;
  if (!done && replacedLine && !log.Carry(*replacedLine)) return std::nullopt;
  return done;
}

// The step for marked entry `i`: its progress line, the transfer, then
// the entry unmarked, or the failure shown and a key waited for.
FileStep CopyOrMoveFile(const CopyRun& run, int i) {
  ProgramState& state = run.state;
  EntryLine& line = state.entryList[i];
  FileNames names{.nameField = EntryNameField(line),
                  .hostName = state.entryList.HostName(static_cast<std::size_t>(i)),
                  .source = {},
                  .moved = {}};
  const std::string name = TrimTrailingBlanks(names.nameField);
  ShowStatus(state.console, run.progress.For(names.nameField), state.statusRow, kProgressAttribute);
  const std::int64_t contribution = MarkedContribution(state.dos, run.fm, line);
  // The file the list showed, by its host name, arrives under that
  // name. The listed directory's own log stays where it is, and no
  // file is copied onto the target's log: either would replace a
  // log and every description in it. A move takes only the very
  // file that was listed; a copy takes what has its name now.
  names.source = ListedFilePath(state, run.fm.sourceDir, i);
  names.moved = ListedFilePath(state, run.target, i);
  bool done = false;
  if (!IsListedLog(state, name) && !IsListedLog(state, names.hostName) && !run.log.IsNamed(names.hostName)) {
    const std::optional<bool> arrived = TransferWithLogLine(run, i, names);
    if (!arrived) return FileStep::Failed;
    done = *arrived;
  }
  if (done) {
    Unmark(line);
    run.fm.markedSize -= contribution;
    return FileStep::Next;
  }
  ShowStatus(state.console, CantLine(run.move, name), state.statusRow, state.colours.statusColour);
  state.ErrorTone();
  return WaitWholeKey(state.console) == Key::Esc() ? FileStep::Stopped : FileStep::Next;
}

// Every marked file, one step each, into `target`. False when the command
// must end the file manager (a log line or another file statement failed).
bool TransferMarkedFiles(ProgramState& state, FileManagerState& fm, bool move, const std::string& target) {
  // The source and target directories are opened once for all files.
  const DosServices::Hold placesHold = state.dos.HoldWritePlaces();
  TargetLog log(state, target + TargetLogName(state, target));
  const int last = fm.dirCount + fm.fileCount;
  ProgressLines progress(move, fm.sourceDir, target);
  const CopyRun run{
      .state = state, .fm = fm, .move = move, .target = target, .log = log, .progress = progress};
  for (int i = fm.dirCount + 1; i <= last && i < static_cast<int>(state.entryList.size()); ++i) {
    if (!IsMarked(state.entryList[i])) continue;
    const FileStep step = CopyOrMoveFile(run, i);
    if (step == FileStep::Failed) return false;
    if (step == FileStep::Stopped) break;
  }
  log.Finish();
  // An error trapped in the command, or one standing from before it, ends
  // the file manager.
  return !state.ErrorStands();
}

}  // namespace

Outcome CopyOrMove(ProgramState& state, FileManagerState& fm, bool move) {
  if (fm.markedSize == 0) {
    state.Acknowledge(kNoFilesMarked);
    return Next::Continue;
  }
  if (move && !state.diskWritable) return Refuse(state, fm);

  std::string answer = fm.copyTarget;
  const LineEnd end = AskCommandLine(state, move ? "MOVE TO: " : "COPY TO: ", 50, answer);
  if (end == LineEnd::Escaped) return Next::Rebuild;
  CheckTargetAnswer(state, answer);
  fm.copyTarget = answer;

  const std::string target = TargetDirectoryText(fm.copyTarget);
  if (!target.empty() && !SameDirectory(state, target, fm.sourceDir)) {
    const std::string driveText = target.find(':') != std::string::npos ? target.substr(0, 2) : "";
    if (CheckDrive(state, driveText, WriteCheck::Run) && !TransferMarkedFiles(state, fm, move, target))
      return Next::Leave;
    state.ShowBanner();
    state.console.ClearBox(3, 1, state.statusRow - 2, 80, state.colours.listColour);
  }

  state.ShowBanner();
  fm.currentPath = FullListingPath(fm.currentPath);
  DrawListTitle(state, fm.currentPath);
  // A move takes files out of the list; a copy leaves it as it was.
  return move ? Outcome::Reloaded(fm.lastSort) : Outcome::Full();
}

}  // namespace tolv
