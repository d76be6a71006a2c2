// tolv-replay: runs the program on the headless console, typing the keys of
// a script, and prints the screen when the script is used up or the program
// ends.
#include <fcntl.h>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/lib/run_program.h"
#include "console/console.h"
#include "console/screen_model.h"
#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/interpreter/child_process.h"
#include "platform/interpreter/interpreter.h"
#include "platform/lpt/printer.h"

namespace {

constexpr std::string_view kUsage = "usage: tolv-replay [--attrs] [--trace] [--rows N] KEYS";
constexpr int kMostRows = 500;

struct Options {
  bool attrs = false;
  bool trace = false;
  int rows = tolv::ScreenModel::kRows;
  std::string keys;
};

int UsageError(std::string_view message) {
  std::cerr << "tolv-replay: " << message << "\n" << kUsage << "\n";
  return 2;
}

// The number of --rows; nothing when it is not one from 20 to 500.
std::optional<int> ParseRows(const std::string& value) {
  std::size_t used = 0;
  int rows = 0;
  try {
    rows = std::stoi(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != value.size() || rows < tolv::ScreenModel::kMinRows || rows > kMostRows) return std::nullopt;
  return rows;
}

// The options and the key script of a run; nullopt after a problem was
// reported.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  bool haveKeys = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg == "--attrs") {
      options.attrs = true;
    } else if (!optionsEnded && arg == "--trace") {
      options.trace = true;
    } else if (!optionsEnded && arg == "--rows") {
      if (i + 1 >= argc) return UsageError("--rows needs a number"), std::nullopt;
      const std::optional<int> rows = ParseRows(argv[++i]);
      if (!rows) return UsageError("--rows takes a number from 20 to 500"), std::nullopt;
      options.rows = *rows;
    } else if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 2 && arg.substr(0, 2) == "--") {
      return UsageError("unknown option " + std::string(arg)), std::nullopt;
    } else if (haveKeys) {
      return UsageError("one key script expected"), std::nullopt;
    } else {
      options.keys = std::string(arg);
      haveKeys = true;
    }
  }
  if (!haveKeys) return UsageError("no key script"), std::nullopt;
  return options;
}

// Runs the program on the headless console until the script is used up or
// the program ends, and prints the screen; the exit code of tolv-replay.
int Replay(const Options& options, tolv::KeyScript script) {
  tolv::OutputActivity activity;
  tolv::HeadlessBackend backend(std::move(script.items), std::cout, std::cerr, options.attrs, options.trace);
  backend.WatchOutput(activity);
  backend.SetRows(options.rows);
  tolv::Console console(backend);
  tolv::platform::HostDos host(tolv::platform::DrivesFromEnvironment());
  host.StartInWorkingDirectory();
  tolv::DosServices dos(host);
  tolv::platform::Interpreter interpreter(host, activity);
  // Programs run without a terminal here: their input is empty and their
  // output must not mix with the screens on standard output.
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull >= 0) interpreter.SetTerminal(devNull, devNull, devNull);
  std::unique_ptr<tolv::platform::Printer> printer = tolv::platform::PrinterFromEnvironment();

  std::string ending;
  try {
    const int code = tolv::RunProgram(console, dos, interpreter, *printer, activity);
    ending = "replay: exited with code " + std::to_string(code);
  } catch (const tolv::ScriptExhausted&) {
    ending = "replay: waiting for a key";
  } catch (const std::exception& e) {
    std::cout << tolv::DumpScreen(console.Screen(), options.attrs) << std::flush;
    std::cerr << "tolv-replay: internal error: " << e.what() << std::endl;
    return 1;
  }
  std::cout << tolv::DumpScreen(console.Screen(), options.attrs) << std::flush;
  std::cerr << ending << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return 2;
  // As in tolv: a failing write reports its error instead of ending the run.
  tolv::platform::IgnoreWriteFailureSignals();

  tolv::KeyScript script = tolv::ParseKeyScript(options->keys);
  if (!script.error.empty()) {
    std::cerr << "tolv-replay: bad key script: " << script.error << "\n";
    return 2;
  }

  if (std::optional<std::string> refusal = tolv::platform::WorkingDirectoryRefusal()) {
    std::cerr << "tolv-replay: " << *refusal << "\n";
    return 1;
  }
  return Replay(*options, std::move(script));
}
