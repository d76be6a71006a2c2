// NextColour and the F10/F11 command.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "filemgr/commands.h"
#include "model/directory_log.h"
#include "program/colour_stepping.h"
#include "program/startup.h"
#include "support/test_env.h"

namespace tolv {
namespace {

using test::Drive;
using test::TempTree;
using test::TestEnv;

struct NextColourCase {
  int value;
  int kind;
  int expected;
  int boxColour;
};

TEST(NextColour, StepsForegroundsThroughTheBrightColoursAndBackgroundsByOne) {
  const std::vector<NextColourCase> cases = {
      {15, 1, 10, 31},  // past bright white the cycle starts at light green
      {10, 1, 11, 31}, {14, 1, 15, 31},
      {3, 1, 4, 31},                       // a dark foreground steps on until it reaches the cycle
      {1, 0, 18, 79},                      // blue on black: blue on blue moves on to green on blue
      {15, 0, 31, 79},                     // white on blue: the box turns white on red
      {31, 0, 47, 31}, {111, 0, 127, 31},  // no upper limit for the background here
      {26, 1, 27, 79},                     // light green on blue -> light cyan on blue
      {-1, 1, 10, 31},                     // a negative value: background 0, foreground value + 16
      {-1, 0, 31, 79},
  };
  TempTree tree;
  TestEnv env("", {Drive('C', tree.Root())});
  for (const auto& c : cases) {
    ProgramState& state = env.S();
    Attribute value{c.value};
    NextColour(state, value, c.kind);
    EXPECT_EQ(value.value, c.expected) << "value " << c.value << " kind " << c.kind;
    EXPECT_EQ(state.screenFg, c.expected % 16) << "value " << c.value;
    EXPECT_EQ(state.screenBg, c.expected / 16) << "value " << c.value;
    EXPECT_EQ(state.colours.boxColour.value, c.boxColour) << "value " << c.value;
  }
}

TEST(DefaultColours, SetsTheSchemeAndScreenColours) {
  TempTree tree;
  TestEnv env("", {Drive('C', tree.Root())});
  ProgramState& state = env.S();
  state.colours.listColour = Attribute{47};
  state.colours.statusColour = Attribute{1};
  state.screenFg = 3;
  state.screenBg = 4;
  DefaultColours(state);
  const std::array<Attribute, 8> defaults = {Attribute{15}, Attribute{63}, Attribute{116}, Attribute{15},
                                             Attribute{11}, Attribute{14}, Attribute{15},  Attribute{31}};
  EXPECT_EQ(state.colours.Values(), defaults);
  EXPECT_EQ(state.screenFg, 15);
  EXPECT_EQ(state.screenBg, 0);
}

TEST(DetectVideo, ClassifiesTheDisplayFlags) {
  const std::vector<std::pair<int, int>> cases = {
      {0x200, 3}, {0x20, 3}, {0x10, 3},  {0x8, 2}, {0x4, 2},  {0x2, 1},   {0x1, 1},
      {0x40, 1},  {0x80, 1}, {0x100, 1}, {0, 1},   {0x28, 3}, {0x102, 1},
  };
  for (auto [flags, kind] : cases) EXPECT_EQ(VideoKindFromFlags(flags), kind) << "flags " << flags;

  TempTree tree;
  TestEnv env("", {Drive('C', tree.Root())});
  env.Backend().SetDisplayFlags(32);
  DetectVideo(env.S());
  EXPECT_EQ(env.S().videoKind, 3);
}

// The five stepped colours, in the order list, marked, info, prompt, frame.
std::array<int, 5> Stepped(const ColourScheme& c) {
  return {c.listColour.value, c.markedColour.value, c.infoColour.value, c.promptColour.value,
          c.frameColour.value};
}

// A listed directory with its log, as LoadDirectory leaves it.
struct ColourFixture {
  TempTree tree;
  TestEnv env;
  FileManagerState fm;
  explicit ColourFixture(std::string_view keys = "", bool readOnly = false)
      : env(keys, {Drive('C', tree.Root(), readOnly)}) {
    ProgramState& state = env.S();
    DefaultColours(state);
    state.logName = "C.l@g";
    fm.currentPath = "C:\\*.*";
  }
  // The colour line of the root's log.
  std::string LogColourLine() const {
    std::string text = tree.Read("C.l@g");
    return text.substr(0, text.find("\r\n"));
  }
};

TEST(StepColours, BackgroundStepsGoThroughSixBackgroundsThenBackToTheDefaults) {
  ColourFixture f;
  ProgramState& state = f.env.S();
  for (int step = 1; step <= 6; ++step) {
    const Outcome out = StepColours(state, f.fm, false);
    ASSERT_EQ(out.next, Next::Continue) << "step " << step;
    const std::array<int, 5> expected = {15 + 16 * step, 15 + 16 * step, 11 + 16 * step, 14 + 16 * step,
                                         15 + 16 * step};
    EXPECT_EQ(Stepped(state.colours), expected) << "step " << step;
    EXPECT_EQ(state.colours.barColour.value, step == 2 || step == 3 ? 79 : 63) << "step " << step;
    EXPECT_EQ(state.colours.boxColour.value, step == 1 ? 79 : 31) << "step " << step;
    EXPECT_EQ(state.colours.statusColour.value, 116);
    EXPECT_EQ(state.screenBg, step);
    EXPECT_EQ(out.redraw, Redraw::Full);
    EXPECT_EQ(f.LogColourLine(), ColourLine(state.colours)) << "step " << step;
  }
  ASSERT_EQ(StepColours(state, f.fm, false).next, Next::Continue);
  EXPECT_EQ(state.colours.Values(), ColourScheme{}.Values());
  EXPECT_EQ(state.screenFg, 15);
  EXPECT_EQ(state.screenBg, 0);
  EXPECT_EQ(f.LogColourLine(), ColourLine(ColourScheme{}));
}

TEST(StepColours, ForegroundStepsCycleTheBrightColours) {
  ColourFixture f;
  ProgramState& state = f.env.S();
  ASSERT_EQ(StepColours(state, f.fm, true).next, Next::Continue);
  EXPECT_EQ(Stepped(state.colours), (std::array<int, 5>{10, 10, 12, 15, 10}));
  ASSERT_EQ(StepColours(state, f.fm, true).next, Next::Continue);
  EXPECT_EQ(Stepped(state.colours), (std::array<int, 5>{11, 11, 13, 10, 11}));
  EXPECT_EQ(state.colours.barColour.value, 63);
  EXPECT_EQ(state.colours.boxColour.value, 31);
  EXPECT_EQ(state.colours.statusColour.value, 116);
  EXPECT_EQ(f.LogColourLine(), ColourLine(state.colours));
  // The header is drawn in the new colours.
  EXPECT_EQ(f.env.AttrAt(1, 1), 11);   // frame
  EXPECT_EQ(f.env.AttrAt(2, 3), 10);   // title text in promptColour
  EXPECT_EQ(f.env.AttrAt(24, 1), 13);  // info row
}

TEST(StepColours, IsRefusedWhenTheDriveCannotBeWritten) {
  ColourFixture f;
  ProgramState& state = f.env.S();
  state.diskWritable = false;
  EXPECT_EQ(StepColours(state, f.fm, true).next, Next::Reload);
  EXPECT_EQ(StepColours(state, f.fm, false).next, Next::Reload);
  EXPECT_EQ(state.colours.Values(), ColourScheme{}.Values());
  EXPECT_EQ(f.env.Backend().Tones(), (std::vector<std::pair<int, int>>{{500, 3}, {500, 3}}));
  EXPECT_FALSE(f.tree.Exists("C.l@g"));
}

TEST(StepColours, LeavesTheFileManagerWhenTheLogCannotBeWritten) {
  // The drive refuses every write, but the write test has not said so yet.
  ColourFixture f("x", /*readOnly=*/true);
  ProgramState& state = f.env.S();
  EXPECT_EQ(StepColours(state, f.fm, false).next, Next::Leave);
  EXPECT_NE(state.errorCode, 0);
  EXPECT_EQ(f.env.Backend().Tones().size(), 1u);  // the error trap's
  EXPECT_TRUE(f.env.Backend().ScriptUsedUp());    // and its key
}

}  // namespace
}  // namespace tolv
