#pragma once
// A fixture tree listed by FileManager on the headless console.
#include <utime.h>

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filemgr/file_manager.h"
#include "program/program_state.h"
#include "program/startup.h"
#include "support/test_env.h"

namespace tolv::test {

// Drive C: the root with ALPHA, BETA, readme.txt (1234 bytes, 03-15-96
// 02:05p) and empty.dat (0 bytes, 01-02-01 12:05a); drive D: an empty root.
// The program starts in the root of C.
class ScreenFixture {
 public:
  explicit ScreenFixture(bool readOnlyC = false) : readOnly_(readOnlyC) {
    c.Dir("ALPHA");
    c.Dir("BETA");
    SetLocalTime(c.File("readme.txt", std::string(1234, 'r')), 1996, 3, 15, 14, 5);
    SetLocalTime(c.File("empty.dat"), 2001, 1, 2, 0, 5);
  }

  // Runs FileManager with the key script on a fresh platform; true when it
  // returned, false when it waited for a key after the script was used up.
  bool Run(std::string_view keys) {
    env_.reset();  // the old environment puts the working directory back first
    env_ = std::make_unique<TestEnv>(
        keys, std::vector<platform::DriveMapping>{Drive('C', c.Root(), readOnly_), Drive('D', d.Root())});
    ProgramState& state = env_->S();
    state.console.SetErrorSink([&state](int code) { state.ErrorTrap(static_cast<DosError>(code)); });
    DetectVideo(state);
    DefaultColours(state);
    try {
      FileManager(state);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }

  TestEnv& Env() { return *env_; }
  ProgramState& S() { return env_->S(); }
  std::string Row(int row) const { return env_->Row(row); }
  int Attr(int row, int column) const { return env_->AttrAt(row, column); }
  // The screen row whose entry text (from column 3) starts with `name`; 0
  // when none.
  int RowOf(std::string_view name) const {
    for (int r = 4; r <= 22; ++r)
      if (Row(r).substr(2, name.size()) == name) return r;
    return 0;
  }
  // The rows whose column 2 has the bar colour.
  std::vector<int> BarRows() const {
    std::vector<int> rows;
    for (int r = 4; r <= 22; ++r)
      if (Attr(r, 2) == env_->state->colours.barColour.value) rows.push_back(r);
    return rows;
  }
  const std::vector<std::pair<int, int>>& Tones() { return env_->Backend().Tones(); }

  TempTree c;
  TempTree d;

 private:
  bool readOnly_;
  std::unique_ptr<TestEnv> env_;
};

}  // namespace tolv::test
