#pragma once
// A console on the headless front end, fed by a key script.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "platform/headless/headless_backend.h"

namespace tolv::test {

inline std::vector<ScriptItem> Script(std::string_view keys) {
  KeyScript parsed = ParseKeyScript(keys);
  EXPECT_EQ(parsed.error, "") << keys;
  return parsed.items;
}

struct ConsoleFixture {
  explicit ConsoleFixture(std::string_view keys = "", bool trace = false)
      : backend(Script(keys), screens, log, false, trace), console(backend) {
    backend.WatchOutput(activity);
    console.SetErrorSink([this](int code) { errors.push_back(code); });
  }
  std::string Row(int row) const { return console.Screen().RowText(row); }
  int Attr(int row, int column) const { return console.Screen().At(row, column).attr; }
  // Columns first..last of a row.
  std::string Cols(int row, int first, int last) const {
    return Row(row).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
  }
  void At(int row, int column) { console.MoveCursor(CursorArgs{.row = row, .column = column}); }

  std::ostringstream screens;
  std::ostringstream log;
  OutputActivity activity;  // output outside the screen, watched by the back end
  HeadlessBackend backend;
  Console console;
  std::vector<int> errors;
};

inline std::string Blanks(std::size_t n) { return std::string(n, ' '); }

}  // namespace tolv::test
