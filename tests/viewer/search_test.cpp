// The F3 search: resuming inside the line, wrapping, case, the highlight and
// the not-found message.
#include "viewer/text_search.h"
#include "viewer_fixture.h"

namespace tolv::test {
namespace {

TEST(FindText, ResumesInsideTheLineThenWraps) {
  const LineStore lines = LineStore::FromBytes("xabcyabcz\r\nnothing\r\nabc at start\r\n", false);
  struct Case {
    const char* text;
    int fromLine, offset;
    int line, column;  // 0: not found
  };
  for (const Case c : {
           Case{"abc", 1, 0, 1, 2},
           Case{"abc", 1, 2, 1, 6},   // just after the first character of the match
           Case{"abc", 1, 6, 3, 1},   // the offset only affects the first line
           Case{"abc", 3, 1, 1, 2},   // wraps to line 1
           Case{"abc", 1, 9, 3, 1},   // an offset at the end of the line
           Case{"abc", 1, 50, 3, 1},  // beyond it
           Case{"abc", 5, 0, 1, 2},   // a current line past the last
           Case{"ABC", 1, 0, 0, 0},   // case significant
           Case{"zzz", 2, 0, 0, 0},
       }) {
    const auto hit = FindText(lines, c.text, c.fromLine, c.offset);
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.fromLine) + "/" +
                 std::to_string(c.offset));
    if (c.line == 0) {
      EXPECT_FALSE(hit.has_value());
    } else {
      ASSERT_TRUE(hit.has_value());
      EXPECT_EQ(hit->line, c.line);
      EXPECT_EQ(hit->column, c.column);
    }
  }
}

class ViewSearch : public ViewerTest {
 protected:
  void SetUp() override {
    std::string text = "xabcyabcz\r\nnothing here\r\nABC in capitals\r\nmore\r\nabc at start\r\n";
    text += NumberedLines(25, "filler ");
    tree.File("find.txt", text);
  }
  // The columns of row 3 shown with the text colour's foreground and
  // background exchanged.
  std::vector<int> Highlighted() const {
    std::vector<int> columns;
    for (int column = 2; column <= 79; ++column) {
      if (env->AttrAt(3, column) == 0x70) columns.push_back(column);
    }
    return columns;
  }
};

TEST_F(ViewSearch, FoundTwiceInOneLineThenLaterLinesThenWrapping) {
  struct Case {
    const char* keys;
    const char* row3;
    std::vector<int> highlighted;
  };
  const std::string again = "{F3}{Enter}";  // the same text accepted again
  for (const Case& c : std::vector<Case>{
           {"{F3}abc{Enter}", "xabcyabcz", {3, 4, 5}},
           {"{F3}abc{Enter}{F3}{Enter}", "xabcyabcz", {7, 8, 9}},
           {"{F3}abc{Enter}{F3}{Enter}{F3}{Enter}", "abc at start", {2, 3, 4}},
           {"{F3}abc{Enter}{F3}{Enter}{F3}{Enter}{F3}{Enter}", "xabcyabcz", {3, 4, 5}},
           // ESC at the prompt resets the resume point: the same text then
           // finds the first match of the current line again.
           {"{F3}abc{Enter}{F3}{Esc}{F3}{Enter}", "xabcyabcz", {3, 4, 5}},
           // A moving key resets it too.
           {"{F3}abc{Enter}{Home}{F3}{Enter}", "xabcyabcz", {3, 4, 5}},
           // Capitals do not find small letters.
           {"{F3}ABC{Enter}", "ABC in capitals", {2, 3, 4}},
       }) {
    View(std::string(c.keys) + "{Esc}", "find.txt");
    EXPECT_EQ(WindowText(3), c.row3) << c.keys;
    EXPECT_EQ(Highlighted(), c.highlighted) << c.keys;
    EXPECT_EQ(Row(25), ViewStatus(c.row3[0] == 'x' ? 3 : c.row3[0] == 'a' ? 17 : 10)) << c.keys;
  }
}

TEST_F(ViewSearch, NotFoundBeepsShortlyAndLeavesTheWindow) {
  View("{PgDn}{F3}XABC{Enter}{Snap}x{Esc}", "find.txt");
  EXPECT_EQ(WindowText(3), "filler 17");
  EXPECT_TRUE(Highlighted().empty());
  EXPECT_EQ(ToneCount(500, 1), 1);
  const auto rows = SnappedRows(25);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].substr(0, 40), " NOT FOUND - PRESS ANY KEY TO CONTINUE  ");
  EXPECT_EQ(Row(25), ViewStatus(100));
}

TEST_F(ViewSearch, AnEmptyAnswerOrEscChangesNothing) {
  for (const char* keys : {"{PgDn}{F3}{Enter}{Esc}", "{PgDn}{F3}zz{Esc}{Esc}"}) {
    View(keys, "find.txt");
    EXPECT_EQ(WindowText(3), "filler 17") << keys;
    EXPECT_TRUE(env->Backend().Tones().empty()) << keys;
    EXPECT_EQ(Row(25), ViewStatus(100)) << keys;
  }
}

TEST_F(ViewSearch, AMatchNearTheRightEdgeIsShownFromTheMatch) {
  tree.File("edge.txt", std::string(75, '.') + "needle end\r\n" + std::string(60, '.') + "needle\r\n");
  View("{F3}needle{Enter}{Esc}", "edge.txt");
  EXPECT_EQ(WindowText(3), "needle end");
  EXPECT_EQ(Highlighted(), (std::vector<int>{2, 3, 4, 5, 6, 7}));

  // Room enough: shown unscrolled at the match's column.
  View("{F3}needle{Enter}{F3}{Enter}{Esc}", "edge.txt");
  EXPECT_EQ(WindowText(3), std::string(60, '.') + "needle");
  EXPECT_EQ(Highlighted(), (std::vector<int>{62, 63, 64, 65, 66, 67}));
}

}  // namespace
}  // namespace tolv::test
