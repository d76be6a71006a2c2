// CTRL-F4 called directly: the per-file question and its answers, the
// read-only message, the refusal.
#include <sys/stat.h>

#include "commands_fixture.h"

namespace tolv::test {
namespace {

// Feeds DeleteMarked a script of answers and checks which files are gone, what was asked and what
// the Outcome requests. StartIn creates three files, lists them by name and marks them, so
// questions come in the order one, three, two. The parameterised tests run one table row each, and
// the single tests cover the question's colour, a read-only file and the refusals.
class DeleteTest : public CommandsTest {
 protected:
  void StartIn(std::string_view keys) {
    for (const char* n : {"one.txt", "two.txt", "three.txt"}) tree->File(std::string("c/WORK/") + n, n);
    Start(keys);
    Load("C:\\WORK\\*.*");
    // These values differ from what the command should leave or could return by default, so the
    // checks see the highlight go back to entry 1 and the sort by date being passed on. Mark
    // restores the highlight, so the 5 survives the loop.
    fm.lastSort = SortKey::Date;
    fm.currentEntry = 5;
    // Marked in list order: one, three, two (the log work.l@g is not).
    for (const char* n : {"one.txt", "three.txt", "two.txt"}) Mark(n);
  }
  std::vector<std::string> MarkedInListOrder() {
    std::vector<std::string> names;
    for (int i = fm.dirCount + 1; i <= fm.dirCount + fm.fileCount; ++i) {
      if (IsMarked(S().entryList[i])) names.push_back(TrimBlanks(EntryNameField(S().entryList[i])));
    }
    return names;
  }
  std::string Question(const std::string& name) { return " DELETE C:\\WORK\\" + name + "? [*Y/N/A]"; }
};

struct AnswerCase {
  const char* keys;     // one answer per question, each after a {Snap}
  // For example, "101" means that one.txt and two.txt are gone and three.txt is still there.
  const char* deleted;  // per file in list order: 1 deleted, 0 kept
  int questions;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.keys; }

class DeleteAnswersTest : public DeleteTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DeleteAnswersTest, Answer) {
  const AnswerCase& c = GetParam();
  StartIn(c.keys);
  const std::vector<std::string> names = MarkedInListOrder();
  ASSERT_EQ(names.size(), 3u);
  const Outcome out = DeleteMarked(S(), fm);
  EXPECT_EQ(out.next, Next::Continue);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tree->Exists("c/WORK/" + names[i]), c.deleted[i] == '0') << c.keys << " " << names[i];
  }
  const std::vector<std::string> rows = SnappedStatusRows();
  // Each answer has a {Snap} before it, so the number of rows is the number of questions asked.
  ASSERT_EQ(static_cast<int>(rows.size()), c.questions) << c.keys;
  for (int i = 0; i < c.questions; ++i) EXPECT_EQ(rows[i], Question(names[i])) << c.keys;
  EXPECT_EQ(fm.currentEntry, 1);
  EXPECT_TRUE(out.reload);
  EXPECT_EQ(out.sort, SortKey::Date);
  EXPECT_EQ(out.redraw, Redraw::Full);
  EXPECT_EQ(fm.currentPath, "C:\\WORK\\*.*");
}

// In the third row n keeps one.txt, Enter counts as yes and deletes three.txt, and Escape ends the
// command with two.txt kept: "010". An answer of a deletes the current file and the rest without
// asking again.
INSTANTIATE_TEST_SUITE_P(CtrlF4, DeleteAnswersTest,
                         ::testing::Values(AnswerCase{"{Snap}a", "111", 1},
                                           AnswerCase{"{Snap}Y{Snap}n{Snap}A", "101", 3},
                                           AnswerCase{"{Snap}n{Snap}{Enter}{Snap}{Esc}", "010", 3},
                                           AnswerCase{"{Snap}{Esc}", "000", 1},
                                           AnswerCase{"{Snap}N{Snap}x{Snap}N", "010", 3},
                                           // An extended key is one answer (yes), not two.
                                           AnswerCase{"{Snap}{F1}{Snap}n{Snap}n", "100", 3}));

TEST_F(DeleteTest, QuestionIsInTheProgressColourAndEscapeLeavesIt) {
  StartIn("{Esc}");
  DeleteMarked(S(), fm);
  EXPECT_EQ(StatusRow(), Question(MarkedInListOrder()[0]));
  // The first and the last column are tested because the colour has to fill the row beyond the end
  // of the text.
  EXPECT_EQ(env->AttrAt(25, 1), 113);
  EXPECT_EQ(env->AttrAt(25, 80), 113);
}

TEST_F(DeleteTest, ReadOnlyFileIsReportedAndKept) {
  tree->File("c/WORK/two.txt", "two.txt");
  // The mode is set before StartIn, so the file is already read-only when it is listed.
  chmod(tree->Path("c/WORK/two.txt").c_str(), 0444);
  // The a answers for all three files. two.txt comes last in the list, and its message takes the
  // k.
  StartIn("a{Snap}k");
  DeleteMarked(S(), fm);
  ASSERT_EQ(SnappedStatusRows().size(), 1u);
  EXPECT_EQ(SnappedStatusRows()[0], " FILE IS MARKED READ ONLY - PRESS ANY KEY TO CONTINUE");
  EXPECT_TRUE(tree->Exists("c/WORK/two.txt"));
  EXPECT_FALSE(tree->Exists("c/WORK/one.txt"));
  EXPECT_FALSE(tree->Exists("c/WORK/three.txt"));
}

TEST_F(DeleteTest, NothingMarkedAndWriteProtected) {
  tree->File("d/FILES/r.txt", "r");
  tree->Dir("c/WORK");
  // The x answers the message about missing marks on C:, and the k answers the write warning when
  // D: is loaded.
  Start(
      "{Snap}x"
      "k");
  Load("C:\\WORK\\*.*");
  EXPECT_EQ(DeleteMarked(S(), fm).next, Next::Continue);
  ASSERT_EQ(SnappedStatusRows().size(), 1u);
  EXPECT_EQ(SnappedStatusRows()[0], " NO FILES MARKED - PRESS ANY KEY TO CONTINUE");

  // The drive test comes first: without marks it only beeps and reloads.
  Load("D:\\FILES\\*.*");
  ASSERT_FALSE(S().diskWritable);
  const int tones = Tones();
  EXPECT_EQ(DeleteMarked(S(), fm).next, Next::Reload);
  // The refusal beeps and returns without waiting, as the script has no keys left.
  EXPECT_EQ(Tones(), tones + 1);
  Mark("r.txt");
  EXPECT_EQ(DeleteMarked(S(), fm).next, Next::Reload);
  EXPECT_TRUE(tree->Exists("d/FILES/r.txt"));
  EXPECT_EQ(SnappedStatusRows().size(), 1u);
}

}  // namespace
}  // namespace tolv::test
