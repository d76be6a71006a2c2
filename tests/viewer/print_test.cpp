// F7: the bytes that reach the printer, the prompt, ESC before and during
// printing, a printer that cannot be opened, and the character set that a
// file or a command receives in each locale.
#include "viewer_fixture.h"

namespace tolv::test {
namespace {

const std::string kFF(1, static_cast<char>(255));
const std::string kEnd = "\f\x1b<";

// Code page 437 bytes unless a test asks for a UTF-8 locale.
class Printing : public ViewerTest {
 protected:
  ScopedLocale locale_{"C"};
};

TEST_F(Printing, TheFileAsItIsInMemory) {
  const std::string wide(100, 'w');
  tree.File("two.txt", "one\r\n\ttwo\r\n" + wide + "\r\n");
  View("{F7}{Snap}x{Esc}", "two.txt");
  EXPECT_EQ(Printed(), "one\r\n" + kFF + "two\r\n" + wide + "\r\n" + kEnd);
  EXPECT_EQ(SnappedRows(25).at(0).substr(0, 34), " PRESS ANY KEY TO PRINT THE FILE  ");
  EXPECT_EQ(Row(25), ViewStatus(33));
  EXPECT_EQ(S().errorCode, 0);
  EXPECT_TRUE(env->Backend().Tones().empty());
}

TEST_F(Printing, TheLogWithItsHeaderMarginAndUnsavedEdits) {
  const std::string log = "colours\r\n" + LogEntry("a.txt") + "\r\n" + LogEntry("b.txt") + "\r\n";
  tree.File("test.l@g", log);
  Start("abc{F7}{Snap}x{Esc}");
  std::string dir = "C:\\GAMES\\*.*";
  std::string name = "test.l@g";
  ViewFile(S(), name, dir, 0);
  EXPECT_EQ(Printed(), "  DIRECTORY: C:\\GAMES\\*.*\r\n  " + LogEntry("a.txt", "abc" + std::string(35, '-')) +
                           "\r\n  " + LogEntry("b.txt") + "\r\n" + kEnd);
  EXPECT_EQ(SnappedRows(25).at(0).substr(0, 33), " PRESS ANY KEY TO PRINT THE LOG  ");
  // ESC afterwards still discards the edits from the file.
  EXPECT_EQ(tree.Read("test.l@g"), log);
}

TEST_F(Printing, EscAtThePromptSendsNothing) {
  tree.File("two.txt", "one\r\ntwo\r\n");
  View("{F7}{Esc}{Esc}", "two.txt");
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(S().errorCode, 0);
}

TEST_F(Printing, EscWhilePrintingStopsAfterTheCurrentLine) {
  tree.File("many.txt", NumberedLines(30));
  View("{F7}{Ahead}x{Esc}{/Ahead}{Esc}", "many.txt");
  EXPECT_EQ(Printed(), "line 1\r\n" + kEnd);
  EXPECT_EQ(WindowText(3), "line 1");
}

TEST_F(Printing, OtherKeysWhilePrintingAreDropped) {
  const std::string log = "colours\r\n" + LogEntry("a.txt") + "\r\n" + LogEntry("b.txt") + "\r\n";
  tree.File("test.l@g", log);
  // Without the drop, "q" would be typed into the first description.
  View("{F7}{Ahead}xq{/Ahead}{Ctrl-Enter}", "test.l@g", 0);
  EXPECT_EQ(Printed(),
            "  DIRECTORY: C:\\*.*\r\n  " + LogEntry("a.txt") + "\r\n  " + LogEntry("b.txt") + "\r\n" + kEnd);
  EXPECT_EQ(tree.Read("test.l@g").find('q'), std::string::npos);
}

TEST_F(Printing, AFileWithoutLinesPrintsOnlyTheEnd) {
  tree.File("empty.txt", "");
  tree.File("empty.l@g", "colours\r\n");
  View("{F7}x{Esc}", "empty.txt");
  EXPECT_EQ(Printed(), kEnd);
  View("{F7}x{Esc}", "empty.l@g", 0);
  EXPECT_EQ(Printed(), kEnd + "  DIRECTORY: C:\\*.*\r\n" + kEnd);
}

TEST_F(Printing, LineFeedLinesAndUpperCharactersAsThePrinterTakesThem) {
  // A UTF-8 file with LF line ends, and a code page 437 file (not UTF-8).
  tree.File("utf8.txt", "caf\xC3\xA9\n\tx \xE2\x80\x94\n");
  tree.File("cp437.txt", "caf\x82\r\n\xC9\xCD\xBB\n");
  const std::string nbsp = "\xC2\xA0";
  struct Case {
    const char* locale;
    const char* file;
    std::string printed;
  };
  const std::vector<Case> cases = {
      {"C", "utf8.txt", "caf\x82\r\n" + kFF + "x \xFE\r\n" + kEnd},
      {"C.UTF-8", "utf8.txt", "caf\xC3\xA9\r\n" + nbsp + "x \xE2\x96\xA0\r\n" + kEnd},
      {"C", "cp437.txt", "caf\x82\r\n\xC9\xCD\xBB\r\n" + kEnd},
      {"C.UTF-8", "cp437.txt", "caf\xC3\xA9\r\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n" + kEnd},
  };
  const std::string piped = spool.Path("piped.prn").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.file);
    ScopedLocale locale(c.locale);
    // A printer file, then a command: both take text in the locale's set.
    View("{F7}x{Esc}", c.file);
    EXPECT_EQ(Printed(), c.printed);
    fs::remove(PrinterFile());
    Start("{F7}x{Esc}", false, "|cat > '" + piped + "'");
    Run(c.file);
    EXPECT_EQ(spool.Read("piped.prn"), c.printed);
    EXPECT_EQ(S().errorCode, 0);
  }
}

TEST_F(Printing, APrinterThatCannotBeOpenedIsReportedOnce) {
  tree.File("many.txt", NumberedLines(30));
  Start("{F7}x{Snap}y{Esc}", false, spool.Path("no-such-dir/lpt1.prn").string());
  Run("many.txt");
  EXPECT_EQ(S().errorCode, 25);
  EXPECT_EQ(ToneCount(500, 3), 1);
  EXPECT_EQ(SnappedRows(25).at(0).substr(0, 17), " DOS ERROR # 25 -");
  EXPECT_TRUE(env->Backend().ScriptUsedUp());
}

}  // namespace
}  // namespace tolv::test
