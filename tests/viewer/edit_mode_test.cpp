// Edit mode: the cursor rules of every key, typing over the description,
// the search, and the log on disk after CTRL-ENTER and ESC.
#include <filesystem>

#include "model/directory_log.h"
#include "viewer_fixture.h"

namespace tolv::test {
namespace {

std::string NumberField(int n) { return " " + std::to_string(n) + " "; }

// The edit mode's status row, its three texts written over each other.
std::string EditStatus(int line, int column) {
  std::string row(80, ' ');
  const std::string lead = " LINE:" + NumberField(line) + "COL:" + NumberField(column) + "      ";
  row.replace(0, lead.size(), lead);
  row.replace(22, 21, "F3=SEARCH    F7=PRINT");
  row.replace(47, 33, "CTRL-ENTER=DONE    ESCAPE=CANCEL ");
  return row;
}

const std::string kDashes(38, '-');

class EditMode : public ViewerTest {
 protected:
  std::vector<std::string> entries;

  // A log of `count` entries named "file1.txt" ...
  void WriteLog(int count, std::string_view colourLine = "colours") {
    entries.clear();
    std::string text = std::string(colourLine) + "\r\n";
    for (int i = 1; i <= count; ++i) {
      entries.push_back(LogEntry("file" + std::to_string(i) + ".txt"));
      text += entries.back() + "\r\n";
    }
    tree.File("test.l@g", text);
  }
  void Edit(std::string_view keys) { View(keys, "test.l@g", 0); }
  std::string Saved() const { return tree.Read("test.l@g"); }
  // The log as CTRL-ENTER writes it: a fresh colour line and the lines.
  std::string Expected(const std::vector<std::string>& lines) const {
    std::string text = ColourLine(ColourScheme{}) + "\r\n";
    for (const auto& line : lines) text += line + "\r\n";
    return text;
  }
};

TEST_F(EditMode, TheScreenAndTheCursor) {
  WriteLog(3);
  Edit("{Esc}");
  std::string title = " TOLV - EDIT FILE DESCRIPTIONS";
  title.resize(71, ' ');
  EXPECT_EQ(Row(1), title + "TEST.L@G ");
  // Characters 1 to 77 of a line from column 3; column 2 stays blank.
  std::string shown = entries[0];
  shown.resize(77, ' ');
  EXPECT_EQ(Row(3).substr(1, 79), " " + shown + std::string(1, static_cast<char>(179)));
  EXPECT_EQ(Row(25), EditStatus(1, 1));
  const auto& screen = env->console.Screen();
  EXPECT_FALSE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorRow, 1);
  EXPECT_EQ(screen.cursorColumn, 1);
  EXPECT_EQ(screen.cursorStartLine, 6);
  EXPECT_EQ(screen.cursorEndLine, 7);
  EXPECT_EQ(Saved(), "colours\r\n" + entries[0] + "\r\n" + entries[1] + "\r\n" + entries[2] + "\r\n");
}

TEST_F(EditMode, TheCursorWaitsAsAFullBlockAtItsPlace) {
  WriteLog(3);
  Start("{Down}{Right}{Right}x");
  // The script runs out at the next key wait: look at the screen there.
  EXPECT_THROW(Run("test.l@g", 0), ScriptExhausted);
  const auto& screen = env->console.Screen();
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorStartLine, 0);
  EXPECT_EQ(screen.cursorEndLine, 7);
  EXPECT_EQ(screen.cursorRow, 4);
  EXPECT_EQ(screen.cursorColumn, 44);
}

TEST_F(EditMode, TypingOverTheDashesAndBackspaceBringsThemBack) {
  WriteLog(3);
  Edit("abc{Snap}{Bksp}{Bksp}{Bksp}{Ctrl-Enter}");
  EXPECT_EQ(SnappedRows(25), std::vector<std::string>{EditStatus(1, 4)});
  EXPECT_EQ(Row(25), EditStatus(1, 1));
  EXPECT_EQ(Saved(), Expected(entries));

  Edit("abc{Ctrl-Enter}");
  auto typed = entries;
  typed[0] = LogEntry("file1.txt", "abc" + kDashes.substr(3));
  EXPECT_EQ(Saved(), Expected(typed));
  EXPECT_EQ(Cells(3, 41, 4), "abc-");
}

TEST_F(EditMode, TheLogStaysCodePage437InAUtf8Locale) {
  ScopedLocale locale("C.UTF-8");
  // Typed non-ASCII characters are stored as their code page 437 codes, and
  // UTF-8 bytes already in the log are kept as they are, never decoded.
  const std::string utf8Description = "caf\xC3\xA9" + kDashes.substr(5);
  tree.File("test.l@g", "colours\n" + LogEntry("a.txt") + "\n" + LogEntry("b.txt", utf8Description) + "\n");
  Edit("\xC3\xA9\xC3\x9F\xC2\xBD{Ctrl-Enter}");
  EXPECT_EQ(Saved(), Expected({LogEntry("a.txt", "\x82\xE1\xAB" + kDashes.substr(3)),
                               LogEntry("b.txt", utf8Description)}));
}

