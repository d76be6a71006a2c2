// What is read from the terminal description: padding and delays are never
// passed on, and the extended key reports go on and off where the terminal
// can have them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "platform/term/term_caps.h"

namespace tolv::test {
namespace {

using platform::TermCaps;
using platform::WithoutPadding;

// A delay is `$<`, digits with at most one decimal point, then `*` and `/` in either order, then
// `>`. One digit on either side of the point is enough, so `$<5.>` and `$<.5>` go while `$<.>`
// stays. In `$$<5>` only the second dollar opens the delay, and the first is kept as text.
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
  // PrintToString shows the escape characters readably, so a failure does not send the sequence to
  // the terminal running the test.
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
      // A terminal without a description fails the test, but the loop goes on so that the others
      // are still checked.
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
    // On and off are checked separately: a terminal that had only the first would be left in the
    // changed mode.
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

// The capabilities as the installed terminfo's own tool prints them, one a
// line ("\tbce,", "\tcolors#0x100,", "\tech=\\E[%p1%dX,"): what each
// description holds changes between terminfo versions, so the expectation
// is read from the same database the program reads.
struct Described {
  bool backColourErase = false, eraseChars = false, repeatGlyph = false;
  int colourCount = 0;
};
std::optional<Described> FromInfocmp(const std::string& term) {
  // `-1` puts each capability on a line of its own, which the parsing below relies on. Error
  // messages are dropped, since the exit status tells enough.
  std::string command = "infocmp -1 " + term + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  // popen succeeds even when the shell finds no infocmp, so a missing tool or an unknown terminal
  // shows only here, as a non-zero exit status.
  if (pclose(pipe) != 0 || text.empty()) return std::nullopt;
  Described d;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Capabilities are indented by a tab; the comment and the line of terminal names are not, and
    // are passed over.
    if (line.empty() || line[0] != '\t') continue;
    line = line.substr(1);
    if (!line.empty() && line.back() == ',') line.pop_back();
    if (line == "bce") d.backColourErase = true;
    if (line.rfind("ech=", 0) == 0) d.eraseChars = true;
    // Only this exact form counts: the glyph once, then a repeat of the count less one, so five of
    // `x` are `x\033[4b`.
    if (line == "rep=%p1%c\\E[%p2%{1}%-%db") d.repeatGlyph = true;
    // Base 0 lets strtol read both `0x100` (256) and plain decimal; 7 is the length of `colors#`.
    // Without such a line the count stays 0.
    if (line.rfind("colors#", 0) == 0)
      d.colourCount = static_cast<int>(std::strtol(line.c_str() + 7, nullptr, 0));
  }
  return d;
}

TEST(TermCaps, ErasingRepeatingAndTheColourCubeAsTheDescriptionsSay) {
  // Whatever the version, xterm-256color has all three and 256 colours.
  const std::optional<Described> xterm = FromInfocmp("xterm-256color");
  // Without the tool there is nothing to compare with, so the test is skipped rather than failed.
  if (!xterm) GTEST_SKIP() << "infocmp is not installed or knows no xterm-256color";
  EXPECT_TRUE(xterm->backColourErase && xterm->eraseChars && xterm->repeatGlyph);
  EXPECT_EQ(xterm->colourCount, 256);
  for (const char* term : {"xterm-256color", "xterm", "screen-256color", "linux", "vt100", "vt220"}) {
    SCOPED_TRACE(term);
    const std::optional<Described> described = FromInfocmp(term);
    ASSERT_TRUE(described.has_value());
    TermCaps caps;
    std::string whyNot;
    ASSERT_TRUE(platform::LoadTermCaps(term, caps, whyNot)) << whyNot;
    EXPECT_EQ(caps.backColourErase, described->backColourErase);
    EXPECT_EQ(!caps.eraseChars.empty(), described->eraseChars);
    EXPECT_EQ(caps.repeatGlyph, described->repeatGlyph);
    EXPECT_EQ(caps.colourCount, described->colourCount);
    if (described->eraseChars) {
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
    // The rows passed count from 0 and `%i` adds one to both, so 3 and 21 become 4 and 22.
    EXPECT_EQ(platform::ExpandCap(caps.scrollRegion, 3, 21), "\033[4;22r");
    EXPECT_EQ(caps.scrollForward, c.forward);
    EXPECT_EQ(caps.scrollReverse, c.reverse);
    // Moving lines needs both insertion and deletion; one alone counts as not having it.
    EXPECT_EQ(!caps.insertLine.empty() && !caps.deleteLine.empty(), c.lines);
  }
}

}  // namespace
}  // namespace tolv::test
