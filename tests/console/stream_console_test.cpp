// The stream console: pending wrap, scrolling, row 25, control codes and
// argument checks.
#include "console_fixture.h"

namespace tolv::test {
namespace {

// Labels each row with its own number, so that a test can tell after a scroll which row moved
// where.
void FillNumberedRows(ConsoleFixture& f) {
  for (int row = 1; row <= 25; ++row) f.console.PrintAt("row" + std::to_string(row), row, 1, Attribute{7});
}

TEST(StreamConsole, ColourAttributeFromForegroundAndBackground) {
  struct Case {
    int fg, bg, attr;
  };
  // The attribute is the foreground's low four bits, the background's low three bits times 16, and
  // 0x80 for a foreground of 16 or more. 20 on 7 gives 4 + 0x70 + 0x80 = 0xF4, and background 9
  // counts as 1, giving 0x17.
  for (Case c :
       {Case{15, 1, 0x1F}, Case{20, 7, 0xF4}, Case{7, 9, 0x17}, Case{31, 15, 0xFF}, Case{0, 0, 0x00}}) {
    ConsoleFixture f;
    f.console.SetColour(c.fg, c.bg);
    f.At(1, 1);
    f.console.PrintText("x");
    EXPECT_EQ(f.Attr(1, 1), c.attr) << c.fg << "/" << c.bg;
  }
  ConsoleFixture f;
  f.console.SetColour(4, 2);
  f.console.SetColour(std::nullopt, 6);  // omitted foreground keeps 4
  f.At(1, 1);
  f.console.PrintText("x");
  EXPECT_EQ(f.Attr(1, 1), 0x64);
}

TEST(StreamConsole, PendingWrapAfterColumn80) {
  ConsoleFixture f;
  f.At(5, 79);
  // The b fills column 80 but the wrap is put off: the screen model keeps column 80, while the
  // cursor getters already report the next row.
  f.console.PrintText("ab");
  EXPECT_EQ(f.Cols(5, 79, 80), "ab");
  EXPECT_EQ(f.console.Screen().cursorColumn, 80);
  EXPECT_EQ(f.console.GetCursorRow(), 6);  // counts as column 1 of the next row
  EXPECT_EQ(f.console.GetCursorColumn(), 1);
  EXPECT_EQ(f.Cols(6, 1, 1), " ");
  // The line end uses up the pending wrap instead of adding to it; otherwise the cursor would land
  // in row 7.
  f.console.PrintText("", true);  // a line end from the pending wrap moves one row
  EXPECT_EQ(f.console.GetCursorRow(), 6);
  EXPECT_EQ(f.console.GetCursorColumn(), 1);
  f.At(7, 80);
  // The c leaves a wrap pending, and d carries it out before it is written.
  f.console.PrintText("cd");
  EXPECT_EQ(f.Cols(7, 80, 80), "c");
  EXPECT_EQ(f.Cols(8, 1, 1), "d");
}

TEST(StreamConsole, ScrollsTheViewportFromItsBottomRow) {
  ConsoleFixture f;
  FillNumberedRows(f);
  f.console.SetColour(7, 1);
  f.At(24, 80);
  f.console.PrintText("X");  // pending at 24
  EXPECT_EQ(f.Row(1).substr(0, 4), "row1");
  // Only this character carries out the wrap. Row 24 is the bottom of the initial viewport, so
  // rows 1 to 24 move up by one, X goes to row 23 and Y starts the blank row 24.
  f.console.PrintText("Y");
  EXPECT_EQ(f.Row(1).substr(0, 4), "row2");
  EXPECT_EQ(f.Row(23).substr(0, 5), "row24");
  EXPECT_EQ(f.Row(23).substr(79, 1), "X");
  EXPECT_EQ(f.Row(24).substr(0, 2), "Y ");
  EXPECT_EQ(f.Attr(24, 80), 0x17);  // the new row is blank in the current colour
  EXPECT_EQ(f.Row(25).substr(0, 5), "row25");
  EXPECT_EQ(f.console.GetCursorRow(), 24);
  EXPECT_EQ(f.console.GetCursorColumn(), 2);
}

TEST(StreamConsole, LineEndOnRow25ScrollsRows1To24Only) {
  ConsoleFixture f;
  FillNumberedRows(f);
  f.At(25, 10);
  // Row 25 lies outside the viewport, so it keeps its text while the rows above scroll, and the
  // cursor returns to row 24, the viewport's bottom.
  f.console.PrintText("end", true);
  EXPECT_EQ(f.Row(1).substr(0, 4), "row2");
  EXPECT_EQ(f.Row(23).substr(0, 5), "row24");
  EXPECT_EQ(f.Row(24), Blanks(80));
  EXPECT_EQ(f.Row(25).substr(0, 15), "row25    end   ");
  EXPECT_EQ(f.console.GetCursorRow(), 24);
  EXPECT_EQ(f.console.GetCursorColumn(), 1);
}

TEST(StreamConsole, FullScreenViewportScrollsRow25) {
  ConsoleFixture f;
  FillNumberedRows(f);
  f.console.SetViewport(1, 25);
  f.At(25, 1);
  f.console.PrintText("z", true);
  // The z replaced the r of "row25" before the line end scrolled that row up to 24.
  EXPECT_EQ(f.Row(24).substr(0, 5), "zow25");
  EXPECT_EQ(f.Row(25), Blanks(80));
}

// Tab stops lie every eight columns, at 1, 9, 17 and so on up to 73. Here "to" is the column after
// the last blanked cell, so 81 stands for a tab that runs to the row's end. From column 79 it
// blanks 79 and 80.
TEST(StreamConsole, TabStops) {
  struct Case {
    int from, to;
  };
  for (Case c : {Case{1, 9}, Case{8, 9}, Case{9, 17}, Case{72, 73}, Case{73, 81}, Case{79, 81}}) {
    ConsoleFixture f;
    f.console.PrintAt(std::string(80, '.'), 3, 1, Attribute{7});
    f.At(3, c.from);
    f.console.PrintText("\t");
    EXPECT_EQ(f.Cols(3, c.from, c.to - 1), Blanks(static_cast<std::size_t>(c.to - c.from))) << c.from;
    if (c.to <= 80) {
      EXPECT_EQ(f.Cols(3, c.to, c.to), ".");
      EXPECT_EQ(f.console.GetCursorColumn(), c.to);
    } else {
      // The row is full, so the getters report row 4 although nothing has been written there yet.
      EXPECT_EQ(f.console.GetCursorRow(), 4) << c.from;  // pending wrap, no blank in row 4
      EXPECT_EQ(f.Row(4), Blanks(80));
    }
  }
}

TEST(StreamConsole, ControlCodes) {
  ConsoleFixture f;
  f.console.SetViewport(5, 10);
  f.console.PrintAt(std::string(80, '#'), 4, 1, Attribute{7});
  f.console.PrintAt(std::string(80, '#'), 7, 1, Attribute{7});
  f.console.MoveCursor(CursorArgs{.row = 7, .column = 5});
  f.console.PrintText("a\rb\nc");  // 13 and 10 each end the line
  EXPECT_EQ(f.Cols(7, 5, 5), "a");
  EXPECT_EQ(f.Cols(8, 1, 1), "b");
  EXPECT_EQ(f.Cols(9, 1, 1), "c");
  // The literal is split because d is a hex digit and would otherwise be read as part of the \x
  // escape; the same holds for e and f below.
  f.console.PrintText(
      "\x0b"
      "d");  // home to the viewport's top row
  EXPECT_EQ(f.Cols(5, 1, 1), "d");
  // The first left goes from column 2 to column 1. The second finds the cursor in the viewport's
  // top left corner and leaves it there, so e overwrites the d.
  f.console.PrintText(
      "\x1d\x1d"
      "e");  // left twice: from column 2 back to the previous row's end
  EXPECT_EQ(f.Cols(5, 1, 1), "e");
  f.console.PrintText(
      "\x1e\x1e"
      "f");  // up stops at the top row
  EXPECT_EQ(f.Cols(5, 2, 2), "f");
  f.console.MoveCursor(CursorArgs{.row = 6, .column = 1});
  f.console.PrintText(
      "\x1d"
      "g");  // left at a row's start: previous row, column 80
  EXPECT_EQ(f.Cols(5, 80, 80), "g");
  f.console.MoveCursor(CursorArgs{.row = 6, .column = 80});
  f.console.PrintText(
      "\x1c"
      "h");  // right at a row's end: next row, column 1
  EXPECT_EQ(f.Cols(7, 1, 1), "h");
  f.console.MoveCursor(CursorArgs{.row = 9, .column = 3});
  // From row 9 the first down reaches row 10, the viewport's bottom, and the other two have no
  // effect. The column stays 3.
  f.console.PrintText(
      "\x1f\x1f\x1f"
      "i");  // down stops at the bottom row
  EXPECT_EQ(f.Cols(10, 3, 3), "i");
  f.console.PrintText("\x08\x1b\x01");  // other codes are glyphs
  EXPECT_EQ(f.Cols(10, 4, 6), "\x08\x1b\x01");
  f.console.PrintText("\a");
  ASSERT_EQ(f.backend.Tones().size(), 1u);
  f.console.SetColour(7, 2);
  // The cells take the current colour, 7 on 2, which is 0x27, and the cursor goes to the
  // viewport's first cell.
  f.console.PrintText("\x0c");  // clears the viewport only
  for (int row = 5; row <= 10; ++row) EXPECT_EQ(f.Row(row), Blanks(80));
  EXPECT_EQ(f.Attr(10, 80), 0x27);
  EXPECT_EQ(f.Cols(4, 1, 1), "#");
  EXPECT_EQ(f.console.GetCursorRow(), 5);
  EXPECT_EQ(f.console.GetCursorColumn(), 1);
  EXPECT_TRUE(f.errors.empty());
}

TEST(StreamConsole, PrintNumberAsText) {
  ConsoleFixture f;
  f.At(2, 1);
  f.console.PrintNumber(42);
  f.console.PrintNumber(-7);
  f.console.PrintNumber(0);
  f.console.PrintNumber(INT64_MIN);
  // A number is printed with a blank or a minus sign in front and a blank behind, so 42 takes four
  // cells and -7 three. INT64_MIN is included because its positive value does not fit in 64 bits.
  // The last blank is the untouched column 32.
  EXPECT_EQ(f.Cols(2, 1, 32), " 42 -7  0 -9223372036854775808  ");
}

TEST(StreamConsole, ClearScreenFillsViewportAndRow25) {
  ConsoleFixture f;
  FillNumberedRows(f);
  f.console.SetViewport(3, 20);
  f.console.SetColour(14, 1);
  // Two separate areas are cleared, rows 3 to 20 and row 25; the rows between them keep their
  // text.
  f.console.ClearScreen();
  EXPECT_EQ(f.Row(2).substr(0, 4), "row2");
  EXPECT_EQ(f.Row(3), Blanks(80));
  EXPECT_EQ(f.Row(20), Blanks(80));
  EXPECT_EQ(f.Row(21).substr(0, 5), "row21");
  EXPECT_EQ(f.Row(25), Blanks(80));
  EXPECT_EQ(f.Attr(25, 1), 0x1E);
  EXPECT_EQ(f.console.GetCursorRow(), 3);
  EXPECT_EQ(f.console.GetCursorColumn(), 1);
}

TEST(StreamConsole, MoveCursorKeepsOmittedArguments) {
  ConsoleFixture f;
  f.console.MoveCursor(CursorArgs{10, 20, true, 0, 7});
  f.console.MoveCursor(CursorArgs{.column = 5});
  // This is a reference to the live screen model, so the checks after later moves see the new
  // state without fetching it again.
  const ScreenModel& s = f.console.Screen();
  EXPECT_EQ(s.cursorRow, 10);
  EXPECT_EQ(s.cursorColumn, 5);
  EXPECT_TRUE(s.cursorVisible);
  EXPECT_EQ(s.cursorStartLine, 0);
  f.console.MoveCursor(CursorArgs{.visible = false});
  EXPECT_FALSE(s.cursorVisible);
  EXPECT_EQ(s.cursorRow, 10);
  // The version is copied here, since s itself would show any later change.
  auto version = s.version;
  f.console.MoveCursor(CursorArgs{.row = 3});
  EXPECT_EQ(s.version, version);  // moving the cursor is no change of content
}

TEST(StreamConsole, InvalidArgumentsAreError5AndChangeNothing) {
  ConsoleFixture f;
  f.console.SetViewport(2, 20);
  f.console.MoveCursor(CursorArgs{.row = 10, .column = 10});
  // Starts the count afresh, so that the total below covers just the thirteen refused calls.
  f.errors.clear();
  f.console.MoveCursor(CursorArgs{.row = 1, .column = 1});  // above the viewport
  f.console.MoveCursor(CursorArgs{.row = 22});              // below it, not row 25
  f.console.MoveCursor(CursorArgs{.column = 81});
  f.console.MoveCursor(CursorArgs{.column = 0});
  // The accepted ranges end just before these values: 0 to 31 for the foreground and 0 to 15 for
  // the background. The third argument is refused at 16 too.
  f.console.SetColour(32);
  f.console.SetColour(1, 16);
  f.console.SetColour(1, 1, 16);
  f.console.SetColour(-1);
  f.console.SetViewport(0, 10);
  f.console.SetViewport(10, 26);
  // Both rows are on the screen, but the top lies below the bottom.
  f.console.SetViewport(12, 11);
  f.console.SetPalette(16, 1);
  f.console.SetPalette(1, 64);
  // The parentheses matter: this is thirteen elements of value 5, one for each call.
  EXPECT_EQ(f.errors, std::vector<int>(13, 5));
  EXPECT_EQ(f.console.GetCursorRow(), 10);
  EXPECT_EQ(f.console.GetCursorColumn(), 10);
  f.console.MoveCursor(CursorArgs{.row = 25, .column = 80});  // row 25 is always addressable
  EXPECT_EQ(f.errors.size(), 13u);

  ConsoleFixture silent;  // with no sink the error is ignored
  silent.console.SetErrorSink(nullptr);
  silent.console.SetColour(99);
}

TEST(StreamConsole, SetPaletteNeedsAPaletteAdapter) {
  ConsoleFixture f;
  f.console.SetPalette(7, 63);
  EXPECT_EQ(f.console.Screen().palette[7], 63);
  EXPECT_TRUE(f.errors.empty());

  ConsoleFixture mono;
  mono.backend.SetDisplayFlags(0);
  // Asks for the display after the flags are set to 0, so the console knows of no palette adapter
  // when the next call comes.
  EXPECT_EQ(mono.console.DetectDisplay(), 0);
  mono.console.SetPalette(7, 63);
  EXPECT_EQ(mono.errors, std::vector<int>{5});
  // The refused call leaves entry 7 at its initial value, 7.
  EXPECT_EQ(mono.console.Screen().palette[7], 7);
}

TEST(StreamConsole, SetTextModeKeepsTheScreen) {
  ConsoleFixture f;
  f.console.PrintAt("keep", 1, 1, Attribute{7});
  f.console.SetTextMode();
  EXPECT_EQ(f.Cols(1, 1, 4), "keep");
}

}  // namespace
}  // namespace tolv::test