TEST_F(EditMode, TheLastColumnsOfTheDescription) {
  WriteLog(2);
  struct Case {
    const char* keys;
    std::string line1;
    int column;
  };
  for (const Case& c : {
           // Column 78 takes the last character and moves to 79...
           Case{"{End}{Left}Z", LogEntry("file1.txt", kDashes.substr(0, 37) + "Z"), 39},
           // ...where typing changes nothing.
           Case{"{End}{Left}ZQ", LogEntry("file1.txt", kDashes.substr(0, 37) + "Z"), 39},
           Case{"{End}Q", LogEntry("file1.txt"), 39},
           // Typed blanks at the end do not survive.
           Case{"{End}{Left} ", LogEntry("file1.txt", kDashes.substr(0, 37)), 39},
           Case{"{End}{Left}{Left}  ", LogEntry("file1.txt", kDashes.substr(0, 36)), 39},
           // BACKSPACE never goes left of the description.
           Case{"{Bksp}{Bksp}", LogEntry("file1.txt"), 1},
       }) {
    WriteLog(2);
    Edit(std::string(c.keys) + "{Snap}{Ctrl-Enter}");
    EXPECT_EQ(Saved(), Expected({c.line1, entries[1]})) << c.keys;
    EXPECT_EQ(SnappedRows(25), std::vector<std::string>{EditStatus(1, c.column)}) << c.keys;
  }
}

TEST_F(EditMode, CursorMovesAndTheirWraps) {
  WriteLog(50);
  struct Case {
    const char* keys;
    int line, column;
    const char* row3;  // the entry shown in row 3
  };
  for (const Case& c : {
           Case{"{Right}{Right}", 1, 3, "file1.txt"},
           // Right in column 79 goes on to column 41 of the next line.
           Case{"{End}{Right}", 2, 1, "file1.txt"},
           Case{"{End}{Enter}", 2, 1, "file1.txt"},
           Case{"{Down}{Down}{Home}", 3, 1, "file1.txt"},
           // Left in column 41 wraps to the end column of the line above.
           Case{"{Down}{Left}", 1, 39, "file1.txt"},
           Case{"{Left}", 1, 39, "file1.txt"},
           // On row 3 with lines above the window, the window moves back.
           Case{"{PgDn}", 22, 1, "file22.txt"},
           Case{"{PgDn}{Left}", 21, 39, "file21.txt"},
           Case{"{PgDn}{Up}", 21, 1, "file21.txt"},
           Case{"{PgDn}{PgUp}", 1, 1, "file1.txt"},
           // The window scrolls when Down passes the bottom row.
           Case{"{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}"
                "{Down}{Down}{Down}{Down}{Down}{Down}{Down}",
                22, 1, "file2.txt"},
           Case{"{PgDn}{PgDn}{PgDn}", 50, 1, "file43.txt"},
           // Right at the end of the last line stays on it, in column 41.
           Case{"{PgDn}{PgDn}{PgDn}{End}{Right}", 50, 1, "file43.txt"},
           Case{"{PgDn}{PgDn}{PgDn}{Down}", 50, 1, "file43.txt"},
       }) {
    Edit(std::string(c.keys) + "{Snap}{Esc}");
    EXPECT_EQ(SnappedRows(25), std::vector<std::string>{EditStatus(c.line, c.column)}) << c.keys;
    EXPECT_EQ(Cells(3, 3, 12).substr(0, std::string_view(c.row3).size()), c.row3) << c.keys;
  }
}

TEST_F(EditMode, LeftTakesTheEndColumnFromTheLengthOfTheLineAbove) {
  tree.File("test.l@g", "colours\r\nshort\r\n" + LogEntry("file2.txt") + "\r\n");
  Edit("{Down}{Left}{Snap}{Esc}");
  EXPECT_EQ(SnappedRows(25), std::vector<std::string>{EditStatus(1, 6)});
}

TEST_F(EditMode, UpAndEndDropTrailingBlanks) {
  const std::string log =
      "colours\r\n" + LogEntry("a.txt", "desc   ") + "\r\n" + LogEntry("b.txt", "two  ") + "\r\n";
  tree.File("test.l@g", log);
  Edit("{Down}{Up}{Ctrl-Enter}");
  EXPECT_EQ(Saved(), Expected({LogEntry("a.txt", "desc   "), LogEntry("b.txt", "two")}));
  tree.File("test.l@g", log);
  Edit("{End}{Ctrl-Enter}");
  EXPECT_EQ(Saved(), Expected({LogEntry("a.txt", "desc"), LogEntry("b.txt", "two  ")}));
}

