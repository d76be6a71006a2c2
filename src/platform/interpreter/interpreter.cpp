#include "platform/interpreter/interpreter.h"

#include <sys/stat.h>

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

// Whether the directory DIR lists holds the redirection's target. Where
// the lookups of both told which directories they found, those decide;
// else both paths are looked at now. (Unknown counts as the same.)
bool SameDirectory(const DirRequest& request, const ResolvedName& target) {
  if (request.dir.dirIdentity && target.parentIdentity)
    return *request.dir.dirIdentity == *target.parentIdentity;
  struct stat sa {};
  struct stat sb {};
  return stat(request.dir.host.c_str(), &sa) != 0 || stat(target.host.parent_path().c_str(), &sb) != 0 ||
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
  return target && !SameDirectory(request, *target);
}

}  // namespace

InterpreterRun Interpreter::RunBuiltIn(std::string_view commandLine, const std::function<void()>& suspend,
                                       const std::function<void()>& resume) {
  const std::string first = SplitCommandWord(commandLine).word;
  const bool builtIn = EqualsIgnoreCase(first, "DIR") || EqualsIgnoreCase(first, "TREE");
  SplitLine split = SplitRedirection(commandLine, /*shellQuotes=*/!builtIn);
  CommandWord command = SplitCommandWord(split.command);
  bool isDir = EqualsIgnoreCase(command.word, "DIR");
  bool isTree = EqualsIgnoreCase(command.word, "TREE");

  UniqueFd output;
  bool trimAfterWriting = false;
  RedirectionFound found;
  // What DIR lists, looked up once for the redirection and the listing.
  std::optional<DirRequest> request;
  if (isDir) request = ReadDirRequest(dos_, command.rest);
  if (split.redirection) {
    const Redirection& redirection = *split.redirection;
    // The target is looked up once, for the choice of how to write it and
    // for opening it.
    const Result<ResolvedName> target = dos_.ResolveFile(redirection.target);
    trimAfterWriting = isDir && DirMayTrimAfterWriting(*request, redirection, target);
    Result<UniqueFd> opened = OpenRedirection(dos_, redirection, target, trimAfterWriting, found);
    // A name made just now may change how the directory DIR lists is named.
    if (found.created && isDir) request = ReadDirRequest(dos_, command.rest);
    if (!opened) {
      // The output has nowhere to go: nothing runs. A program would leave
      // the file manager's screen, so the user is told on the terminal.
      if (!isDir && !isTree && !command.word.empty())
        ShowOnTerminal(WithLineEnd(kFileCreationError), suspend, resume);
      return InterpreterRun{true, 1};
    }
    output = std::move(*opened);
    activity_.Note();
  }
  if (command.word.empty()) return InterpreterRun{true, 0};

  if (isDir || isTree) {
    std::string text = isDir ? DirCommand(dos_, *request) : TreeCommand(dos_, command.rest);
    if (output.get() >= 0) {
      bool written = WriteAll(output.get(), text);
      // A failed write leaves no old contents behind its new start.
      if (trimAfterWriting) {
        if (written)
          written = TrimAfterWholeWrite(output.get(), text.size(), found);
        else
          TrimToWritten(output.get(), 0);
      }
      activity_.Note();
      if (written && isDir && keepListings_) listing_ = std::move(text);
      return InterpreterRun{true, written ? 0 : 1};
    }
    ShowOnTerminal(text, suspend, resume);
    return InterpreterRun{true, 0};
  }
  return RunProgramLine(command.word, command.rest, output.get(), suspend, resume);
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
