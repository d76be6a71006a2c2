#include "platform/interpreter/interpreter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>

#include "platform/interpreter/builtin_commands.h"
#include "platform/interpreter/child_process.h"
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/comspec.h"
#include "platform/interpreter/dir_format.h"
#include "platform/interpreter/program_lookup.h"
#include "platform/interpreter/redirect.h"
#include "platform/interpreter/terminal_text.h"
#include "util/activity.h"

namespace tolv::platform {
namespace {

constexpr std::string_view kBadCommand = "Bad command or file name";
constexpr std::string_view kFileCreationError = "File creation error";
constexpr std::string_view kShell = "/bin/sh";

// Calls `suspend` now and `resume` when dropped. When the scope is left by
// an exception, the terminal is still given back (an exception from
// `resume` itself is then dropped, the first one goes on).
class TerminalHandedOver {
 public:
  TerminalHandedOver(const std::function<void()>& suspend, const std::function<void()>& resume)
      : resume_(resume), exceptions_(std::uncaught_exceptions()) {
    if (suspend) suspend();
  }
  ~TerminalHandedOver() noexcept(false) {
    if (!resume_) return;
    if (std::uncaught_exceptions() == exceptions_) {
      resume_();
      return;
    }
    try {
      resume_();
    } catch (...) {
    }
  }
  TerminalHandedOver(const TerminalHandedOver&) = delete;
  TerminalHandedOver& operator=(const TerminalHandedOver&) = delete;

