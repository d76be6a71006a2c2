#pragma once
// A temporary tree as drive C, a printer file beside it, and the viewer run
// on a headless console fed by a key script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_env.h"
#include "viewer/view_file.h"

namespace tolv::test {

// Sets LC_ALL until the end of its scope: the printer's character set
// follows the locale.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* locale) {
    if (const char* old = std::getenv("LC_ALL")) saved_ = old;
    setenv("LC_ALL", locale, 1);
  }
  ~ScopedLocale() {
    if (saved_) {
      setenv("LC_ALL", saved_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  std::optional<std::string> saved_;
};

class ViewerTest : public ::testing::Test {
 protected:
  TempTree tree;   // drive C
  TempTree spool;  // holds the printer file
  std::unique_ptr<TestEnv> env;

  void Start(std::string_view keys, bool readOnly = false, std::string printer = {}) {
    env.reset();  // gives the working directory back before the next one takes it
    env = std::make_unique<TestEnv>(keys,
                                    std::vector<platform::DriveMapping>{Drive('C', tree.Root(), readOnly)},
                                    printer.empty() ? PrinterFile().string() : printer);
  }
  ProgramState& S() { return env->S(); }

  // Runs ViewFile on a file of C:'s root directory.
  void Run(std::string name, int viewMode = 1) {
    std::string dir = "C:\\*.*";
    ViewFile(S(), name, dir, viewMode);
  }
  void View(std::string_view keys, std::string name, int viewMode = 1) {
    Start(keys);
    Run(std::move(name), viewMode);
  }

  fs::path PrinterFile() const { return spool.Path("lpt1.prn"); }
  std::string Printed() const { return spool.Exists("lpt1.prn") ? spool.Read("lpt1.prn") : std::string(); }

  std::string Row(int row) const { return env->Row(row); }
  // `length` characters of a row from a column.
  std::string Cells(int row, int column, int length) const {
    return Row(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
  }
  // A text row of the window (columns 2 to 79) without trailing blanks.
  std::string WindowText(int row, int firstColumn = 2) const {
    std::string text = Row(row).substr(static_cast<std::size_t>(firstColumn - 1),
                                       static_cast<std::size_t>(80 - firstColumn));
    const auto end = text.find_last_not_of(' ');
    return text.erase(end == std::string::npos ? 0 : end + 1);
  }
  // One row of every screen printed at a {Snap}.
  std::vector<std::string> SnappedRows(int row) const { return env->SnappedRows(row); }
  int ToneCount(int frequency, int ticks) const {
    int n = 0;
    for (const auto& [f, t] : env->Backend().Tones()) n += (f == frequency && t == ticks) ? 1 : 0;
    return n;
  }
};

// "line 1" to "line n", each ended by CR LF.
inline std::string NumberedLines(int count, std::string_view stem = "line ") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::string(stem) + std::to_string(i) + "\r\n";
  return text;
}

// A directory log line: a 37-character entry text, a blank, the description.
inline std::string LogEntry(std::string_view name, std::string_view description = std::string(38, '-')) {
  std::string line(name);
  line.resize(37, ' ');
  return line + " " + std::string(description);
}

// The view mode's status row for a percentage.
inline std::string ViewStatus(int percent) {
  std::string row = " PAGE/ARROW UP/DN    F3=SEARCH    F7=PRINT";
  row.resize(49, ' ');
  row += " " + std::to_string(percent) + "%  ";
  row.resize(59, ' ');
  return row + "         ESCAPE=DONE ";
}

}  // namespace tolv::test
