// The main loop: quitting to the exit notice, restarts after device errors,
// and the palette rules of the display kinds.
#include "app/lib/run_program.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "program/exit_notice.h"
#include "support/file_size_limit.h"
#include "support/test_env.h"
#include "support/text_lines.h"

namespace tolv {
namespace {

using test::Drive;
using test::Padded;
using test::TempTree;
using test::TestEnv;

int RunOn(TestEnv& env) {
  return RunProgram(env.console, env.dos, env.interpreter, *env.printer, env.activity);
}

TEST(ExitNotice, HasElevenLinesOfTextAndTheKeyLine) {
  const auto& lines = ExitNoticeLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool empty = i == 2 || i == 7 || i == 10;
    EXPECT_EQ(lines[i].empty(), empty) << "line " << i + 1;
    EXPECT_LT(lines[i].size(), 80u) << "line " << i + 1;
  }
  EXPECT_EQ(lines[11], std::string(27, ' ') + "Press any Key to Exit");
}

TEST(RunProgram, EscShowsTheExitNoticeAndAKeyEndsWithCodeZero) {
  TempTree tree;
  {
    TestEnv env("{Esc}", {Drive('C', tree.Root())});
    EXPECT_THROW(RunOn(env), ScriptExhausted);  // the notice waits for its key
    const auto& lines = ExitNoticeLines();
    for (int row = 1; row <= 12; ++row) EXPECT_EQ(env.Row(row), Padded(lines[row - 1])) << "row " << row;
    for (int row = 13; row <= 25; ++row) EXPECT_EQ(env.Row(row), std::string(80, ' ')) << "row " << row;
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(env.AttrAt(12, column), 7);
    EXPECT_FALSE(env.console.Screen().cursorVisible);
    EXPECT_EQ(env.console.Screen().palette[7], 7);
  }
  for (const char* key : {"x", "{F10}"}) {
    TestEnv env(std::string("{Esc}") + key, {Drive('C', tree.Root())});
    EXPECT_EQ(RunOn(env), 0) << key;
    EXPECT_TRUE(env.Backend().ScriptUsedUp()) << key;
    const ScreenModel& screen = env.console.Screen();
    EXPECT_TRUE(screen.cursorVisible) << key;
    EXPECT_EQ(screen.cursorStartLine, 6);
    EXPECT_EQ(screen.cursorEndLine, 7);
  }
}

TEST(RunProgram, ThePaletteIsProgrammedOnlyOnGraphicsArrays) {
  TempTree tree;
  for (int flags : {32, 8, 0}) {
    TestEnv env("", {Drive('C', tree.Root())});
    env.Backend().SetDisplayFlags(flags);
    EXPECT_THROW(RunOn(env), ScriptExhausted);
    EXPECT_EQ(env.console.Screen().palette[7], flags == 0 ? 7 : 63) << "flags " << flags;
  }
}

TEST(RunProgram, RestartsOnlyAfterDeviceAndFileErrors) {
  const std::vector<std::pair<int, bool>> cases = {
      {0, false},  {5, false}, {23, false}, {24, true}, {25, true}, {52, true},
      {53, false}, {61, true}, {62, false}, {70, true}, {71, true}, {76, true},
  };
  for (auto [code, restarts] : cases) EXPECT_EQ(RestartsAfter(code), restarts) << "error " << code;
}

// A headless console that runs an action when the screen first shows a text.
class HookedBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  struct Hook {
    int row;
    std::string text;
    std::function<void()> action;
    bool done = false;
  };
  std::vector<Hook> hooks;
  void Fill(KeyRequest request, const ScreenModel& screen, std::deque<KeyText>& buffer) override {
    for (Hook& hook : hooks) {
      if (!hook.done && screen.RowText(hook.row).find(hook.text) != std::string::npos) {
        hook.done = true;
        hook.action();
      }
    }
    HeadlessBackend::Fill(request, screen, buffer);
  }
};

TEST(RunProgram, ADriveThatVanishesWhileListedRestartsTheProgram) {
  TempTree tree;
  const auto root = tree.Dir("c");
  const auto away = tree.Path("away");
  tree.File("c/note.txt", "hello");
  // F11 after the drive is gone: the log cannot be written, the error is
  // shown and acknowledged ("x"), the program starts again and asks for the
  // disk; with the disk back, "r" tries again and the list comes back.
  std::ostringstream screens, log;
  OutputActivity activity;
  HookedBackend backend(ParseKeyScript("{F11}xr").items, screens, log);
  backend.WatchOutput(activity);
  backend.hooks.push_back({2, "DIRECTORY:", [&] { test::fs::rename(root, away); }});
  backend.hooks.push_back({25, "DISK NOT READY", [&] { test::fs::rename(away, root); }});
  Console console(backend);
  platform::HostDos host({Drive('C', root)});
  host.StartInWorkingDirectory();
  DosServices dos(host);
  platform::Interpreter interpreter(host, activity);
  auto printer = platform::MakePrinter(tree.Path("lpt.prn").string());
  const auto cwd = test::fs::current_path();
  EXPECT_THROW(RunProgram(console, dos, interpreter, *printer, activity), ScriptExhausted);
  test::fs::current_path(cwd);
  EXPECT_TRUE(backend.hooks[0].done);
  EXPECT_TRUE(backend.hooks[1].done);
  EXPECT_GE(backend.Tones().size(), 2u);
  const ScreenModel& screen = console.Screen();
  EXPECT_NE(screen.RowText(2).find("C:\\*.*"), std::string::npos);
  EXPECT_EQ(screen.RowText(25), Padded(MakeBannerText()));
  EXPECT_EQ(screen.At(5, 3).attr, 15);  // the default colours again
  bool listed = false;
  for (int row = 4; row <= 22; ++row) listed |= screen.RowText(row).substr(2, 8) == "note.txt";
  EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace tolv

namespace tolv {
namespace {

TEST(RunProgram, ADirectoryThatFailsEveryLoadEndsAfterTheSecondTry) {
  // No file may grow (the file size limit is 0), so every load's first
  // write, the new log's colour line, fails: one restart, then the exit
  // notice instead of an endless loop of error messages.
  test::TempTree tree;
  tree.Dir("c");
  test::TestEnv env("abx", {test::Drive('C', tree.Path("c"))});
  env.host.ChangeDir("C:\\");

  int result = -1;
  {
    test::FileSizeLimit limit(0);
    result = RunOn(env);
  }
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(env.Backend().ScriptUsedUp());
  EXPECT_NE(env.Dump().find("Press any Key to Exit"), std::string::npos);
  EXPECT_EQ(env.Backend().Tones().size(), 2u);
}

TEST(RunProgram, ALogNameHeldByADirectoryStillLists) {
  test::TempTree tree;
  tree.Dir("c/C.l@g");
  tree.File("c/note.txt", "hello");
  test::TestEnv env("", {test::Drive('C', tree.Path("c"))});
  env.host.ChangeDir("C:\\");
  EXPECT_THROW(RunOn(env), ScriptExhausted);
  EXPECT_TRUE(env.Backend().Tones().empty());
  EXPECT_NE(env.Dump().find("note.txt"), std::string::npos);
  EXPECT_TRUE(test::fs::is_empty(tree.Path("c/C.l@g")));
}

}  // namespace
}  // namespace tolv
