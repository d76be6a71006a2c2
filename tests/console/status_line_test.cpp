// ShowStatus' row and cursor column, DrawTitle's frame.
#include "console/status_line.h"
#include "console_fixture.h"

namespace tolv::test {
namespace {

TEST(ShowStatus, FillsTheRowAndPlacesTheCursor) {
  struct Case {
    std::size_t length;
    int column;
  };
  // The cursor goes just behind the text, at length + 1, but never past column 79: length 10 gives
  // 11, while 79, 80 and 100 all give 79.
  for (Case c : {Case{0, 1}, Case{10, 11}, Case{78, 79}, Case{79, 79}, Case{80, 79}, Case{100, 79}}) {
    ConsoleFixture f;
    // The marks would show up in any cell that the message and its padding fail to cover.
    f.console.PrintAt(std::string(80, '#'), 25, 1, Attribute{7});
    f.console.MoveCursor(CursorArgs{.row = 5, .column = 5, .visible = true});
    std::string message;
    for (std::size_t i = 0; i < c.length; ++i) message += static_cast<char>('a' + i % 26);
    ShowStatus(f.console, message, 25, Attribute{116});
    // Only the first 80 characters of a longer message are shown; the 100-character case loses its
    // last 20.
    std::string shown = message.substr(0, 80);
    EXPECT_EQ(f.Row(25), shown + Blanks(80 - shown.size())) << c.length;
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(f.Attr(25, column), 116);
    EXPECT_EQ(f.console.Screen().cursorRow, 25);
    EXPECT_EQ(f.console.Screen().cursorColumn, c.column) << c.length;
    EXPECT_TRUE(f.console.Screen().cursorVisible);  // visibility unchanged
  }
}

TEST(DrawTitle, FrameAndTitleText) {
  ConsoleFixture f;
  f.console.MoveCursor(CursorArgs{.row = 10, .column = 10, .visible = true});
  DrawTitle(f.console, "DIRECTORY: ", "C:\\UTIL", Attribute{15}, Attribute{14});
  EXPECT_EQ(f.Row(1), "\xC9" + std::string(78, '\xCD') + "\xBB");
  // Side, blank, the label's 11 characters, one more blank, the path's 7, 58 blanks and the other
  // side make 80. The title text therefore has columns 3 to 79, 77 cells, in the second attribute;
  // column 2 still belongs to the frame's colour.
  EXPECT_EQ(f.Row(2), "\xBA DIRECTORY:  C:\\UTIL" + Blanks(58) + "\xBA");
  EXPECT_EQ(f.Row(3), "\xCC" + std::string(78, '\xCD') + "\xB9");
  EXPECT_EQ(f.Attr(1, 1), 15);
  EXPECT_EQ(f.Attr(2, 2), 15);
  EXPECT_EQ(f.Attr(2, 3), 14);
  EXPECT_EQ(f.Attr(2, 79), 14);
  EXPECT_EQ(f.Attr(2, 80), 15);
  const ScreenModel& s = f.console.Screen();
  EXPECT_EQ(std::make_tuple(s.cursorRow, s.cursorColumn, s.cursorVisible), std::make_tuple(2, 3, false));
}

TEST(DrawTitle, PathsAtAndPastTheFramesWidth) {
  ConsoleFixture f;
  // The largest path that fits whole: 77 cells less 11 for the label and 1 for the blank leave 65.
  std::string fits = "C:\\" + std::string(62, 'A');  // 65 characters
  DrawTitle(f.console, "DIRECTORY: ", fits, Attribute{15}, Attribute{14});
  EXPECT_EQ(f.Row(2), "\xBA DIRECTORY:  " + fits + "\xBA");

  // At 78 characters this path is 13 too long. Label, blank and three dots take 15 cells, which
  // leaves 62 for the end of the path.
  std::string longPath = "C:\\" + std::string(70, 'B') + "\\LAST";
  DrawTitle(f.console, "DIRECTORY: ", longPath, Attribute{15}, Attribute{14});
  std::string title = f.Row(2).substr(2, 77);
  EXPECT_EQ(title.substr(0, 15), "DIRECTORY:  ...");
  EXPECT_EQ(title.substr(72), "\\LAST");  // the end of the path stays visible
  EXPECT_EQ(f.Row(2).substr(79), "\xBA");
  EXPECT_EQ(f.Row(3).substr(79), "\xB9");

  // A label wider than the field is cut to 77 characters and leaves no room for the path. Drawing
  // on the same screen also shows that nothing of the earlier title remains.
  DrawTitle(f.console, std::string(100, 'L'), "P", Attribute{15}, Attribute{14});
  EXPECT_EQ(f.Row(2), "\xBA " + std::string(77, 'L') + "\xBA");
}

}  // namespace
}  // namespace tolv::test
