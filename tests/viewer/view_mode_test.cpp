// View mode: the screen, the window moves of every key, masked controls.
#include "viewer/viewer_screen.h"
#include "viewer_fixture.h"

namespace tolv::test {
namespace {

// The count must not be negative, as the cast would turn it into a huge size. Repeat(196, 78) is
// the horizontal line between the frame's corners in columns 1 and 80.
std::string Repeat(int code, int count) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

TEST(ViewPercentage, RoundsHalfToEvenAndTakesTheSmallerLine) {
  struct Case {
    int current, count, percent;
  };
  // Ties show the rounding: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38, 1/200 is 0.5 and
  // gives 0. A current line of 22 in a file of 10 counts as 10, so 100. A count of 0 gives 100 and
  // must not reach a division.
  for (const Case c : {Case{1, 10, 10}, Case{1, 3, 33}, Case{2, 3, 67}, Case{1, 8, 12}, Case{3, 8, 38},
                       Case{1, 200, 0}, Case{3, 200, 2}, Case{22, 10, 100}, Case{1, 0, 100}}) {
    EXPECT_EQ(ViewPercentage(c.current, c.count), c.percent) << c.current << "/" << c.count;
  }
}

using ViewMode = ViewerTest;

TEST_F(ViewMode, TheScreenOfAShortFile) {
  tree.File("readme.txt", "Hello\r\nWorld\r\n");
  View("{Esc}", "readme.txt");

  std::string title = " TOLV - VIEW TEXT FILE CONTENTS";
  // The name is set against the right edge with one blank after it: 69 columns of title and the 11
  // characters of "README.TXT " fill the 80 columns.
  title.resize(69, ' ');
  EXPECT_EQ(Row(1), title + "README.TXT ");
  EXPECT_EQ(Row(2), Repeat(218, 1) + Repeat(196, 78) + Repeat(191, 1));
  EXPECT_EQ(Row(3), Repeat(179, 1) + "Hello" + std::string(73, ' ') + Repeat(179, 1));
  EXPECT_EQ(WindowText(4), "World");
  EXPECT_EQ(Row(23), Repeat(179, 1) + std::string(78, ' ') + Repeat(179, 1));
  EXPECT_EQ(Row(24), Repeat(192, 1) + Repeat(196, 78) + Repeat(217, 1));
  // The current line is 1 of 2, hence 50 although the whole file is in view.
  EXPECT_EQ(Row(25), ViewStatus(50));

  for (int column = 1; column <= 80; ++column) {
    // An attribute is the foreground plus 16 times the background, so 116 is colour 4 on colour 7.
    EXPECT_EQ(env->AttrAt(1, column), 116) << column;
    EXPECT_EQ(env->AttrAt(25, column), 116) << column;
  }
  EXPECT_EQ(env->AttrAt(2, 1), 15);  // frame: bright white on the text background
  EXPECT_EQ(env->AttrAt(3, 80), 15);
  EXPECT_EQ(env->AttrAt(3, 2), 15);  // text: listColour's foreground and background
  EXPECT_FALSE(env->console.Screen().cursorVisible);
  EXPECT_EQ(S().errorCode, 0);
}

TEST_F(ViewMode, TheTextTakesTheColoursOfTheScheme) {
  tree.File("a.txt", "x\r\n");
  // Start and Run are called separately so that the scheme can be changed between them, before the
  // file is drawn.
  Start("{Esc}");
  S().screenFg = 14;
  S().screenBg = 1;
  Run("a.txt");
  EXPECT_EQ(env->AttrAt(3, 2), 14 + 16);
  // The frame takes over the scheme's background but keeps its bright white, 15, instead of the
  // scheme's foreground 14; the title bar below keeps 116 and follows neither.
  EXPECT_EQ(env->AttrAt(3, 1), 15 + 16);
  EXPECT_EQ(env->AttrAt(1, 2), 116);
}

TEST_F(ViewMode, AFileWithoutLinesShowsAHundredPercent) {
  tree.File("empty.txt", "");
  // The moving keys must cope with a file that has no line to move to; the percentage stays at the
  // 100 given for a count of 0.
  View("{Down}{PgDn}{PgUp}{Right}{Esc}", "empty.txt");
  EXPECT_EQ(Row(25), ViewStatus(100));
  EXPECT_EQ(WindowText(3), "");
}

// Each case: keys before ESC, then the text of rows 3, 11 and 12 and the
// percentage.
struct MoveCase {
  const char* keys;
  const char* row3;
  const char* row11;
  const char* row12;
  // The current line's share of the file, which is not tied to the top row: after Down the current
  // line is the one in the bottom row.
  int percent;
};

TEST_F(ViewMode, TheTenLineFile) {
  tree.File("ten.txt", NumberedLines(10));
  for (const MoveCase& c : {
           MoveCase{"", "line 1", "line 9", "line 10", 10},
           // The first Down scrolls by one line even though all fit...
           MoveCase{"{Down}", "line 2", "line 10", "", 100},
           // ...the second does nothing, and Up shows all ten again.
           MoveCase{"{Down}{Down}", "line 2", "line 10", "", 100},
           MoveCase{"{Enter}{Enter}", "line 2", "line 10", "", 100},
           MoveCase{"{Down}{Up}", "line 1", "line 9", "line 10", 10},
           MoveCase{"{Up}{Up}", "line 1", "line 9", "line 10", 10},
           MoveCase{"{PgDn}", "line 1", "line 9", "line 10", 100},
           MoveCase{"{PgDn}{PgUp}", "line 1", "line 9", "line 10", 10},
       }) {
    View(std::string(c.keys) + "{Esc}", "ten.txt");
    EXPECT_EQ(WindowText(3), c.row3) << c.keys;
    EXPECT_EQ(WindowText(11), c.row11) << c.keys;
    EXPECT_EQ(WindowText(12), c.row12) << c.keys;
    EXPECT_EQ(Row(25), ViewStatus(c.percent)) << c.keys;
  }
}

TEST_F(ViewMode, PagesAtTheEndsOfALongFile) {
  tree.File("fifty.txt", NumberedLines(50));
  struct Case {
    const char* keys;
    const char* row3;
    const char* row10;
    const char* row11;
    int percent;
  };
  for (const Case& c : {
           Case{"{PgDn}", "line 22", "line 29", "line 30", 44},
           // The last page: lines 43 to 50, the current line the last one.
           Case{"{PgDn}{PgDn}", "line 43", "line 50", "", 100},
           // PgDn on the last page keeps the page.
           Case{"{PgDn}{PgDn}{PgDn}", "line 43", "line 50", "", 100},
           Case{"{PgDn}{PgDn}{PgUp}", "line 22", "line 29", "line 30", 58},
           // PgUp on the first page keeps the page and moves the current
           // line to the top row.
           Case{"{Down}{PgUp}", "line 1", "line 8", "line 9", 42},
           Case{"{Down}{PgUp}{PgUp}", "line 1", "line 8", "line 9", 2},
           Case{"{Down}{Down}{Down}", "line 4", "line 11", "line 12", 48},
       }) {
    View(std::string(c.keys) + "{Esc}", "fifty.txt");
    EXPECT_EQ(WindowText(3), c.row3) << c.keys;
    EXPECT_EQ(WindowText(10), c.row10) << c.keys;
    EXPECT_EQ(WindowText(11), c.row11) << c.keys;
    EXPECT_EQ(Row(25), ViewStatus(c.percent)) << c.keys;
  }
}

TEST_F(ViewMode, HorizontalScrolling) {
  std::string digits;
  for (int i = 0; i < 10; ++i) digits += "0123456789";
  tree.File("wide.txt", digits + "\r\nshort\r\n");
  std::string manyRights;
  // 120 steps pass the end of the 100 digits, and a single Left afterwards still leaves the window
  // at 119, so both rows stay blank.
  for (int i = 0; i < 120; ++i) manyRights += "{Right}";
  struct Case {
    std::string keys;
    std::string row3;
    std::string row4;
  };
  // All rows share one horizontal offset, so three steps also cut "short" to "rt". End does not go
  // to the end of the line here: like Home it returns to the first column.
  for (const Case& c : {
           Case{"{Right}{Right}{Right}", digits.substr(3, 78), "rt"},
           Case{"{Left}{Left}", digits.substr(0, 78), "short"},
           Case{"{Right}{Right}{Left}", digits.substr(1, 78), "hort"},
           // Right has no limit: past the end of a line its row is blank.
           Case{manyRights, "", ""},
           Case{manyRights + "{Left}", "", ""},
           Case{"{Right}{Right}{Home}", digits.substr(0, 78), "short"},
           Case{"{Right}{Right}{End}", digits.substr(0, 78), "short"},
       }) {
    View(c.keys + "{Esc}", "wide.txt");
    EXPECT_EQ(WindowText(3), c.row3) << c.keys;
    EXPECT_EQ(WindowText(4), c.row4) << c.keys;
  }
}

TEST_F(ViewMode, ControlCharactersAreMaskedAndALoneLineFeedEndsALine) {
  // The length 17 takes in the literal's own closing NUL, which the loader drops, so no fourth
  // line appears. The literal is split because \x1fB would be read as one escape.
  tree.File("ctl.txt", std::string("A\x01\x06\x07\x09\x0c\x1b\x1f"
                                   "B\r\nC\nD\r\n",
                                   17));
  View("{Esc}", "ctl.txt");
  const std::string ff(1, static_cast<char>(255));
  // Codes 1 and 6 lie below the masked range of 7 to 31 and stay; the five codes after them, 7, 9,
  // 12, 27 and 31, become 255.
  EXPECT_EQ(WindowText(3), std::string("A\x01\x06", 3) + ff + ff + ff + ff + ff + "B");
  EXPECT_EQ(WindowText(4), "C");
  EXPECT_EQ(WindowText(5), "D");
  EXPECT_EQ(WindowText(6), "");
}

TEST_F(ViewMode, IgnoredKeysChangeNothing) {
  tree.File("ten.txt", NumberedLines(10));
  View("{F1}{Tab}q{Ins}{Del}{F9}{Esc}", "ten.txt");
  EXPECT_EQ(WindowText(3), "line 1");
  EXPECT_EQ(Row(25), ViewStatus(10));
  // An ignored key is not treated as an error either: no tone sounds.
  EXPECT_TRUE(env->Backend().Tones().empty());
}

TEST_F(ViewMode, TheFileNameIsMatchedWithoutRegardToCaseAndByAlias) {
  tree.File("ReadMe.Txt", "found\r\n");
  tree.File("LongFileName.text", "long\r\n");
  struct Case {
    const char* name;
    const char* shown;
    const char* text;
  };
  // The second name is the DOS short form of LongFileName.text: six letters, ~1 and three letters
  // of the extension. The title shows the name as it was asked for, in capitals, not as it is
  // spelt on disk.
  for (const Case c :
       {Case{"readme.txt", "README.TXT", "found"}, Case{"longfi~1.tex", "LONGFI~1.TEX", "long"}}) {
    View("{Esc}", c.name);
    EXPECT_EQ(S().errorCode, 0) << c.name;
    EXPECT_EQ(WindowText(3), c.text) << c.name;
    const int length = static_cast<int>(std::string_view(c.shown).size());
    // The name ends in column 79 with a blank in column 80: the 12 characters of LONGFI~1.TEX
    // start at column 68, and 13 cells are read.
    EXPECT_EQ(Cells(1, 80 - length, length + 1), std::string(c.shown) + " ") << c.name;
  }
}

}  // namespace
}  // namespace tolv::test
