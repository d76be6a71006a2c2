// The list screen on fixture trees: layout, marking, the marked-files
// questions, refusals, the function box and the colour steps.
#include "filemgr/file_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "filemgr/dispatch.h"
#include "filemgr/function_box_text.h"
#include "model/directory_log.h"
#include "model/format.h"
#include "screen_fixture.h"
#include "support/text_lines.h"

namespace tolv {
namespace {

using test::Padded;
using test::ScreenFixture;

const std::string kDashes(38, '-');
const std::string kMark(1, '\xFB');
const char* const kQuestion = " FILES ARE MARKED. CONTINUE ANYWAY? [Y/*N] ";

std::string FirstLine(const std::string& text) { return text.substr(0, text.find("\r\n")); }

// After F6 the root of C lists: [-A-] [-B-] [-D-] ALPHA BETA c.l@g empty.dat
// readme.txt, on rows 4 to 11.
constexpr int kLogRow = 9, kEmptyRow = 10, kReadmeRow = 11;

TEST(FileManagerScreen, ShowsTheListedDirectory) {
  ScreenFixture f;
  EXPECT_FALSE(f.Run("{F6}"));
  ProgramState& s = f.S();

  EXPECT_EQ(f.Row(1), "\xC9" + std::string(78, '\xCD') + "\xBB");
  EXPECT_EQ(f.Row(2), Padded("\xBA DIRECTORY:  C:\\*.*", 79) + "\xBA");
  EXPECT_EQ(f.Attr(1, 1), 15);
  EXPECT_EQ(f.Attr(2, 3), 14);
  EXPECT_EQ(f.Row(3), "\xCC" + std::string(78, '\xCD') + "\xB9");

  const std::vector<std::string> names = {"[-A-]", "[-B-]", "[-D-]",     "ALPHA",
                                          "BETA",  "c.l@g", "empty.dat", "readme.txt"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int row = 4 + static_cast<int>(i);
    EXPECT_EQ(f.Row(row).substr(0, 2), "\xBA ") << names[i];
    EXPECT_EQ(f.Row(row).substr(2, 12), Padded(names[i], 12)) << "row " << row;
    EXPECT_EQ(f.Row(row).substr(79), "\xBA");
  }
  EXPECT_EQ(s.lastListRow, 11);
  EXPECT_EQ(f.Row(12), "\xC8" + std::string(78, '\xCD') + "\xBC");
  for (int r = 13; r <= 23; ++r) EXPECT_EQ(f.Row(r), std::string(80, ' ')) << "row " << r;

  // File lines in lower case, size, date and time in their columns, then the
  // default description of the fresh log.
  EXPECT_EQ(f.Row(kReadmeRow).substr(2, 37), "readme.txt       1234 03-15-96 02:05p");
  EXPECT_EQ(f.Row(kEmptyRow).substr(2, 37), "empty.dat           0 01-02-01 12:05a");
  for (int row = 4; row <= 11; ++row) EXPECT_EQ(f.Row(row).substr(39, 40), " " + kDashes + " ") << row;

  // The highlight on the first entry, the list in listColour.
  EXPECT_EQ(f.BarRows(), (std::vector<int>{4}));
  EXPECT_EQ(f.Attr(4, 2), 63);
  EXPECT_EQ(f.Attr(4, 79), 63);
  EXPECT_EQ(f.Attr(5, 3), 15);

  // Row 24: free bytes and the F1 hint; row 25 the banner.
  const std::string info = f.Row(24);
  EXPECT_EQ(info.substr(0, 14), " BYTES FREE = ");
  EXPECT_NE(info[14], ' ');
  EXPECT_EQ(info.substr(29, 32), std::string(32, ' '));
  EXPECT_EQ(info.substr(62), "F1 = FUNCTION BOX ");
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(f.Attr(24, c), 11) << "column " << c;
  EXPECT_EQ(f.Row(25), Padded(MakeBannerText()));
  EXPECT_EQ(f.Attr(25, 1), 116);

  // The colour 7 shows as bright white while the list is up.
  EXPECT_EQ(s.console.Screen().palette[7], 63);
  EXPECT_TRUE(f.Tones().empty());
}

TEST(FileManagerScreen, CreatesTheLogWithDefaultDescriptionsAndMergesItBack) {
  ScreenFixture f;
  EXPECT_FALSE(f.Run(""));
  const std::string log = f.c.Read("C.l@g");
  EXPECT_EQ(FirstLine(log), ColourLine(ColourScheme{}));
  EXPECT_NE(log.find("readme.txt       1234 03-15-96 02:05p " + kDashes + "\r\n"), std::string::npos);
  EXPECT_NE(log.find("ALPHA" + std::string(32, ' ') + " " + kDashes + "\r\n"), std::string::npos);

  // A description written into the log shows in the list at the next visit.
  std::string edited = log;
  const std::string readme = "readme.txt       1234 03-15-96 02:05p ";
  edited.replace(edited.find(readme + kDashes), readme.size() + kDashes.size(), readme + "Notes, \"quoted\"");
  f.c.File("C.l@g", edited);
  EXPECT_FALSE(f.Run("{F6}"));
  EXPECT_EQ(f.Row(kReadmeRow).substr(2, 60), Padded(readme + "Notes, \"quoted\"", 60));
}

struct MarkCase {
  const char* keys;
  std::string area;  // row 24, columns 30-61
  std::vector<int> markedRows;
};

TEST(FileManagerScreen, MarkingFilesAddsUpTheirSizes) {
  const std::string none(32, ' ');
  const std::vector<MarkCase> cases = {
      {"{F6}{End}{Space}", Padded("MARKED FILE SIZE = 1,234", 32), {kReadmeRow}},
      {"{F6}{End}{Space}{Up}{Space}", Padded("MARKED FILE SIZE = 1,235", 32), {kEmptyRow, kReadmeRow}},
      {"{F6}{End}{Up}{Space}", Padded("MARKED FILE SIZE = 1", 32), {kEmptyRow}},  // an empty file counts 1
      {"{F6}{End}{Space}{Space}", none, {}},
      {"{F6}{Space}{Down}{Down}{Down}{Space}", none, {}},  // a drive entry, a directory
      {"{F6}{Alt-M}{Alt-C}", none, {}},
  };
  for (const auto& c : cases) {
    ScreenFixture f;
    EXPECT_FALSE(f.Run(c.keys)) << c.keys;
    EXPECT_EQ(f.Row(24).substr(29, 32), c.area) << c.keys;
    EXPECT_EQ(f.Attr(24, 30), c.area == none ? 11 : 15) << c.keys;
    std::vector<int> marked;
    for (int r = 4; r <= 22; ++r)
      if (f.Row(r).substr(39, 1) == kMark) marked.push_back(r);
    EXPECT_EQ(marked, c.markedRows) << c.keys;
    EXPECT_EQ(f.Row(25), Padded(MakeBannerText())) << c.keys;
  }
}

TEST(FileManagerScreen, MarkAllMarksEveryFileButTheListedLog) {
  // The log marked by hand first: ALT-M drops that mark with the old total.
  for (const char* keys : {"{F6}{Alt-M}", "{F6}{End}{Up}{Up}{Space}{Alt-M}"}) {
    ScreenFixture f;
    EXPECT_FALSE(f.Run(keys)) << keys;
    EXPECT_EQ(f.Row(24).substr(29, 32), Padded("MARKED FILE SIZE = " + FormatNumber(1234 + 1), 32)) << keys;
    for (int r : {kEmptyRow, kReadmeRow}) EXPECT_EQ(f.Row(r).substr(39, 1), kMark) << keys << " row " << r;
    for (int r = 4; r <= kLogRow; ++r) EXPECT_EQ(f.Row(r).substr(39, 1), " ") << keys << " row " << r;
  }
}

TEST(FileManagerScreen, EscWithMarkedFilesAsksFirst) {
  {
    ScreenFixture f;
    EXPECT_FALSE(f.Run("{F6}{End}{Space}{Esc}"));
    EXPECT_EQ(f.Row(25), Padded(kQuestion));
    EXPECT_EQ(f.Attr(25, 1), 116);
    EXPECT_EQ(f.Tones().size(), 1u);
    EXPECT_TRUE(f.S().console.Screen().cursorVisible);
  }
  for (const char* answer : {"n", "{Enter}", "{F1}", "x"}) {
    ScreenFixture f;
    EXPECT_FALSE(f.Run(std::string("{F6}{End}{Space}{Esc}") + answer)) << answer;
    EXPECT_EQ(f.Row(25), Padded(MakeBannerText())) << answer;
    EXPECT_EQ(f.Row(kReadmeRow).substr(39, 1), kMark) << answer;
    EXPECT_EQ(f.Row(24).substr(29, 24), "MARKED FILE SIZE = 1,234") << answer;
    EXPECT_EQ(f.BarRows(), (std::vector<int>{kReadmeRow})) << answer;
    EXPECT_FALSE(f.S().console.Screen().cursorVisible) << answer;
  }
  for (const char* answer : {"y", "Y"}) {
    ScreenFixture f;
    EXPECT_TRUE(f.Run(std::string("{F6}{End}{Space}{Esc}") + answer)) << answer;
  }
  ScreenFixture quit;
  EXPECT_TRUE(quit.Run("{Esc}"));
  EXPECT_TRUE(quit.Tones().empty());
}

TEST(FileManagerScreen, EnterOnADirectoryWithMarkedFilesAsksFirst) {
  // ALPHA is entry 4 (row 7).
  const std::string marks = "{F6}{End}{Space}{Home}{Down}{Down}{Down}{Enter}";
  {
    ScreenFixture f;
    EXPECT_FALSE(f.Run(marks));
    EXPECT_EQ(f.Row(25), Padded(kQuestion));
  }
  {
    ScreenFixture f;
    EXPECT_FALSE(f.Run(marks + "n"));
    EXPECT_EQ(f.Row(2), Padded("\xBA DIRECTORY:  C:\\*.*", 79) + "\xBA");
    EXPECT_EQ(f.Row(kReadmeRow).substr(39, 1), kMark);
    EXPECT_EQ(f.BarRows(), (std::vector<int>{7}));
    EXPECT_EQ(f.Row(24).substr(29, 24), "MARKED FILE SIZE = 1,234");
  }
  {
    ScreenFixture f;
    EXPECT_FALSE(f.Run(marks + "y"));
    EXPECT_EQ(f.Row(2), Padded("\xBA DIRECTORY:  C:\\ALPHA\\*.*", 79) + "\xBA");
    EXPECT_EQ(f.Row(4).substr(2, 2), "..");
    EXPECT_EQ(f.BarRows(), (std::vector<int>{4}));
    EXPECT_EQ(f.Row(24).substr(29, 32), std::string(32, ' '));
  }
}

TEST(FileManagerScreen, WritingCommandsAreRefusedOnAWriteProtectedDrive) {
  // "x" answers the write-protect warning of the first load.
  ScreenFixture f(/*readOnlyC=*/true);
  EXPECT_FALSE(f.Run("x{End}{Space}{F10}"));
  EXPECT_EQ(f.Tones().size(), 2u);  // the warning, the refusal
  EXPECT_EQ(f.S().colours.Values(), ColourScheme{}.Values());
  // The reload dropped the mark; no log was written.
  for (int r = 4; r <= 22; ++r) EXPECT_NE(f.Row(r).substr(39, 1), kMark) << r;
  EXPECT_EQ(f.Row(24).substr(29, 32), std::string(32, ' '));
  EXPECT_FALSE(f.c.Exists("C.l@g"));
  EXPECT_EQ(f.Row(25), Padded(MakeBannerText()));
}

TEST(FileManagerScreen, TheFunctionBox) {
  ScreenFixture f;
  EXPECT_FALSE(f.Run("{F1}"));
  const auto& text = FunctionBoxText();
  const std::string rule(47, '\xCD');
  EXPECT_EQ(f.Row(7).substr(15, 49), "\xC9" + rule + "\xBB");
  EXPECT_EQ(f.Row(8).substr(15, 49), "\xBA" + std::string(text[0]) + "\xBA");
  EXPECT_EQ(f.Row(9).substr(15, 49), "\xCC" + rule + "\xB9");
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(f.Row(9 + i).substr(15, 49), "\xBA" + std::string(text[i]) + "\xBA");
  EXPECT_EQ(f.Row(19).substr(15, 49), "\xC8" + rule + "\xBC");
  for (int r = 7; r <= 19; ++r) {
    EXPECT_EQ(f.Attr(r, 16), 31) << r;
    EXPECT_EQ(f.Attr(r, 64), 31) << r;
    EXPECT_NE(f.Attr(r, 65), 31) << r;
    EXPECT_NE(f.Attr(r, 15), 31) << r;
  }
  EXPECT_EQ(f.Row(10).substr(0, 2), "\xBA ");  // the list around it stays

  // A moving key removes the box and moves the highlight.
  ScreenFixture g;
  EXPECT_FALSE(g.Run("{F1}{Down}"));
  EXPECT_EQ(g.Row(8).find("TOLV - FILE MANAGER OPTIONS"), std::string::npos);
  EXPECT_EQ(g.Row(15), std::string(80, ' '));
  EXPECT_EQ(g.BarRows(), (std::vector<int>{5}));
}

// The box is made from the key table; its text is the screen's, byte for
// byte.
TEST(FileManagerScreen, FunctionBoxTextsFromTheKeyTable) {
  const std::array<std::string_view, 10> book = {
      "          TOLV - FILE MANAGER OPTIONS          ", " F2=Change/Make DIR     F9=Edit DIR LOG File   ",
      " F3=Copy Marked Files   F10=Foreground Color   ", " F4=Move Marked Files   F11=Background Color   ",
      " ALT-F4=Remove DIR      F12=Directory Tree     ", " CTRL-F4=Delete Files   ENTER=Run Program or   ",
      " F5=Search for Files          View Text File   ", " F6=Sort by File Name   SPACE=Mark/Clear Files ",
      " F7=Sort by Extension   ALT-M/C=Mark/Clear All ", " F8=Sort by File Date   ESC=Quit File Manager  ",
  };
  EXPECT_EQ(FunctionBoxText(), book);
  EXPECT_EQ(FunctionBoxAddedText(), " SHIFT-F4=Rename Entry  SHIFT-F5=Find in LOGs  ");
  // Every key of the table is a different key.
  const auto commands = KeyCommands();
  for (std::size_t i = 0; i < commands.size(); ++i)
    for (std::size_t j = i + 1; j < commands.size(); ++j)
      EXPECT_NE(commands[i].key, commands[j].key) << commands[i].boxText << " / " << commands[j].boxText;
}

TEST(FileManagerScreen, ColourStepsRedrawTheScreenAndGoIntoTheLog) {
  ScreenFixture f;
  EXPECT_FALSE(f.Run("{F11}{F1}"));
  const ColourScheme& colours = f.S().colours;
  EXPECT_EQ(colours.listColour.value, 31);
  EXPECT_EQ(FirstLine(f.c.Read("C.l@g")), ColourLine(colours));
  EXPECT_EQ(f.Attr(1, 1), 31);    // frame
  EXPECT_EQ(f.Attr(2, 3), 30);    // title text: yellow on blue
  EXPECT_EQ(f.Attr(5, 3), 31);    // entry rows
  EXPECT_EQ(f.Attr(23, 80), 31);  // the blank rows, to the last column
  EXPECT_EQ(f.Attr(4, 2), 63);    // the bar
  EXPECT_EQ(f.Attr(24, 1), 27);   // info row
  EXPECT_EQ(f.Attr(25, 1), 116);  // status line unchanged
  EXPECT_EQ(f.Attr(8, 20), 79);   // the box turns white on red on blue

  // The next visit reads the colours back from the log.
  EXPECT_FALSE(f.Run(""));
  EXPECT_EQ(f.S().colours.listColour.value, 31);
  EXPECT_EQ(f.Attr(5, 3), 31);
}

TEST(FileManagerScreen, AnEmptyListStillTakesKeys) {
  // A single write-protected drive A: with an empty root: no entries at all.
  test::TempTree root;
  test::TestEnv env("x{Down}{F6}{Space}{Enter}{Esc}", {test::Drive('A', root.Root(), true)});
  ProgramState& state = env.S();
  state.console.SetErrorSink([&state](int code) { state.ErrorTrap(static_cast<DosError>(code)); });
  DefaultColours(state);
  FileManager(state);  // returns with ESC
  EXPECT_TRUE(env.Backend().ScriptUsedUp());
  EXPECT_EQ(env.Row(3), "\xCC" + std::string(78, '\xCD') + "\xB9");
  EXPECT_EQ(env.Row(4), "\xC8" + std::string(78, '\xCD') + "\xBC");
}

}  // namespace
}  // namespace tolv
