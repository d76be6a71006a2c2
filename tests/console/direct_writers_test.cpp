// The direct cell writers: linear runs, clipping, the keep-attribute value.
#include <array>

#include "console_fixture.h"

namespace tolv::test {
namespace {

TEST(PrintAttr, RunsLinearlyIntoTheNextRowAndLeavesTheCursor) {
  ConsoleFixture f;
  // Three cells are left in row 3 from column 78, so D and E must land in row 4. Column 3 of that
  // row keeps attribute 7, which shows that the run ends after its fifth character.
  f.At(3, 78);
  f.console.PrintAttr("ABCDE", Attribute{0x1F});
  EXPECT_EQ(f.Cols(3, 78, 80), "ABC");
  EXPECT_EQ(f.Cols(4, 1, 2), "DE");
  EXPECT_EQ(f.Attr(4, 2), 0x1F);
  EXPECT_EQ(f.Attr(4, 3), 7);
  EXPECT_EQ(f.console.GetCursorRow(), 3);
  EXPECT_EQ(f.console.GetCursorColumn(), 78);
}

TEST(PrintAttr, EmptyTextChangesNothing) {
  ConsoleFixture f;
  // Taken before the cursor moves, so the later comparison requires that neither the move nor the
  // empty print raises the version.
  auto before = f.console.Screen().version;
  f.At(10, 10);
  f.console.PrintAttr("", Attribute{0x4E});
  EXPECT_EQ(f.console.Screen().version, before);
  EXPECT_EQ(f.Attr(10, 10), 7);
}

TEST(PrintAttr, StopsAtTheEndOfTheScreen) {
  ConsoleFixture f;
  // Two cells remain on the screen. Z and W must be dropped, not wrapped round to row 1.
  f.At(25, 79);
  f.console.PrintAttr("XYZW", Attribute{0x70});
  EXPECT_EQ(f.Cols(25, 79, 80), "XY");
  EXPECT_EQ(f.Cols(1, 1, 2), "  ");
}

TEST(PrintAt, WritesWithoutTheCursorAndClipsOffScreenCells) {
  struct Case {
    int row, column;
    std::string_view text;
    int checkRow, checkColumn;
    std::string_view expected;
  };
  // The text's position counts even off the screen: from column -3, "abcd" takes columns -3 to 0,
  // and "hi" starts in column 1. A start in column 81 must not spill into the next row.
  const Case cases[] = {
      {5, 1, "hello", 5, 1, "hello"}, {5, 0, "xhello", 5, 1, "hello"},  // left of column 1 is clipped
      {5, -3, "abcdhi", 5, 1, "hi"},  {0, 80, "ab", 1, 1, "b"},  // row 0, column 80 lies just before (1, 1)
      {26, 1, "zz", 25, 1, " "},                                 // below the screen: nothing
      {5, 81, "qq", 6, 1, " "},                                  // right of the screen: nothing
  };
  for (const Case& c : cases) {
    ConsoleFixture f;
    f.At(12, 40);
    f.console.PrintAt(c.text, c.row, c.column, Attribute{0x2A});
    // The last column follows from the expected text: "hello" from column 1 is compared with
    // columns 1 to 5.
    EXPECT_EQ(f.Cols(c.checkRow, c.checkColumn, c.checkColumn + static_cast<int>(c.expected.size()) - 1),
              c.expected)
        << c.row << "," << c.column;
    EXPECT_EQ(f.console.GetCursorRow(), 12);
    EXPECT_EQ(f.console.GetCursorColumn(), 40);
  }
  ConsoleFixture f;
  // Extreme positions: 40000 characters are far too few to reach the screen from row -100000, and
  // the largest int as a row would overflow a plain 32-bit multiplication by the row width.
  f.console.PrintAt(std::string(40000, 'x'), -100000, -100000, Attribute{7});
  f.console.PrintAt("x", 2147483647, 1, Attribute{7});
  EXPECT_EQ(f.Row(1), Blanks(80));
}

TEST(DirectWriters, KeepAttributeWritesCharactersOnly) {
  // The three values share the low byte 255, and each must act as the keep value.
  for (int keep : {-1, 255, 0x1FF}) {
    ConsoleFixture f;
    // One unusual colour over the whole screen makes a changed attribute show up anywhere in the
    // final loop.
    f.console.PaintBox(1, 1, 25, 80, Attribute{0x5C});
    f.At(2, 1);
    f.console.PrintAttr("attr", Attribute{keep});
    f.console.PrintAt("at", 3, 1, Attribute{keep});
    std::array<std::string, 2> lines{"lines", "two"};
    f.At(4, 1);
    f.console.PrintLines(lines, 2, 1, 6, Attribute{keep});
    // Written with the background's own colour, so the final check still holds; the characters
    // give ClearBox something to blank in columns 1 and 2 and something to leave in 3 and 4.
    f.console.PrintAt("XXXX", 6, 1, Attribute{0x5C});
    f.console.ClearBox(6, 1, 6, 2, Attribute{keep});
    EXPECT_EQ(f.Cols(2, 1, 4), "attr");
    EXPECT_EQ(f.Cols(3, 1, 2), "at");
    EXPECT_EQ(f.Cols(5, 1, 6), "two   ");
    EXPECT_EQ(f.Cols(6, 1, 4), "  XX");
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        ASSERT_EQ(f.Attr(row, column), 0x5C) << row << "," << column;
  }
}

TEST(PaintBox, WritesAnyAttributeAndKeepsCharacters) {
  ConsoleFixture f;
  f.console.PrintAt("bar", 4, 2, Attribute{7});
  // PaintBox has no keep value: -1 is stored as its low byte, 0xFF.
  f.console.PaintBox(4, 2, 4, 3, Attribute{-1});
  EXPECT_EQ(f.Attr(4, 2), 0xFF);
  EXPECT_EQ(f.Attr(4, 3), 0xFF);
  EXPECT_EQ(f.Attr(4, 4), 7);
  EXPECT_EQ(f.Cols(4, 2, 4), "bar");
  f.console.PaintBox(-5, -5, 100, 100, Attribute{0x3F});  // clipped to the screen
  EXPECT_EQ(f.Attr(25, 80), 0x3F);
  // The corners are reversed. Cell (7, 7) lies between them, so it would turn 0 if the box were
  // painted with its corners swapped back.
  f.console.PaintBox(10, 10, 5, 5, Attribute{0});  // empty rectangle
  EXPECT_EQ(f.Attr(7, 7), 0x3F);
}

TEST(ClearBox, BlanksTheRectangleInclusiveAndClips) {
  ConsoleFixture f;
  for (int row = 1; row <= 25; ++row) f.console.PrintAt(std::string(80, '#'), row, 1, Attribute{7});
  // Both corners belong to the box: columns 5 and 6 are blanked, while their neighbours 4 and 7
  // keep the mark.
  f.console.ClearBox(3, 5, 4, 6, Attribute{0x17});
  EXPECT_EQ(f.Cols(3, 4, 7), "#  #");
  EXPECT_EQ(f.Cols(4, 4, 7), "#  #");
  EXPECT_EQ(f.Cols(5, 5, 6), "##");
  EXPECT_EQ(f.Attr(4, 6), 0x17);
  // Reaches past both edges; the part on the screen is rows 24 and 25, columns 79 and 80.
  f.console.ClearBox(24, 79, 30, 90, Attribute{0x17});
  EXPECT_EQ(f.Cols(25, 78, 80), "#  ");
}

TEST(PrintLines, PadsCutsAndTakesConsecutiveElements) {
  ConsoleFixture f;
  std::array<std::string, 3> elements{"abc", "0123456789abcdefghijklmnopqrst", ""};
  f.At(6, 3);
  // Four rows of ten characters, taken from the fifth character of each element. "abc" ends before
  // that and gives blanks, while the second element starts at its "4" and is cut after "d".
  f.console.PrintLines(elements, 4, 5, 10, Attribute{0x1E});
  EXPECT_EQ(f.Cols(6, 3, 12), Blanks(10));
  EXPECT_EQ(f.Cols(7, 3, 12), "456789abcd");
  EXPECT_EQ(f.Cols(8, 3, 12), Blanks(10));
  EXPECT_EQ(f.Cols(9, 3, 12), Blanks(10));  // past the span: an empty text
  EXPECT_EQ(f.Attr(9, 12), 0x1E);
  EXPECT_EQ(f.Attr(9, 13), 7);
  EXPECT_EQ(f.Attr(10, 3), 7);
  EXPECT_EQ(f.console.GetCursorRow(), 6);
  EXPECT_EQ(f.console.GetCursorColumn(), 3);
}

TEST(Utility, MinIntAndLastUsed) {
  EXPECT_EQ(MinInt(-5, 3), -5);
  EXPECT_EQ(MinInt(7, 7), 7);
  EXPECT_EQ(MinInt(3, -32768), -32768);
  std::array<std::string, 5> some{"a", "", "c", "", ""};
  std::array<std::string, 3> none{"", "", ""};
  // The result is a position counted from 1. The gap at the second element does not end the
  // search, and 0 means that no element holds text.
  EXPECT_EQ(LastUsed(some), 3);
  EXPECT_EQ(LastUsed(none), 0);
  EXPECT_EQ(LastUsed(std::span<const std::string>()), 0);
}

}  // namespace
}  // namespace tolv::test
