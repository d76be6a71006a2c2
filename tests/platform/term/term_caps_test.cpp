// What is read from the terminal description: padding and delays are never
// passed on, and the extended key reports go on and off where the terminal
// can have them.
#include <gtest/gtest.h>

#include "platform/term/term_caps.h"

namespace tolv::test {
namespace {

using platform::TermCaps;
using platform::WithoutPadding;

TEST(TermCaps, PaddingIsRemoved) {
  struct Case {
    std::string_view cap, sent;
  };
  const Case cases[] = {
      {"\033[H\033[J$<50>", "\033[H\033[J"},
      {"\033[%i%p1%d;%p2%dH$<5>", "\033[%i%p1%d;%p2%dH"},
      {"\033[?5h$<200/>\033[?5l", "\033[?5h\033[?5l"},
      {"$<2*/>x$<1.5*>y$<3/*>", "xy"},
      {"\033(B$<4>", "\033(B"},
      {"$<5.>$<.5>", ""},
      // not a delay: kept as it is
      {"a$<b>", "a$<b>"},
      {"$<>", "$<>"},
      {"$<.>", "$<.>"},
      {"$<5", "$<5"},
      {"$<5x>", "$<5x>"},
      {"cost $5 $", "cost $5 $"},
      {"$$<5>", "$"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutPadding(c.cap), c.sent) << testing::PrintToString(c.cap);
}

TEST(TermCaps, TerminalsOfTheMatrix) {
  struct Case {
    const char* term;
    bool keyReports;
  };
  for (Case c : {Case{"xterm-256color", true}, Case{"xterm", true}, Case{"screen-256color", true},
                 Case{"tmux-256color", true}, Case{"vt100", true}, Case{"vt220", true},
                 Case{"xterm-mono", true}, Case{"linux", false}}) {
    SCOPED_TRACE(c.term);
    TermCaps caps;
    std::string whyNot;
    if (!platform::LoadTermCaps(c.term, caps, whyNot)) {
      ADD_FAILURE() << "no description: " << whyNot;
      continue;
    }
    for (const std::string* cap :
         {&caps.cursorAddress, &caps.enterScreen, &caps.exitScreen, &caps.keypadOn, &caps.keypadOff,
          &caps.hideCursor, &caps.showCursor, &caps.cursorShape, &caps.cursorShapeReset, &caps.clearScreen,
          &caps.bellText, &caps.acsOn, &caps.acsOff, &caps.acsEnable, &caps.scrollRegion, &caps.scrollForward,
          &caps.scrollReverse, &caps.insertLine, &caps.deleteLine})
      EXPECT_EQ(cap->find("$<"), std::string::npos) << testing::PrintToString(*cap);
    for (const auto& [sequence, key] : caps.keys) EXPECT_EQ(sequence.find("$<"), std::string::npos);
    EXPECT_EQ(!caps.keyReportsOn.empty(), c.keyReports);
    EXPECT_EQ(!caps.keyReportsOff.empty(), c.keyReports);
  }
  // A delay after the cursor address no longer hides its ANSI form.
  TermCaps vt100;
  std::string whyNot;
  ASSERT_TRUE(platform::LoadTermCaps("vt100", vt100, whyNot));
  EXPECT_TRUE(vt100.ansiCursor);
  EXPECT_EQ(vt100.clearScreen, "\033[H\033[J");
}

TEST(TermCaps, ErasingRepeatingAndTheColourCubeAsTheDescriptionsSay) {
  struct Case {
    const char* term;
    bool backColourErase, eraseChars, repeatGlyph;
    int colourCount;
  };
  const Case cases[] = {
      {"xterm-256color", true, true, true, 256},
      {"xterm", true, true, true, 8},
      {"screen-256color", false, false, false, 256},
      {"linux", true, true, false, 8},
      {"vt100", false, false, false, 0},
      {"vt220", false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    TermCaps caps;
    std::string whyNot;
    ASSERT_TRUE(platform::LoadTermCaps(c.term, caps, whyNot)) << whyNot;
    EXPECT_EQ(caps.backColourErase, c.backColourErase);
    EXPECT_EQ(!caps.eraseChars.empty(), c.eraseChars);
    EXPECT_EQ(caps.repeatGlyph, c.repeatGlyph);
    EXPECT_EQ(caps.colourCount, c.colourCount);
    if (c.eraseChars) {
      EXPECT_EQ(platform::ExpandCap(caps.eraseChars, 12), "\033[12X");
    }
  }
}

TEST(TermCaps, WaysOfMovingRowsAsTheDescriptionsSay) {
  struct Case {
    const char* term;
    std::string_view forward, reverse;
    bool lines;
  };
  const Case cases[] = {
      {"xterm-256color", "\n", "\033M", true},
      {"vt220", "\033D", "\033M", true},
      {"vt100", "\n", "\033M", false},  // its delay after the reverse scroll is not sent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    TermCaps caps;
    std::string whyNot;
    ASSERT_TRUE(platform::LoadTermCaps(c.term, caps, whyNot)) << whyNot;
    EXPECT_EQ(platform::ExpandCap(caps.scrollRegion, 3, 21), "\033[4;22r");
    EXPECT_EQ(caps.scrollForward, c.forward);
    EXPECT_EQ(caps.scrollReverse, c.reverse);
    EXPECT_EQ(!caps.insertLine.empty() && !caps.deleteLine.empty(), c.lines);
  }
}

}  // namespace
}  // namespace tolv::test
