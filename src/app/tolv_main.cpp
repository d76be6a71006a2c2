// tolv: the file manager on the terminal.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/lib/run_program.h"
#include "console/console.h"
#include "fs/dos_services.h"
#include "platform/dos/claimed_temporaries.h"
#include "platform/dos/host_dos.h"
#include "platform/dos/own_temporaries.h"
#include "platform/dos/start_note.h"
#include "platform/interpreter/child_process.h"
#include "platform/interpreter/interpreter.h"
#include "platform/lpt/printer.h"
#include "platform/term/terminal_backend.h"
#include "platform/term/terminal_guard.h"

namespace {

constexpr std::string_view kUsage = "usage: tolv [--choose-dir FILE] [DIR] | --help | --version";

// The result becomes the exit code: 2 marks a bad command line, which scripts can tell from 1, a
// missing terminal or an internal error.
int Usage(std::string_view problem) {
  std::cerr << "tolv: " << problem << "\n" << kUsage << "\n";
  return 2;
}

struct Arguments {
  std::optional<std::string> startDir;   // DIR
  std::optional<std::string> chooseDir;  // --choose-dir FILE
};

// The arguments of a run; nullopt after a problem was reported.
std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--choose-dir" || arg.starts_with("--choose-dir=")) {
      if (args.chooseDir) return Usage("--choose-dir given twice"), std::nullopt;
      if (arg == "--choose-dir") {
        if (i + 1 >= argc) return Usage("--choose-dir needs a file"), std::nullopt;
        args.chooseDir = argv[++i];
      } else {
        args.chooseDir = std::string(arg.substr(13));
      }
      if (args.chooseDir->empty()) return Usage("--choose-dir needs a file"), std::nullopt;
    } else if (arg.starts_with("-") && arg != "-") {
      return Usage("unknown argument '" + std::string(arg) + "'"), std::nullopt;
    } else if (args.startDir) {
      return Usage("too many arguments"), std::nullopt;
    } else if (arg.empty()) {
      return Usage("an empty directory name"), std::nullopt;
    } else {
      args.startDir = std::string(arg);
    }
  }
  return args;
}

// The start directory, absolute and with links resolved; a message and
// nullopt when it is not a directory.
std::optional<std::filesystem::path> StartDirectory(const std::string& dir) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::canonical(dir, ec);
  if (ec || !std::filesystem::is_directory(path, ec)) {
    std::cerr << "tolv: " << dir << ": " << (ec ? ec.message() : "not a directory") << "\n";
    return std::nullopt;
  }
  return path;
}

// --choose-dir: the listed directory's host path, for the shell to change
// into.
bool WriteChosenDir(const std::string& file, const std::filesystem::path& dir) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << dir.native();
  out.close();
  if (!out) {
    std::cerr << "tolv: cannot write " << file << "\n";
    return false;
  }
  return true;
}

// What --help prints: the keys, the environment, and where to read more.
int Help() {
  std::cout << kUsage << "\n"
            << "TOLV, the keyboard-driven file manager. It lists the directory you start it in,\n"
            << "and writes a description log NAME.l@g into every writable directory it lists.\n"
            << "\n"
            << "  tolv DIR               start in DIR, on the drive whose root holds it\n"
            << "  tolv --choose-dir FILE on leaving, write the last listed directory to FILE,\n"
            << "                         for a shell function to change into (see man tolv)\n"
            << "\n"
            << "Keys (the alternate in brackets, for terminals that keep a key for themselves):\n"
            << "  arrows PgUp PgDn Home End  move     a letter  jump to the next entry with it\n"
            << "  ENTER  list, view or run   SPACE  mark a file   ESC  leave TOLV\n"
            << "  F1  function box, twice: with the added keys [Alt-1]\n"
            << "  F2  change or make a directory [Alt-2]\n"
            << "  F3  copy marked [Alt-3]    F4  move marked [Alt-4]   F5  search [Alt-5]\n"
            << "  F6 F7 F8  sort by name, extension, date [Alt-6 Alt-7 Alt-8]\n"
            << "  F9  edit descriptions [Alt-9]    F10 F11  colours [Alt-0 Alt-minus]\n"
            << "  F12  directory tree [Alt-equals] Alt-F4  remove a directory or tree [Alt-D]\n"
            << "  Ctrl-F4  delete marked [Alt-X]   Alt-M  mark all   Alt-C  clear the marks\n"
            << "  Shift-F4  rename the highlighted entry [Alt-R]\n"
            << "  Shift-F5  find the entries whose descriptions hold a text [Alt-L]\n"
            << "  In the viewer: Ctrl-Home Ctrl-End  the first and the last line\n"
            << "\n"
            << "The screen is 80 columns wide and as tall as the terminal (20 rows or more;\n"
            << "25 is the classic height). Below 80x20 a notice shows until the terminal is\n"
            << "made larger; ESC there quits.\n"
            << "\n"
            << "Environment:\n"
            << "  TOLV_DRIVES   drive letters: X=PATH or X:ro=PATH, separated by ';'\n"
            << "                (default C=$HOME;D:ro=/: outside $HOME, D: is write-protected)\n"
            << "  TOLV_PRINTER  where printing goes: a file, or |command\n"
            << "                (default |lpr when lpr is installed, else ~/LPT1.PRN)\n"
            << "  COMSPEC       a command interpreter to use instead of the built-in one\n"
            << "  NO_COLOR      show the screen without colours\n"
            << "  NO_MOUSE, TOLV_MOUSE=0  leave the mouse alone (else: click highlights a row,\n"
            << "                double click is ENTER, the wheel moves three rows)\n"
            << "\n"
            << "More: man tolv\n";
  return 0;
}

