// tolv: the file manager on the terminal.
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/lib/run_program.h"
#include "console/console.h"
#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"
#include "platform/interpreter/child_process.h"
#include "platform/interpreter/interpreter.h"
#include "platform/lpt/printer.h"
#include "platform/term/terminal_backend.h"
#include "platform/term/terminal_guard.h"

namespace {

constexpr std::string_view kUsage = "usage: tolv [--help | --version]";

int Usage(std::string_view problem) {
  std::cerr << "tolv: " << problem << "\n" << kUsage << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) return Usage("too many arguments");
  if (argc == 2) {
    const std::string_view arg = argv[1];
    if (arg == "--help") {
      std::cout << kUsage << "\n"
                << "TOLV, the keyboard-driven file manager. It lists the directory you start it in;\n"
                << "drives come from TOLV_DRIVES (default C=$HOME;D:ro=/), the printer from TOLV_PRINTER.\n"
                << "Press F1 in the list for the command keys, ESC to leave.\n";
      return 0;
    }
    if (arg == "--version") {
      std::cout << "tolv 1.3\n";
      return 0;
    }
    return Usage("unknown argument '" + std::string(arg) + "'");
  }

  // A failing write reports its error instead of ending the program, and a
  // program started from here ends with it.
  tolv::platform::IgnoreWriteFailureSignals();
  tolv::platform::SetEndSignalHook(tolv::platform::ForwardToChildren);

  std::string whyNot;
  std::unique_ptr<tolv::platform::TerminalBackend> terminal = tolv::platform::TerminalBackend::Open(whyNot);
  if (!terminal) {
    std::cerr << "tolv: " << (whyNot.empty() ? "no terminal" : whyNot) << "\n";
    return 1;
  }

  int code = 0;
  std::string failure;
  try {
    tolv::Console console(*terminal);
    tolv::platform::HostDos host(tolv::platform::DrivesFromEnvironment());
    host.StartInWorkingDirectory();
    tolv::DosServices dos(host);
    tolv::platform::Interpreter interpreter(host);
    std::unique_ptr<tolv::platform::Printer> printer = tolv::platform::PrinterFromEnvironment();
    code = tolv::RunProgram(console, dos, interpreter, *printer);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  terminal.reset();  // the terminal is back as it was before the message
  if (!failure.empty()) {
    std::cerr << "tolv: internal error: " << failure << "\n";
    return 1;
  }
  return code;
}
