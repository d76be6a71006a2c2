// F12 on fixture trees: the pages of the captured TREE output, the cut of
// long lines, the missing output, the refusal and the temporary file.
#include "finding_fixture.h"

namespace tolv::test {
namespace {

// Columns 2 to 79 of a screen row as the tree window shows them.
std::string Window(const std::string& row) { return row.substr(1, 78); }
std::string WindowText(std::string_view text) {
  std::string w(text);
  w.resize(78, ' ');
  return w;
}
const std::string kBlankWindow(78, ' ');

class TreeTest : public FindingTest {
 protected:
  void MakeDirs(int count) {
    for (int i = 0; i < count; ++i) tree.Dir("D" + std::to_string(100 + i));
  }
  void ExpectNoTreeFile() { EXPECT_FALSE(tree.Exists("dirtree.tmp")); }
  std::string Prompt() const { return Padded(" PRESS ANY KEY TO CONTINUE "); }
};

TEST_F(TreeTest, DriveWithoutSubdirectories) {
  tree.File("ONLY.TXT", "x");
  ASSERT_FALSE(Tree("").has_value());  // waiting at the last pause
  EXPECT_EQ(Window(Row(4)), WindowText("  No sub-directories exist"));
  for (int r = 5; r <= 22; ++r) EXPECT_EQ(Window(Row(r)), kBlankWindow) << r;
  EXPECT_EQ(Row(25), Prompt());
  EXPECT_EQ(env->AttrAt(4, 2), env->S().colours.promptColour.value);
  ExpectNoTreeFile();

  // One key ends the display; the list comes back with its marks.
  Start("x");
  const EntryList marked = {"C:\\*.*", "ONLY     TXT         1 01-01-93 12:00p\xFB"};
  env->S().entryList = marked;
  EXPECT_EQ(Run(ShowTree), Next::Continue);
  EXPECT_EQ(last.redraw, Redraw::Rows);
  EXPECT_EQ(env->S().entryList, marked);
  EXPECT_EQ(Row(25), Padded(env->S().bannerText));
  EXPECT_EQ(env->S().errorCode, 0);
  ExpectNoTreeFile();
}

TEST_F(TreeTest, FilesOfTheUsersUnderTheTreeFilesNameAreLeftAlone) {
  MakeDirs(2);
  tree.File("dirtree.tmp", "mine");
  tree.Dir("DIRTREE1.TMP");
  ASSERT_FALSE(Tree("").has_value());
  EXPECT_EQ(Window(Row(4)), WindowText("  C:\\"));
  // The directories follow in the order the file system lists them.
  std::string below;
  for (int r = 5; r <= 7; ++r) below += Window(Row(r));
  EXPECT_NE(below.find("D100"), std::string::npos);
  EXPECT_NE(below.find("DIRTREE1.TMP"), std::string::npos);
  EXPECT_EQ(Tree("x"), Next::Continue);
  EXPECT_EQ(env->S().errorCode, 0);
  EXPECT_EQ(tree.Read("dirtree.tmp"), "mine");
  EXPECT_TRUE(fs::is_directory(tree.Path("DIRTREE1.TMP")));
  EXPECT_EQ(FilesNamed("dirtree"),
            (std::vector<std::string>{tree.Path("DIRTREE1.TMP").string(), tree.Path("dirtree.tmp").string()}))
      << "the tree's own file went";
}

TEST_F(TreeTest, NineteenLinesFillOnePageThenAnEmptyOne) {
  MakeDirs(18);  // the root's line and one line per directory
  ASSERT_FALSE(Tree("").has_value());
  EXPECT_EQ(Window(Row(4)), WindowText("  C:\\"));
  for (int r = 5; r <= 22; ++r) EXPECT_NE(Window(Row(r)), kBlankWindow) << r;
  EXPECT_EQ(Row(25), Prompt());

  ASSERT_FALSE(Tree("x").has_value());
  for (int r = 4; r <= 22; ++r) EXPECT_EQ(Window(Row(r)), kBlankWindow) << r;
  EXPECT_EQ(Row(25), Prompt());

  EXPECT_EQ(Tree("xy"), Next::Continue);
  EXPECT_TRUE(env->Backend().ScriptUsedUp());
  ExpectNoTreeFile();
}

TEST_F(TreeTest, FortyLinesMakeThreePages) {
  MakeDirs(39);
  ASSERT_FALSE(Tree("x").has_value());  // the second full page
  for (int r = 4; r <= 22; ++r) EXPECT_NE(Window(Row(r)), kBlankWindow) << r;
  ASSERT_FALSE(Tree("xy").has_value());  // two lines, the rest blanked
  EXPECT_NE(Window(Row(4)), kBlankWindow);
  EXPECT_EQ(Window(Row(5)).substr(0, 3), "  \xC0");  // the last directory's corner
  for (int r = 6; r <= 22; ++r) EXPECT_EQ(Window(Row(r)), kBlankWindow) << r;
  EXPECT_EQ(Tree("xyz"), Next::Continue);
  EXPECT_TRUE(env->Backend().ScriptUsedUp());
  ExpectNoTreeFile();
}

TEST_F(TreeTest, LastPageKeepsNoLineOfThePageBefore) {
  // A list of five entries: its bottom line is on row 9.
  const std::string bottom = "\xC8" + std::string(78, '\xCD') + "\xBC";
  MakeDirs(20);  // 21 lines: a full page, then two
  Start("x");
  env->S().lastListRow = 8;
  env->console.PrintAt(bottom, 9, 1, Attribute{15});
  ASSERT_FALSE(Run(ShowTree).has_value());
  EXPECT_NE(Window(Row(5)), kBlankWindow);
  for (int r = 6; r <= 22; ++r) EXPECT_EQ(Window(Row(r)), kBlankWindow) << r;

  // A tree that ends above the list's bottom line leaves that line alone.
  for (int i = 1; i < 20; ++i) fs::remove(tree.Path("D" + std::to_string(100 + i)));
  Start("");
  env->S().lastListRow = 8;
  env->console.PrintAt(bottom, 9, 1, Attribute{15});
  ASSERT_FALSE(Run(ShowTree).has_value());
  EXPECT_EQ(Window(Row(4)), WindowText("  C:\\"));
  EXPECT_NE(Window(Row(5)), kBlankWindow);
  for (int r = 6; r <= 8; ++r) EXPECT_EQ(Window(Row(r)), kBlankWindow) << r;
  EXPECT_EQ(Row(9), bottom);
}

TEST_F(TreeTest, LongLinesAreCutToTheWindow) {
  std::string rel;
  for (int depth = 1; depth <= 18; ++depth) rel += "LONGNAME/";
  tree.Dir(rel);
  ASSERT_FALSE(Tree("").has_value());
  // Depth 18: 68 blanks of indent, the corner and three lines, the name.
  const std::string full = std::string(68, ' ') + "\xC0\xC4\xC4\xC4" + "LONGNAME";
  EXPECT_EQ(Window(Row(22)), "  " + full.substr(0, 76));
  EXPECT_EQ(Row(22)[79], ' ');  // column 80 untouched
}

TEST_F(TreeTest, MissingOutputIsReportedAndTheProgramGoesOn) {
  MakeDirs(2);
  EnvVar comspec("COMSPEC", "/bin/true");  // runs nothing, writes no file
  ASSERT_FALSE(Tree("").has_value());      // the trap waits
  EXPECT_EQ(Row(25).substr(0, 44), " DOS ERROR # 53 - PRESS ANY KEY TO CONTINUE ");
  EXPECT_EQ(Tree("x"), Next::Rebuild);
  EXPECT_EQ(env->S().errorCode, 0);
  EXPECT_EQ(Tones(), 1u);
  ExpectNoTreeFile();
}

TEST_F(TreeTest, RefusedOnAWriteProtectedDrive) {
  MakeDirs(2);
  Start("");
  env->S().diskWritable = false;
  EXPECT_EQ(Run(ShowTree), Next::Reload);
  ASSERT_EQ(Tones(), 1u);
  EXPECT_EQ(env->Backend().Tones()[0], std::make_pair(500, 3));
  ExpectNoTreeFile();
}

}  // namespace
}  // namespace tolv::test