// A signal that ends the program ends the program it started too, and
// removes the search's and the tree's files first, and a copy or a log
// caught between being named and being renamed into place.
void EndSignal(int sig) {
  tolv::platform::ForwardToChildren(sig);
  tolv::platform::RemoveClaimedAtEnd();
  tolv::platform::RemoveNamedAtEnd();
}

// --help and --version, given alone: what they print is printed and the
// exit code returned; nothing for every other command line.
std::optional<int> AnswerInfoRequest(int argc, char** argv) {
  if (argc != 2) return std::nullopt;
  const std::string_view arg = argv[1];
  if (arg == "--help") return Help();
  if (arg == "--version") {
    std::cout << "tolv 1.3\n";
    return 0;
  }
  return std::nullopt;
}

// The drives, started in `startDir` or else in the working directory; a
// message and nullptr when the start directory is on no drive.
std::unique_ptr<tolv::platform::HostDos> StartHost(const std::optional<std::filesystem::path>& startDir) {
  auto host = std::make_unique<tolv::platform::HostDos>(tolv::platform::DrivesFromEnvironment());
  if (!startDir) {
    host->StartInWorkingDirectory();
  } else if (!host->StartIn(*startDir)) {
    std::cerr << "tolv: " << startDir->native() << " is on no drive (see TOLV_DRIVES)\n";
    return nullptr;
  }
  return host;
}

// How the program's run on the terminal ended.
struct RunEnd {
  int code = 0;
  std::string failure;    // the internal error that ended it, if one did
  std::string startNote;  // said at the shell afterwards
};

RunEnd RunOnTerminal(tolv::platform::TerminalBackend& terminal, tolv::platform::HostDos& host) {
  RunEnd end;
  try {
    tolv::OutputActivity activity;
    terminal.WatchOutput(activity);
    tolv::Console console(terminal);
    end.startNote = tolv::platform::WriteProtectedStartNote(tolv::platform::StartPlaceOf(host));
    tolv::DosServices dos(host);
    tolv::platform::Interpreter interpreter(host, activity);
    std::unique_ptr<tolv::platform::Printer> printer = tolv::platform::PrinterFromEnvironment();
    end.code = tolv::RunProgram(console, dos, interpreter, *printer, activity);
  } catch (const tolv::platform::LeaveRequested&) {
    end.code = 0;
  } catch (const std::exception& e) {
    end.failure = e.what();
  }
  return end;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> answered = AnswerInfoRequest(argc, argv)) return *answered;
  const std::optional<Arguments> args = ParseArguments(argc, argv);
  if (!args) return 2;
  std::optional<std::filesystem::path> startDir;
  if (args->startDir) {
    startDir = StartDirectory(*args->startDir);
    if (!startDir) return 2;
  }
  // A working directory that cannot be listed is refused before the
  // screen opens, rather than listing another one in its place.
  if (!startDir) {
    if (std::optional<std::string> refusal = tolv::platform::WorkingDirectoryRefusal()) {
      std::cerr << "tolv: " << *refusal << "\n";
      return 1;
    }
  }
  std::unique_ptr<tolv::platform::HostDos> host = StartHost(startDir);
  if (!host) return 2;

  // A failing write reports its error instead of ending the program, and a
  // program started from here ends with it.
  tolv::platform::IgnoreWriteFailureSignals();
  tolv::platform::SetEndSignalHook(EndSignal);

  std::string whyNot;
  std::unique_ptr<tolv::platform::TerminalBackend> terminal = tolv::platform::TerminalBackend::Open(whyNot);
  if (!terminal) {
    std::cerr << "tolv: " << (whyNot.empty() ? "no terminal" : whyNot) << "\n";
    return 1;
  }

  const RunEnd end = RunOnTerminal(*terminal, *host);
  terminal.reset();  // the terminal is back as it was before the message
  // Said when the user is back at the shell, after the screen's warning.
  std::cerr << end.startNote;
  if (!end.failure.empty()) {
    std::cerr << "tolv: internal error: " << end.failure << "\n";
    return 1;
  }
  if (end.code == 0 && args->chooseDir && !WriteChosenDir(*args->chooseDir, host->CurrentHostDir())) return 1;
  return end.code;
}
