#pragma once
// Test fixtures: temporary directory trees mapped as drives, and a whole
// platform (headless console, drives, interpreter, printer file) with a
// fresh ProgramState on top.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/interpreter/interpreter.h"
#include "platform/lpt/printer.h"
#include "program/program_state.h"

namespace tolv::test {

namespace fs = std::filesystem;

// A temporary directory removed (with everything below it) at the end.
class TempTree {
 public:
  TempTree() {
    std::string tmpl = (fs::temp_directory_path() / "tolv-test-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    root_ = made ? fs::path(made) : fs::path(tmpl);
  }
  ~TempTree() {
    std::error_code ec;
    // Give back write permission first so that read-only parts can go.
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const fs::path& Root() const { return root_; }
  fs::path Path(std::string_view rel) const { return root_ / fs::path(rel); }
  // Creates a file (and its parent directories) holding `content`.
  fs::path File(std::string_view rel, std::string_view content = "") const {
    fs::path p = Path(rel);
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  fs::path Dir(std::string_view rel) const {
    fs::path p = Path(rel);
    fs::create_directories(p);
    return p;
  }
  std::string Read(std::string_view rel) const {
    std::ifstream in(Path(rel), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(std::string_view rel) const { return fs::exists(fs::symlink_status(Path(rel))); }

 private:
  fs::path root_;
};

// The platform and a ProgramState on a headless console fed by a key script.
// The process's working directory moves with the current directory; it is
// restored when the environment ends.
class TestEnv {
 public:
  TestEnv(std::string_view keyScript, std::vector<platform::DriveMapping> drives,
          std::string printerTarget = {})
      : savedCwd_(CurrentOrTemp()),
        backend_(ParseKeyScript(keyScript).items, screens, log),
        console(backend_),
        host(std::move(drives)),
        dos(host),
        interpreter(host, activity),
        printerFile_(printerTarget.empty() ? DefaultPrinterFile() : std::string()),
        printer(platform::MakePrinter(printerTarget.empty() ? printerFile_ : printerTarget)) {
    backend_.WatchOutput(activity);
    host.StartInWorkingDirectory();
    NewState();
  }
  ~TestEnv() {
    std::error_code ec;
    fs::current_path(savedCwd_, ec);
    if (!printerFile_.empty()) fs::remove(printerFile_, ec);
  }

  // A fresh ProgramState, as a restart makes it.
  ProgramState& NewState() {
    state.reset();
    state = std::make_unique<ProgramState>(Platform{console, dos, interpreter, *printer, activity});
    return *state;
  }
  ProgramState& S() { return *state; }

  HeadlessBackend& Backend() { return backend_; }
  // A screen row as code page 437 bytes (80 characters).
  std::string Row(int row) const { return console.Screen().RowText(row); }
  // The attribute byte of one cell.
  int AttrAt(int row, int column) const { return console.Screen().At(row, column).attr; }
  std::string Dump(bool attrs = false) const { return DumpScreen(console.Screen(), attrs); }
  // One row (from 1, as UTF-8) of every screen printed at a {Snap}.
  std::vector<std::string> SnappedRows(int row) const {
    std::vector<std::string> rows;
    std::istringstream in(screens.str());
    std::string line;
    int at = -1;
    while (std::getline(in, line)) {
      if (line == "--- screen ---") {
        at = 0;
      } else if (at >= 0 && ++at == row) {
        rows.push_back(line);
        at = -1;
      }
    }
    return rows;
  }

  std::ostringstream screens;
  std::ostringstream log;
  OutputActivity activity;  // output outside the screen, watched by the back end

 private:
  fs::path savedCwd_;
  HeadlessBackend backend_;

 public:
  Console console;
  platform::HostDos host;
  DosServices dos;
  platform::Interpreter interpreter;

 private:
  std::string printerFile_;

 public:
  std::unique_ptr<platform::Printer> printer;
  std::unique_ptr<ProgramState> state;

 private:
  // The working directory to come back to; a test before this one may have
  // removed the directory it was in.
  static fs::path CurrentOrTemp() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? fs::temp_directory_path() : p;
  }
  static std::string DefaultPrinterFile() {
    return (fs::temp_directory_path() / ("tolv-test-printer-" + std::to_string(getpid()) + ".prn")).string();
  }
};

// Sets a file's time of last change to a local date and time.
inline void SetLocalTime(const fs::path& path, int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  const struct timespec times[2] = {{t, 0}, {t, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A drive mapping for tests.
inline platform::DriveMapping Drive(char letter, const fs::path& root, bool readOnly = false) {
  return platform::DriveMapping{letter, root, readOnly};
}

}  // namespace tolv::test