TEST_F(EditMode, TheSearchFindsNamesInSmallLettersOnly) {
  WriteLog(30);
  Edit("{F3}file25{Enter}{Snap}{F3}FILE3{Enter}{Snap}x{Esc}");
  const auto rows = SnappedRows(25);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], EditStatus(25, 1));
  EXPECT_EQ(rows[1].substr(0, 39), " NOT FOUND - PRESS ANY KEY TO CONTINUE ");
  EXPECT_EQ(Cells(3, 3, 10), "file25.txt");
  EXPECT_EQ(ToneCount(500, 1), 1);
  // No highlight in edit mode.
  for (int column = 2; column <= 79; ++column) EXPECT_EQ(env->AttrAt(3, column), 15) << column;
  EXPECT_EQ(Row(25), EditStatus(25, 1));
}

TEST_F(EditMode, HostNamesOfTheLinesAreNeitherShownNorSearchedAndAreSavedAsTheyWere) {
  // The field after a line's 78 characters names the file by its host name
  // (here with an escaped tab and a "%" in it); edit mode changes only the
  // description before it.
  std::string aliased = LogEntry("holida~1.jpg");
  aliased.resize(78, ' ');
  aliased += "\tHoliday%09in Spain 100%25.jpg";
  tree.File("test.l@g", "colours\r\n" + aliased + "\r\n" + LogEntry("b.txt") + "\r\n");
  Edit("{F3}Holiday{Enter}{Snap}x{Home}Beach{Ctrl-Enter}");
  EXPECT_EQ(SnappedRows(25)[0].substr(0, 39), " NOT FOUND - PRESS ANY KEY TO CONTINUE ");
  for (int row = 3; row <= 5; ++row) EXPECT_EQ(Row(row).find("Spain"), std::string::npos) << row;
  std::string typed = LogEntry("holida~1.jpg", "Beach" + kDashes.substr(5));
  typed.resize(78, ' ');
  typed += "\tHoliday%09in Spain 100%25.jpg";
  EXPECT_EQ(Saved(), Expected({typed, LogEntry("b.txt")}));
}

TEST_F(EditMode, EscLeavesTheLogByteForByte) {
  const std::string log = std::string("odd colour line\x01\r\n") + LogEntry("a.txt", "with\ttab") + "\r\n" +
                          LogEntry("b.txt", "\xe9\xfc high") + "\r\nlast line without end";
  tree.File("test.l@g", log);
  Edit("abc{Down}xyz{Bksp}{End}{Left}Q{Up}{Esc}");
  EXPECT_EQ(Saved(), log);
  EXPECT_EQ(S().errorCode, 0);
}

TEST_F(EditMode, CtrlEnterWritesAFreshColourLineAndTheLinesAsLoaded) {
  const std::string ff(1, static_cast<char>(255));
  tree.File("test.l@g",
            "1 2 3\r\n" + LogEntry("a.txt", "with\ttab") + "\r\n" + LogEntry("b.txt") + "\x1a junk");
  Edit("{Ctrl-Enter}");
  EXPECT_EQ(Saved(), Expected({LogEntry("a.txt", "with" + ff + "tab"), LogEntry("b.txt")}));
  // A log whose lines end in LF alone keeps its entries.
  tree.File("test.l@g", "colours\n" + LogEntry("a.txt") + "\n" + LogEntry("b.txt") + "\n");
  Edit("{Ctrl-Enter}");
  EXPECT_EQ(Saved(), Expected({LogEntry("a.txt"), LogEntry("b.txt")}));
  // The colours in force when saving.
  WriteLog(1);
  Start("{Ctrl-Enter}");
  S().colours.listColour = Attribute{31};
  Run("test.l@g", 0);
  ColourScheme changed;
  changed.listColour = Attribute{31};
  EXPECT_EQ(Saved(), ColourLine(changed) + "\r\n" + entries[0] + "\r\n");
}

TEST_F(EditMode, ALogWithoutEntriesBeepsAtTypingAndRight) {
  tree.File("test.l@g", "colours\r\n");
  Edit("a{Right}{Bksp}{Left}{End}{Up}{Down}{Snap}{Ctrl-Enter}");
  EXPECT_EQ(ToneCount(500, 1), 2);
  EXPECT_EQ(SnappedRows(25), std::vector<std::string>{EditStatus(1, 39)});
  EXPECT_EQ(Saved(), ColourLine(ColourScheme{}) + "\r\n");
}

TEST_F(EditMode, ASaveThatFailsLeavesTheOldLog) {
  WriteLog(2);
  const std::string before = Saved();
  Start("abc{Ctrl-Enter}x", /*readOnly=*/true);
  Run("test.l@g", 0);
  EXPECT_EQ(S().errorCode, 70);
  EXPECT_EQ(ToneCount(500, 3), 1);
  EXPECT_EQ(Saved(), before);
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tree.Root())) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace tolv::test