 private:
  const std::function<void()>& resume_;
  int exceptions_;
};

std::string WithLineEnd(std::string_view text) { return std::string(text) + std::string(kLineEnd); }

}  // namespace

Interpreter::Interpreter(HostDos& dos, OutputActivity& activity) : dos_(dos), activity_(activity) {}

void Interpreter::SetTerminal(int inFd, int outFd, int errFd) {
  terminalIn_ = inFd;
  terminalOut_ = outFd;
  terminalErr_ = errFd;
}

InterpreterRun Interpreter::Run(std::string_view commandLine, const std::function<void()>& suspend,
                                const std::function<void()>& resume) {
  listing_.reset();
  InterpreterChoice choice = InterpreterFromEnvironment(dos_);
  switch (choice.kind) {
    case InterpreterChoice::Kind::Missing: return InterpreterRun{false, 0};
    case InterpreterChoice::Kind::Program: return RunExternal(choice.program, commandLine, suspend, resume);
    case InterpreterChoice::Kind::BuiltIn: break;
  }
  return RunBuiltIn(commandLine, suspend, resume);
}

void Interpreter::KeepListings(bool keep) {
  keepListings_ = keep;
  listing_.reset();
  kept_.Clear();
}

std::optional<std::string> Interpreter::TakeListing() {
  std::optional<std::string> taken = std::move(listing_);
  listing_.reset();
  return taken;
}

void Interpreter::ShowOnTerminal(std::string_view cp437, const std::function<void()>& suspend,
                                 const std::function<void()>& resume) {
  TerminalHandedOver handover(suspend, resume);
  WriteAll(terminalOut_, TerminalText(cp437, TerminalIsUtf8()));
}

namespace {

// Whether the directory DIR lists holds the redirection's target, which
// lies in the directory `parentHost` (of identity `parent` where the lookup
// told it). Where the lookups of both told which directories they found,
// those decide; else both paths are looked at now. (Unknown counts as the
// same.)
bool SameDirectory(const DirRequest& request, const std::optional<DirIdentity>& parent,
                   const HostPath& parentHost) {
  if (request.dir.dirIdentity && parent) return *request.dir.dirIdentity == *parent;
  struct stat sa {};
  struct stat sb {};
  return stat(request.dir.host.c_str(), &sa) != 0 || stat(parentHost.c_str(), &sb) != 0 ||
         (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino);
}

// Whether DIR's output may replace the redirection file's old contents
// after it is written, rather than emptying the file first: only where DIR
// does not list the directory holding that file, whose size and time it
// would otherwise show from before. (Unknown counts as the same.)
bool DirMayTrimAfterWriting(const DirRequest& request, const Redirection& redirection,
                            const Result<ResolvedName>& target) {
  if (redirection.append) return false;
  if (!DirListedDirectory(request)) return false;
  return target && !SameDirectory(request, target->parentIdentity, target->host.parent_path());
}

}  // namespace

bool Interpreter::OpenOutput(const Redirection& redirection, std::optional<DirRequest>& request,
                             std::string_view dirArguments, RedirectedOutput& output) {
  // The target is looked up once, for the choice of how to write it and
  // for opening it.
  output.target = dos_.ResolveFile(redirection.target);
  output.trimAfterWriting = request && DirMayTrimAfterWriting(*request, redirection, output.target);
  Result<UniqueFd> opened =
      OpenRedirection(dos_, redirection, output.target, output.trimAfterWriting, output.found);
  // A name made just now may change how the directory DIR lists is named.
  if (output.found.created && request) request = ReadDirRequest(dos_, dirArguments);
  if (!opened) return false;
  output.fd = std::move(*opened);
  return true;
}

InterpreterRun Interpreter::WriteOutput(std::string text, bool isDir, const Redirection& redirection,
                                        RedirectedOutput& output) {
  const int fd = output.fd.get();
  bool written = WriteAll(fd, text);
  // A failed write leaves no old contents behind its new start.
  if (output.trimAfterWriting) {
    if (written)
      written = TrimAfterWholeWrite(fd, text.size(), output.found);
    else
      TrimToWritten(fd, 0);
  }
  activity_.Note();
  if (written && isDir && keepListings_) {
    KeepFile(redirection, output, text.size());
    listing_ = std::move(text);
  }
  return InterpreterRun{true, written ? 0 : 1};
}

void Interpreter::KeepFile(const Redirection& redirection, RedirectedOutput& output, std::size_t written) {
  // The NUL device and an appended file are opened at every run.
  if (redirection.append || !output.found.file || !output.target || output.found.directory.fd() < 0) return;
  // The directory as its own descriptor: the one the opening used may be
  // lent by the write places, and is closed with them.
  const int directory = fcntl(output.found.directory.fd(), F_DUPFD_CLOEXEC, 0);
  if (directory < 0) return;
  const ResolvedName& name = *output.target;
  kept_.Keep(KeptListingFile{redirection.target, dos_.CurrentDrive(), std::move(output.fd),
                             DirHandle(directory), name.host.filename().string(), *output.found.file,
                             name.drive, name.parentIdentity, name.host.parent_path(), written});
}

std::optional<InterpreterRun> Interpreter::RunDirIntoKept(const DirRequest& request,
                                                          const Redirection& redirection) {
  if (redirection.append) return std::nullopt;
  KeptListingFile* kept = kept_.Find(redirection.target, dos_.CurrentDrive());
  if (!kept) return std::nullopt;
  if (dos_.IsWriteProtected(kept->drive) || !kept->StillNamed()) {
    kept_.Drop(*kept);
    return std::nullopt;
  }
  activity_.Note();
  const int fd = kept->file.get();
  // As for the file opened anew: emptied first where DIR lists the
  // directory holding it, else cut to the new listing after it.
  const bool trimAfterWriting =
      DirListedDirectory(request) && !SameDirectory(request, kept->parentIdentity, kept->parentHost);
  if (!trimAfterWriting && ftruncate(fd, 0) != 0) {
    kept_.Drop(*kept);
    return InterpreterRun{true, 1};
  }
  std::string text = DirCommand(dos_, request);
  bool written = WriteAllAtStart(fd, text);
  if (trimAfterWriting) {
    RedirectionFound found;
    found.size = kept->size;
    if (written)
      written = TrimAfterWholeWrite(fd, text.size(), found);
    else
      TrimToWritten(fd, 0);
  }
  activity_.Note();
  // A file that could not be written is opened anew by the next run.
  if (!written) {
    kept_.Drop(*kept);
    return InterpreterRun{true, 1};
  }
  kept->size = text.size();
  listing_ = std::move(text);
  return InterpreterRun{true, 0};
}

InterpreterRun Interpreter::RunBuiltIn(std::string_view commandLine, const std::function<void()>& suspend,
                                       const std::function<void()>& resume) {
  const std::string first = SplitCommandWord(commandLine).word;
  const bool builtIn = EqualsIgnoreCase(first, "DIR") || EqualsIgnoreCase(first, "TREE");
  SplitLine split = SplitRedirection(commandLine, /*shellQuotes=*/!builtIn);
  CommandWord command = SplitCommandWord(split.command);
  bool isDir = EqualsIgnoreCase(command.word, "DIR");
  bool isTree = EqualsIgnoreCase(command.word, "TREE");

  // What DIR lists, looked up once for the redirection and the listing.
  std::optional<DirRequest> request;
  if (isDir) request = ReadDirRequest(dos_, command.rest);
  if (isDir && split.redirection && keepListings_) {
    if (std::optional<InterpreterRun> run = RunDirIntoKept(*request, *split.redirection)) return *run;
  }
  RedirectedOutput output;
  if (split.redirection) {
    if (!OpenOutput(*split.redirection, request, command.rest, output)) {
      // The output has nowhere to go: nothing runs. A program would leave
      // the file manager's screen, so the user is told on the terminal.
      if (!isDir && !isTree && !command.word.empty())
        ShowOnTerminal(WithLineEnd(kFileCreationError), suspend, resume);
      return InterpreterRun{true, 1};
    }
    activity_.Note();
  }
  if (command.word.empty()) return InterpreterRun{true, 0};

  if (isDir || isTree) {
    std::string text = isDir ? DirCommand(dos_, *request) : TreeCommand(dos_, command.rest);
    if (output.fd.get() >= 0) return WriteOutput(std::move(text), isDir, *split.redirection, output);
    ShowOnTerminal(text, suspend, resume);
    return InterpreterRun{true, 0};
  }
  return RunProgramLine(command.word, command.rest, output.fd.get(), suspend, resume);
}

InterpreterRun Interpreter::RunProgramLine(const std::string& word, const std::string& rest, int outputFd,
                                           const std::function<void()>& suspend,
                                           const std::function<void()>& resume) {
  std::optional<FoundProgram> program = FindProgram(dos_, word);
  if (!program) {
    if (outputFd >= 0)
      WriteAll(outputFd, WithLineEnd(kBadCommand));
    else
      ShowOnTerminal(WithLineEnd(kBadCommand), suspend, resume);
    return InterpreterRun{true, 1};
  }
  // While the terminal is handed over, the message goes straight to it.
  auto badCommand = [&]() { WriteAll(outputFd >= 0 ? outputFd : terminalOut_, WithLineEnd(kBadCommand)); };
  TerminalHandedOver handover(suspend, resume);
  // The host path is one quoted word: no byte of the file's name can change
  // what runs. The arguments follow exactly as typed, for the shell to read.
  std::string script = (program->script ? std::string(kShell) + " " : std::string()) +
                       ShellQuote(program->host.string()) + rest;
  ChildSpec spec;
  spec.program = HostPath(kShell);
  spec.argv = {"sh", "-c", script};
  spec.workingDir = dos_.CurrentHostDir();
  spec.stdinFd = terminalIn_;
  spec.stdoutFd = outputFd >= 0 ? outputFd : terminalOut_;
  spec.stderrFd = terminalErr_;

  int status;
  {
    InterruptsIgnored interrupts;
    std::optional<pid_t> child = StartChild(spec);
    if (!child) {
      badCommand();
      return InterpreterRun{true, 1};
    }
    status = WaitChild(*child);
  }
  if (outputFd >= 0) activity_.Note();
  // 126 and 127 are the shell's own "cannot execute" and "not found" for a
  // program it was to execute directly.
  if (!program->script && (status == 126 || status == 127)) badCommand();
  return InterpreterRun{true, status};
}

InterpreterRun Interpreter::RunExternal(const HostPath& program, std::string_view commandLine,
                                        const std::function<void()>& suspend,
                                        const std::function<void()>& resume) {
  ChildSpec spec;
  spec.program = program;
  spec.argv = {program.string(), "/C", std::string(commandLine)};
  spec.workingDir = dos_.CurrentHostDir();
  spec.stdinFd = terminalIn_;
  spec.stdoutFd = terminalOut_;
  spec.stderrFd = terminalErr_;
  TerminalHandedOver handover(suspend, resume);
  InterruptsIgnored interrupts;
  std::optional<pid_t> child = StartChild(spec);
  if (!child) return InterpreterRun{false, 0};
  int status = WaitChild(*child);
  activity_.Note();
  return InterpreterRun{true, status};
}

}  // namespace tolv::platform
