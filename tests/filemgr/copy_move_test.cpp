// F3 and F4 called directly on temporary drives: targets, the files, the
// descriptions carried into the target's log, and every failure path.
#include <sys/stat.h>

#include <algorithm>

#include "commands_fixture.h"
#include "model/directory_log.h"
#include "model/log_host_field.h"
#include "support/file_size_limit.h"

namespace tolv::test {
namespace {

// Runs CopyOrMove, with false for a copy and true for a move, and checks host files, marks, logs
// and status rows. A test builds its tree, starts the program state with a key script, loads a
// listing, marks entries and calls the command, which reads its target and later answers from that
// script. Files needed in the listing must exist before Load; changes made afterwards show how the
// command meets a tree that differs from its list. The returned Outcome only asks for a reload, so
// a test that wants a new list calls Load itself.
class CopyMoveTest : public CommandsTest {
 protected:
  // C:\WORK holds a.txt and b.txt with descriptions and an empty file;
  // C:\DEST is empty; A:\SUB exists.
  void MakeTree() {
    // The contents double as sizes for the markedSize checks: "alpha" counts 5, "bravo!" counts 6,
    // and the empty file counts 1 once marked.
    tree->File("c/WORK/a.txt", "alpha");
    tree->File("c/WORK/b.txt", "bravo!");
    tree->File("c/WORK/empty.dat", "");
    // A log starts with its colour line, followed by one CR LF line per described file. empty.dat
    // is left without a description.
    tree->File("c/WORK/WORK.l@g", ColourLine(ColourScheme{}) + "\r\n" + LogLine("a.txt", "First file") +
                                      "\r\n" + LogLine("b.txt", "Second, with a comma") + "\r\n");
    tree->Dir("c/DEST");
    tree->Dir("a/SUB");
  }
  void StartIn(std::string_view keys) {
    // The tree has to be complete before Load, which fills the entry list that Mark and Entry
    // search.
    MakeTree();
    Start(keys);
    Load("C:\\WORK\\*.*");
  }
  // The entry line of a file as the target's log should receive it.
  std::string Unmarked(std::string_view name) {
    // The mark is removed from a copy, so the entry in the list stays marked for the command that
    // follows. Call this before CopyOrMove, while the list still holds the line as it was loaded.
    EntryLine line = S().entryList[Entry(name)];
    Unmark(line);
    return line.Text();
  }
  int MarkedCount() {
    int n = 0;
    // Directories come first in the list, so files occupy dirCount + 1 to dirCount + fileCount.
    // Each IsMarked result adds 0 or 1.
    for (int i = fm.dirCount + 1; i <= fm.dirCount + fm.fileCount; ++i) n += IsMarked(S().entryList[i]);
    return n;
  }
};

TEST_F(CopyMoveTest, CopyCarriesDescriptionsIntoANewLog) {
  StartIn("C:\\DEST{Enter}");
  Mark("a.txt");
  Mark("b.txt");
  EXPECT_NE(S().entryList[Entry("a.txt")].Text().find("First file"), std::string::npos);
  const std::string lineA = Unmarked("a.txt"), lineB = Unmarked("b.txt");
  const Outcome out = CopyOrMove(S(), fm, false);
  EXPECT_EQ(out.next, Next::Continue);
  EXPECT_EQ(tree->Read("c/DEST/a.txt"), "alpha");
  EXPECT_EQ(tree->Read("c/DEST/b.txt"), "bravo!");
  EXPECT_EQ(tree->Read("c/WORK/a.txt"), "alpha");
  // The new log is named after the target directory. It gets the current colours first and then
  // the unmarked entry lines in list order, which the sort by name in Load makes predictable.
  const std::vector<std::string> log = CrLfLines(tree->Read("c/DEST/DEST.l@g"));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], ColourLine(S().colours));
  EXPECT_EQ(log[1], lineA);
  EXPECT_EQ(log[2], lineB);
  // Copied files are unmarked in the list, which is only redrawn.
  EXPECT_EQ(MarkedCount(), 0);
  EXPECT_EQ(fm.markedSize, 0);
  EXPECT_FALSE(out.reload);
  EXPECT_EQ(out.redraw, Redraw::Full);
  // The answer is remembered as the target to offer next time, while the listed path stays as it
  // was.
  EXPECT_EQ(fm.copyTarget, "C:\\DEST");
  EXPECT_EQ(fm.currentPath, "C:\\WORK\\*.*");
  EXPECT_EQ(StatusRow(), TrimTrailingBlanks(S().bannerText));
  EXPECT_EQ(Tones(), 0);
}

TEST_F(CopyMoveTest, OfferedTargetAppendsToTheExistingLog) {
  StartIn("{Enter}");
  tree->File("c/DEST/DEST.l@g", "1 2 3 4 5 6 7 8\r\n" + LogLine("old.txt", "kept") + "\r\n");
  // The remembered target is what the prompt offers, so a bare Enter accepts C:\DEST.
  fm.copyTarget = "C:\\DEST";
  Mark("b.txt");
  const std::string lineB = Unmarked("b.txt");
  CopyOrMove(S(), fm, false);
  EXPECT_EQ(tree->Read("c/DEST/b.txt"), "bravo!");
  // The whole file is compared to show that the old colour line and old.txt's line survive byte
  // for byte and that the new line goes after them.
  EXPECT_EQ(tree->Read("c/DEST/DEST.l@g"),
            "1 2 3 4 5 6 7 8\r\n" + LogLine("old.txt", "kept") + "\r\n" + lineB + "\r\n");
}

TEST_F(CopyMoveTest, DriveAnswerWithAndWithoutBackslash) {
  struct Case {
    const char* answer;
    const char* copied;  // host file expected
    const char* log;     // host log expected
  };
  // "A:" means the current directory of the drive, here A:\SUB, so the file and SUB.l@g land in
  // a/SUB. "a:\" means the root, whatever the current directory is, and the root has no directory
  // name, so its log takes the drive letter: A.l@g.
  for (const Case& c : {Case{"A:", "a/SUB/a.txt", "a/SUB/SUB.l@g"}, Case{"a:\\", "a/a.txt", "a/A.l@g"}}) {
    Fresh();
    StartIn(std::string(c.answer) + "{Enter}");
    // This must follow StartIn, which creates the env whose host keeps the current directory of
    // A:.
    ASSERT_TRUE(env->host.ChangeDir("A:\\SUB").ok());
    Mark("a.txt");
    CopyOrMove(S(), fm, false);
    EXPECT_EQ(tree->Read(c.copied), "alpha") << c.answer;
    EXPECT_TRUE(tree->Exists(c.log)) << c.answer;
  }
}

// Answers that name the listed directory copy nothing and keep the marks.
TEST_F(CopyMoveTest, ListedDirectoryInAnyFormCopiesNothing) {
  // The answers ".", "..\WORK" and "c:" name the listed directory only because C:\WORK is the
  // current directory of C: after Load. The others differ from the listed path in case, a trailing
  // backslash or a missing drive.
  for (const char* answer : {".", "c:\\work", "C:\\WORK\\", "..\\WORK", "c:", "\\work"}) {
    Fresh();
    StartIn(std::string(answer) + "{Enter}");
    Mark("a.txt");
    Mark("empty.dat");
    const std::int64_t marked = fm.markedSize;
    const std::string logBefore = tree->Read("c/WORK/WORK.l@g");
    Next next = Next::Leave;
    // The script ends after the answer, so a command that stops for one more key throws
    // ScriptExhausted. Catching it here reports the answer at fault and lets the remaining ones
    // run.
    try {
      next = CopyOrMove(S(), fm, false).next;
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << answer << ": waited for a key; status row: " << StatusRow();
      continue;
    }
    EXPECT_EQ(next, Next::Continue) << answer;
    EXPECT_EQ(MarkedCount(), 2) << answer;
    EXPECT_EQ(fm.markedSize, marked) << answer;
    EXPECT_EQ(tree->Read("c/WORK/a.txt"), "alpha") << answer;
    EXPECT_EQ(tree->Read("c/WORK/WORK.l@g"), logBefore) << answer;
    EXPECT_TRUE(SnappedStatusRows().empty()) << answer;
    EXPECT_EQ(Tones(), 0) << answer;
  }
}

TEST_F(CopyMoveTest, TargetThatDoesNotExist) {
  // The answers cover a missing directory on a mapped drive, an unmapped drive letter with and
  // without the backslash, and a drive that is not a letter.
  for (const char* answer : {"C:\\NOPE", "q:", "Q:\\", "1:"}) {
    Fresh();
    StartIn(std::string(answer) + "{Enter}{Snap}x");
    Mark("a.txt");
    const Outcome out = CopyOrMove(S(), fm, false);
    EXPECT_EQ(out.next, Next::Continue) << answer;
    ASSERT_EQ(SnappedStatusRows().size(), 1u) << answer;
    // The message shows the answer in upper case, so "q:" is reported as " Q: DOES NOT EXIST".
    EXPECT_EQ(SnappedStatusRows()[0], " " + UpperCase(answer) + " DOES NOT EXIST - PRESS ANY KEY TO CONTINUE")
        << answer;
    // A refused answer is not remembered, so the next prompt does not offer it.
    EXPECT_EQ(fm.copyTarget, "") << answer;
    EXPECT_EQ(MarkedCount(), 1) << answer;
    EXPECT_FALSE(out.reload) << answer;
  }
}

TEST_F(CopyMoveTest, PrefixOfADirectoryPassesThenEveryFileFails) {
  // C:\DE does not exist, but it is the beginning of C:\DEST and so gets past the target check.
  // The failure then shows up file by file, which is why the script has one {Snap}x for each of
  // the two marked files.
  StartIn("C:\\DE{Enter}{Snap}x{Snap}x");
  Mark("a.txt");
  Mark("b.txt");
  const std::int64_t marked = fm.markedSize;
  CopyOrMove(S(), fm, false);
  std::vector<std::string> rows = SnappedStatusRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], " CAN'T COPY a.txt - PRESS ANY KEY FOR NEXT FILE OR [ESCAPE] TO QUIT");
  EXPECT_EQ(rows[1], " CAN'T COPY b.txt - PRESS ANY KEY FOR NEXT FILE OR [ESCAPE] TO QUIT");
  // A file that could not be copied keeps its mark and its share of markedSize, so the user can
  // try again with another target.
  EXPECT_EQ(MarkedCount(), 2);
  EXPECT_EQ(fm.markedSize, marked);
  EXPECT_EQ(Tones(), 2);
}

TEST_F(CopyMoveTest, ReadOnlyTargetFileIsKeptAndEscapeStops) {
  // The list is sorted by name, so a.txt is tried first and {Esc} answers its failure before b.txt
  // is reached.
  StartIn("C:\\DEST{Enter}{Snap}{Esc}");
  tree->File("c/DEST/a.txt", "old");
  chmod(tree->Path("c/DEST/a.txt").c_str(), 0444);
  Mark("a.txt");
  Mark("b.txt");
  CopyOrMove(S(), fm, false);
  EXPECT_EQ(tree->Read("c/DEST/a.txt"), "old");
  EXPECT_FALSE(tree->Exists("c/DEST/b.txt"));  // ESC stopped before it
  EXPECT_EQ(SnappedStatusRows().size(), 1u);
  EXPECT_EQ(MarkedCount(), 2);
  EXPECT_EQ(StatusRow(), TrimTrailingBlanks(S().bannerText));
}

TEST_F(CopyMoveTest, DiskFullKeepsTheOldTarget) {
  StartIn("C:\\DEST{Enter}{Snap}x");
  tree->File("c/DEST/a.txt", "old a");
  Mark("a.txt");
  const std::int64_t marked = fm.markedSize;
  env->host.SimulateDiskFullAfter(2);
  CopyOrMove(S(), fm, false);
  // The limit is lifted before the checks, so it covers the command alone.
  env->host.SimulateDiskFullAfter(std::nullopt);
  // The old text can survive only if the existing file is not emptied or overwritten until the new
  // data has been written in full.
  EXPECT_EQ(tree->Read("c/DEST/a.txt"), "old a");
  ASSERT_EQ(SnappedStatusRows().size(), 1u);
  EXPECT_EQ(SnappedStatusRows()[0], " CAN'T COPY a.txt - PRESS ANY KEY FOR NEXT FILE OR [ESCAPE] TO QUIT");
  // Nothing half-written stays behind, and no log line was added.
  for (const auto& e : std::filesystem::directory_iterator(tree->Path("c/DEST"))) {
    EXPECT_EQ(e.path().filename(), "a.txt");
  }
  EXPECT_TRUE(IsMarked(S().entryList[Entry("a.txt")]));
  EXPECT_EQ(fm.markedSize, marked);
}

TEST_F(CopyMoveTest, SourceVanishedSinceTheListing) {
  StartIn("C:\\DEST{Enter}{Snap}x");
  Mark("b.txt");
  Mark("empty.dat");
  // The file is removed after it was listed and marked, so the command learns of its absence only
  // when it tries to copy it.
  std::filesystem::remove(tree->Path("c/WORK/empty.dat"));
  CopyOrMove(S(), fm, false);
  ASSERT_EQ(SnappedStatusRows().size(), 1u);
  EXPECT_EQ(SnappedStatusRows()[0],
            " CAN'T COPY empty.dat - PRESS ANY KEY FOR NEXT FILE OR [ESCAPE] TO QUIT");
  EXPECT_EQ(tree->Read("c/DEST/b.txt"), "bravo!");
  EXPECT_FALSE(tree->Exists("c/DEST/empty.dat"));
  EXPECT_TRUE(IsMarked(S().entryList[Entry("empty.dat")]));
  EXPECT_FALSE(IsMarked(S().entryList[Entry("b.txt")]));
  // The marks added up to 6 for b.txt and 1 for empty.dat. The successful copy takes off its 6,
  // and the failed file leaves 1.
  EXPECT_EQ(fm.markedSize, 1);
}

TEST_F(CopyMoveTest, WriteProtectedTargetWarnsThenEveryFileFails) {
  // D: is mapped write-protected. The k answers the warning, and since it is not Escape the
  // command goes on to the file, whose own failure takes the x.
  StartIn("D:\\{Enter}{Snap}k{Snap}x");
  Mark("a.txt");
  CopyOrMove(S(), fm, false);
  std::vector<std::string> rows = SnappedStatusRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], " WARNING: DISK WRITE PROTECTED - PRESS ANY KEY.");
  EXPECT_EQ(rows[1], " CAN'T COPY a.txt - PRESS ANY KEY FOR NEXT FILE OR [ESCAPE] TO QUIT");
  // The flag now tells of the target drive, although the listed drive C: is not write-protected.
  EXPECT_FALSE(S().diskWritable);
  EXPECT_TRUE(std::filesystem::is_empty(tree->Path("d")));
}

TEST_F(CopyMoveTest, EscapeAtTheWriteWarningCopiesNothing) {
  StartIn("D:\\{Enter}{Esc}");
  Mark("a.txt");
  EXPECT_EQ(CopyOrMove(S(), fm, false).next, Next::Continue);
  EXPECT_EQ(MarkedCount(), 1);
  // The single tone belongs to the warning. A second would mean that a file had still been tried
  // after Escape.
  EXPECT_EQ(Tones(), 1);
}

TEST_F(CopyMoveTest, TargetDriveWithoutADiskAndEscape) {
  MakeTree();
  // The host directory behind B: is never created, which makes the drive known but without a disk.
  // That leads to the retry question instead of the DOES NOT EXIST message.
  Start("B:{Enter}{Snap}{Esc}",
        {Drive('A', tree->Path("a")), Drive('B', tree->Path("no-disk")), Drive('C', tree->Path("c"))});
  Load("C:\\WORK\\*.*");
  Mark("a.txt");
  EXPECT_EQ(CopyOrMove(S(), fm, false).next, Next::Continue);
  ASSERT_EQ(SnappedStatusRows().size(), 1u);
  EXPECT_EQ(SnappedStatusRows()[0], " DISK NOT READY - PRESS [ESC] TO QUIT, ANY OTHER KEY TO TRY AGAIN.");
  EXPECT_EQ(MarkedCount(), 1);
  // The drive exists, so the answer is remembered even though Escape ended the command, unlike a
  // target that is refused as missing.
  EXPECT_EQ(fm.copyTarget, "B:");
}

TEST_F(CopyMoveTest, SourcePathLongerThanTheFileServicesTake) {
  // As a drive path this is "C:" plus seven times the nine characters of "\D1234567", 65 in all,
  // and "\longname.txt" brings it to 78. The directory can still be listed and the file marked;
  // the copy is what fails.
  const std::string deep = "c/D1234567/D1234567/D1234567/D1234567/D1234567/D1234567/D1234567";
  tree->File(deep + "/longname.txt", "deep");
  tree->Dir("c/DEST");
  Start("C:\\DEST{Enter}{Snap}x");
  Load("C:\\D1234567\\D1234567\\D1234567\\D1234567\\D1234567\\D1234567\\D1234567\\*.*");
  Mark("longname.txt");
  CopyOrMove(S(), fm, false);
  ASSERT_EQ(SnappedStatusRows().size(), 1u);
  EXPECT_EQ(SnappedStatusRows()[0],
            " CAN'T COPY longname.txt - PRESS ANY KEY FOR NEXT FILE OR [ESCAPE] TO QUIT");
  EXPECT_FALSE(tree->Exists("c/DEST/longname.txt"));
}

TEST_F(CopyMoveTest, CopyOrMoveOntoTheListedDirectoryThroughALinkLosesNothing) {
  MakeTree();
  // LINK leads to the listed directory under a path that does not match it as text. Comparing
  // names alone would miss this: a copy would then write a.txt onto itself, and a move could
  // delete the only data there is.
  std::filesystem::create_directory_symlink(tree->Path("c/WORK"), tree->Path("c/LINK"));
  Start(
      "C:\\LINK{Enter}x"
      "C:\\LINK{Enter}x");
  Load("C:\\WORK\\*.*");
  Mark("a.txt");
  CopyOrMove(S(), fm, false);
  EXPECT_EQ(tree->Read("c/WORK/a.txt"), "alpha");
  CopyOrMove(S(), fm, true);
  // The checks are about the file's data surviving both commands; they leave open which message is
  // shown.
  EXPECT_EQ(tree->Read("c/WORK/a.txt"), "alpha");
}

TEST_F(CopyMoveTest, LogThatCannotBeOpenedLeavesTheFileManager) {
  StartIn("C:\\DEST{Enter}x");
  // A directory of that name cannot be opened as a log, so the failure comes from the log and not
  // from the file.
  tree->Dir("c/DEST/DEST.l@g");  // a directory where the log should go
  Mark("a.txt");
  EXPECT_EQ(CopyOrMove(S(), fm, false).next, Next::Leave);
  EXPECT_NE(S().errorCode, 0);
  // A copy writes the file before its log line, so the file is already there when the log fails. A
  // move works the other way round, as AMoveWhoseLogLineCannotBeWrittenLeavesTheFile shows.
  EXPECT_EQ(tree->Read("c/DEST/a.txt"), "alpha");
}

TEST_F(CopyMoveTest, LongHostNamesSurviveCopyAndMove) {
  tree->File("c/WORK/Quarterly Report.txt", "q");
  tree->File("c/WORK/archive.tar.gz", "z");
  tree->Dir("c/DEST");
  Start(
      "C:\\DEST{Enter}"
      "C:\\DEST{Enter}");
  Load("C:\\WORK\\*.*");
  // Long host names are listed under short aliases. The entries are found by the part up to the
  // tilde, so the test does not depend on what follows it; index 0 stands for not found, since
  // entries count from 1.
  int quarterly = 0, archive = 0;
  for (int i = fm.dirCount + 1; i <= fm.dirCount + fm.fileCount; ++i) {
    const std::string n = TrimBlanks(EntryNameField(S().entryList[i]));
    if (n.rfind("quarte~", 0) == 0) quarterly = i;
    if (n.rfind("archiv~", 0) == 0) archive = i;
  }
  ASSERT_GT(quarterly, 0);
  ASSERT_GT(archive, 0);
  Mark(TrimBlanks(EntryNameField(S().entryList[quarterly])));
  CopyOrMove(S(), fm, false);
  EXPECT_EQ(tree->Read("c/DEST/Quarterly Report.txt"), "q");
  // The index found before the copy is still valid, because the copy unmarks entries in place and
  // the test does not load the list again.
  Mark(TrimBlanks(EntryNameField(S().entryList[archive])));
  CopyOrMove(S(), fm, true);
  EXPECT_EQ(tree->Read("c/DEST/archive.tar.gz"), "z");
  EXPECT_FALSE(tree->Exists("c/WORK/archive.tar.gz"));
}

TEST_F(CopyMoveTest, MoveCarriesDescriptionsAndReloads) {
  StartIn("C:\\DEST{Enter}");
  tree->File("c/DEST/a.txt", "older a");
  // A sort order other than the name order used by Load shows that the reload asks for the user's
  // last choice.
  fm.lastSort = SortKey::Extension;
  Mark("a.txt");
  Mark("b.txt");
  // Both lines have to be taken before the move, since they are compared with what it writes to
  // the target's log.
  const std::string lineA = Unmarked("a.txt"), lineB = Unmarked("b.txt");
  struct stat before {};
  ASSERT_EQ(stat(tree->Path("c/WORK/b.txt").c_str(), &before), 0);
  const Outcome out = CopyOrMove(S(), fm, true);
  EXPECT_EQ(out.next, Next::Continue);
  EXPECT_EQ(tree->Read("c/DEST/a.txt"), "alpha");  // replaced without a question
  // Within one file system the file itself moves: no data is copied.
  struct stat after {};
  ASSERT_EQ(stat(tree->Path("c/DEST/b.txt").c_str(), &after), 0);
  // A rename keeps the inode number, whereas a new file written while the old one still exists
  // would have a different one.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(tree->Read("c/DEST/b.txt"), "bravo!");
  EXPECT_FALSE(tree->Exists("c/WORK/a.txt"));
  EXPECT_FALSE(tree->Exists("c/WORK/b.txt"));
  const std::vector<std::string> log = CrLfLines(tree->Read("c/DEST/DEST.l@g"));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1], lineA);
  EXPECT_EQ(log[2], lineB);
  // The list still names files that have left the directory, so a move needs a reload where a copy
  // needs only a redraw.
  EXPECT_TRUE(out.reload);
  EXPECT_EQ(out.sort, SortKey::Extension);
  // The target's own listing shows the descriptions.
  Load("C:\\DEST\\*.*");
  EXPECT_NE(S().entryList[Entry("b.txt")].Text().find("Second, with a comma"), std::string::npos);
}

// A file that is a relative link (into the write-protected D: or elsewhere
// in C:) moved to another directory arrives there as its data, as a copy
// and a delete give it; renaming the link would leave one that leads
// nowhere. Only the link goes from the source; what it led to stays.
TEST_F(CopyMoveTest, MoveOfALinkedFileBringsItsData) {
  MakeTree();
  tree->File("d/far.txt", "far data");
  tree->File("c/KEEP/near.txt", "near data");
  // IN lies one level deeper than WORK, so neither relative link would work from there:
  // "../../d/far.txt" would lead to c/d/far.txt and "../KEEP/near.txt" to c/DEST/KEEP/near.txt,
  // and neither exists.
  tree->Dir("c/DEST/IN");
  std::filesystem::create_symlink("../../d/far.txt", tree->Path("c/WORK/far.txt"));
  std::filesystem::create_symlink("../KEEP/near.txt", tree->Path("c/WORK/near.txt"));
  Start("C:\\DEST\\IN{Enter}");
  Load("C:\\WORK\\*.*");
  Mark("far.txt");
  Mark("near.txt");
  EXPECT_EQ(CopyOrMove(S(), fm, true).next, Next::Continue);
  for (const std::string name : {"far.txt", "near.txt"}) {
    // Reading the data alone would not tell a real file from a link that happens to work, so the
    // type is checked as well.
    EXPECT_FALSE(std::filesystem::is_symlink(tree->Path("c/DEST/IN/" + name))) << name;
    EXPECT_FALSE(tree->Exists("c/WORK/" + name)) << name;
  }
  EXPECT_EQ(tree->Read("c/DEST/IN/far.txt"), "far data");
  EXPECT_EQ(tree->Read("c/DEST/IN/near.txt"), "near data");
  EXPECT_EQ(tree->Read("d/far.txt"), "far data");
  EXPECT_EQ(tree->Read("c/KEEP/near.txt"), "near data");
}

// The move deletes the source after copying it; a read-only source cannot
// be deleted and stays, the copy arrives.
TEST_F(CopyMoveTest, MoveOfAReadOnlyFileKeepsTheSource) {
  // No key follows the target, so the move must finish without stopping for a message about the
  // source it could not delete.
  StartIn("C:\\DEST{Enter}");
  chmod(tree->Path("c/WORK/a.txt").c_str(), 0444);
  Mark("a.txt");
  CopyOrMove(S(), fm, true);
  EXPECT_EQ(tree->Read("c/WORK/a.txt"), "alpha");
  EXPECT_EQ(tree->Read("c/DEST/a.txt"), "alpha");
}

TEST_F(CopyMoveTest, MoveToTheListedDirectoryMovesNothingButReloads) {
  StartIn("c:\\work\\{Enter}");
  Mark("a.txt");
  const Outcome out = CopyOrMove(S(), fm, true);
  // Nothing has to be answered after the target. The reload is requested even though no file has
  // left the directory.
  EXPECT_EQ(out.next, Next::Continue);
  EXPECT_EQ(tree->Read("c/WORK/a.txt"), "alpha");
  EXPECT_TRUE(out.reload);
}

TEST_F(CopyMoveTest, EscapeAtThePromptRebuilds) {
  StartIn("C:\\DE{Esc}");
  fm.copyTarget = "A:";
  Mark("a.txt");
  // Escape drops the typed text: C:\DE is not remembered and A: stays the offered target.
  EXPECT_EQ(CopyOrMove(S(), fm, false).next, Next::Rebuild);
  EXPECT_EQ(fm.copyTarget, "A:");
  EXPECT_TRUE(std::filesystem::is_empty(tree->Path("c/DEST")));
}

TEST_F(CopyMoveTest, OnlyAnEmptyFileMarked) {
  StartIn("C:\\DEST{Enter}");
  Mark("empty.dat");
  // An empty file counts as 1, so markedSize is above zero whenever something is marked, and this
  // file is not taken for "no files marked".
  EXPECT_EQ(fm.markedSize, 1);
  CopyOrMove(S(), fm, false);
  EXPECT_EQ(fm.markedSize, 0);
  EXPECT_TRUE(tree->Exists("c/DEST/empty.dat"));
}

// On a write-protected listed drive: F4 tests the marks first, then the
// drive; F3 copies from it.
TEST_F(CopyMoveTest, RefusalsOnAWriteProtectedDrive) {
  tree->File("d/FILES/r.txt", "read me");
  tree->Dir("c/DEST");
  // The keys are used up in order: k by the warning during Load, x by the message about missing
  // marks, and the path by the final copy. The refused move between them reads no key.
  Start(
      "k"
      "{Snap}x"
      "C:\\DEST{Enter}");
  Load("D:\\FILES\\*.*");  // the write warning takes "k"
  ASSERT_FALSE(S().diskWritable);

  EXPECT_EQ(CopyOrMove(S(), fm, true).next, Next::Continue);
  ASSERT_EQ(SnappedStatusRows().size(), 1u);
  EXPECT_EQ(SnappedStatusRows()[0], " NO FILES MARKED - PRESS ANY KEY TO CONTINUE");

  Mark("r.txt");
  int tones = Tones();
  EXPECT_EQ(CopyOrMove(S(), fm, true).next, Next::Reload);
  // With a file marked, the move gets as far as the drive test, which beeps once and asks for a
  // reload without a message to answer.
  EXPECT_EQ(Tones(), tones + 1);
  EXPECT_TRUE(tree->Exists("d/FILES/r.txt"));

  // The refused move left r.txt marked, so the copy needs no new mark.
  EXPECT_EQ(CopyOrMove(S(), fm, false).next, Next::Continue);
  EXPECT_EQ(tree->Read("c/DEST/r.txt"), "read me");
  const std::vector<std::string> log = CrLfLines(tree->Read("c/DEST/DEST.l@g"));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].substr(0, 5), "r.txt");
}

}  // namespace
}  // namespace tolv::test

namespace tolv::test {
namespace {

TEST_F(CopyMoveTest, FilesArriveUnderTheirHostNamesAndReplaceOnlyTheSameName) {
  // P holds one photo, listed as img_20~1.jpg and described; what Q holds
  // before the command, and what it must hold after it (host name=content).
  const struct {
    // Used in the trace, so that a failure names its case.
    const char* what;
    std::vector<std::pair<std::string, std::string>> before;
    std::string after;
  } cases[] = {
      {"an empty target", {}, "IMG_20240205_12345.jpg=photo"},
      {"files of the same stem, one of them with the same alias",
       {{"IMG_20240101_00001.jpg", "older"}, {"IMG_20240301_00003.jpg", "newer"}},
       "IMG_20240101_00001.jpg=older IMG_20240205_12345.jpg=photo IMG_20240301_00003.jpg=newer"},
      {"a file of the same host name", {{"IMG_20240205_12345.jpg", "stale"}}, "IMG_20240205_12345.jpg=photo"},
      {"the same host name in another case, which is another file",
       {{"img_20240205_12345.JPG", "other"}},
       "IMG_20240205_12345.jpg=photo img_20240205_12345.JPG=other"},
  };
  for (const auto& c : cases) {
    // Four cases, each copied and moved, make eight runs. Fresh gives every run a tree of its own,
    // so nothing is left over in P or Q.
    for (bool move : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (move ? ", move" : ", copy"));
      Fresh();
      tree->File("c/P/IMG_20240205_12345.jpg", "photo");
      std::string line = "img_20~1.jpg";
      // The name is padded to the entry width, so the description starts in its own column.
      line.resize(entryWidth, ' ');
      line += " Beach sunset, Sardinia";
      // The log line itself carries the alias. This field adds the host name, which ties the
      // description to the real file.
      AppendLogHostField(line, "IMG_20240205_12345.jpg");
      tree->File("c/P/P.l@g", ColourLine(ColourScheme{}) + "\r\n" + line + "\r\n");
      tree->Dir("c/Q");
      for (const auto& [name, content] : c.before) tree->File("c/Q/" + name, content);
      Start("C:\\Q{Enter}");
      Load("C:\\P\\*.*");
      Mark("img_20~1.jpg");
      CopyOrMove(S(), fm, move);
      std::vector<std::string> got;
      for (const auto& e : fs::directory_iterator(tree->Path("c/Q"))) {
        const std::string name = e.path().filename().string();
        // The log is left out because the cases list only the ordinary files.
        if (name != "Q.l@g") got.push_back(name + "=" + tree->Read("c/Q/" + name));
      }
      // A directory iterator promises no order, so the results are sorted before they are joined.
      // Capitals sort before small letters, hence IMG_ before img_ in the last case.
      std::sort(got.begin(), got.end());
      std::string joined;
      for (const auto& g : got) joined += (joined.empty() ? "" : " ") + g;
      EXPECT_EQ(joined, c.after);
      EXPECT_EQ(tree->Exists("c/P/IMG_20240205_12345.jpg"), !move);
      // The description goes with the file, whatever alias it has in Q.
      Load("C:\\Q\\*.*");
      bool described = false;
      for (int i = fm.dirCount + 1; i <= fm.dirCount + fm.fileCount; ++i) {
        // The photo may have another alias in Q than it had in P, so it is looked up by host name.
        if (S().entryList.HostName(static_cast<std::size_t>(i)) != "IMG_20240205_12345.jpg") continue;
        described = S().entryList[i].Text().find("Beach sunset, Sardinia") != std::string::npos;
      }
      EXPECT_TRUE(described);
      // The first and the last occurrence are at the same place, so the description was written
      // once and not repeated.
      EXPECT_EQ(tree->Read("c/Q/Q.l@g").find("Beach sunset"), tree->Read("c/Q/Q.l@g").rfind("Beach sunset"));
    }
  }
}

TEST_F(CopyMoveTest, AFileNamedLikeTheTargetLogInAnyCaseIsRefusedAndTheLogStays) {
  // The target's log holds its colours and every description there: a file
  // of its name, in any case, is never copied or moved onto it, and the
  // files after it still have their lines appended to it.
  const std::string targetLog = "1 2 3 4 5 6 7 8\r\n";
  // The two names differ from DEST.l@g only in case. The host can hold them as separate files, but
  // as drive paths they would be the same name as the log.
  for (const char* name : {"dest.l@g", "DEST.L@G"}) {
    for (bool move : {false, true}) {
      SCOPED_TRACE(std::string(name) + (move ? " move" : " copy"));
      Fresh();
      MakeTree();
      tree->File("c/DEST/DEST.l@g", targetLog);
      tree->File(std::string("c/WORK/") + name, "not a log of DEST");
      tree->File("c/WORK/zz.txt", "last");
      // The x answers the refusal of the log-named file. zz.txt sorts after it and so shows that
      // the command carries on.
      Start("C:\\DEST{Enter}x");
      Load("C:\\WORK\\*.*");
      // The list shows names in small letters, so this finds DEST.L@G as well.
      Mark("dest.l@g");
      Mark("zz.txt");
      const std::string lineZ = Unmarked("zz.txt");
      EXPECT_EQ(CopyOrMove(S(), fm, move).next, Next::Continue);
      EXPECT_EQ(tree->Read("c/DEST/DEST.l@g"), targetLog + lineZ + "\r\n");
      EXPECT_FALSE(tree->Exists("c/DEST/dest.l@g"));
      EXPECT_FALSE(tree->Exists("c/DEST/DEST.L@G"));
      // A refused file stays at its source even in a move.
      EXPECT_TRUE(tree->Exists(std::string("c/WORK/") + name));
      EXPECT_EQ(tree->Read("c/DEST/zz.txt"), "last");
      EXPECT_EQ(S().errorCode, 0);
    }
  }
}

TEST_F(CopyMoveTest, AllOfADirectoryIntoItsNamesakeKeepsTheTargetsDescriptions) {
  for (bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    Fresh();
    const std::string targetLog = "1 2 3 4 5 6 7 8\r\n" + LogLine("old.txt", "kept") + "\r\n";
    tree->File("c/DOCS/a.txt", "alpha");
    tree->File("c/DOCS/b.txt", "bravo!");
    tree->File("c/DOCS/DOCS.l@g",
               ColourLine(ColourScheme{}) + "\r\n" + LogLine("a.txt", "First file") + "\r\n");
    tree->File("a/DOCS/old.txt", "old");
    tree->File("a/DOCS/DOCS.l@g", targetLog);
    // Both directories are called DOCS, so their logs share a name. The {Snap}x is there for a
    // refusal that should not come: the snapped rows stay empty if no file stops the command.
    Start("A:\\DOCS{Enter}{Snap}x");
    Load("C:\\DOCS\\*.*");
    ::tolv::MarkAll(S(), fm);
    // Marking everything passes over the listed directory's own log. The total of 5 + 6 confirms
    // that only "alpha" and "bravo!" are counted.
    EXPECT_FALSE(IsMarked(S().entryList[Entry("docs.l@g")]));
    EXPECT_EQ(fm.markedSize, 5 + 6);
    const std::string lineA = Unmarked("a.txt"), lineB = Unmarked("b.txt");
    CopyOrMove(S(), fm, move);
    EXPECT_EQ(SnappedStatusRows().size(), 0u) << "no file was refused";
    EXPECT_EQ(tree->Read("a/DOCS/a.txt"), "alpha");
    EXPECT_EQ(tree->Read("a/DOCS/b.txt"), "bravo!");
    EXPECT_EQ(tree->Read("a/DOCS/DOCS.l@g"), targetLog + lineA + "\r\n" + lineB + "\r\n");
    EXPECT_EQ(tree->Exists("c/DOCS/a.txt"), !move);
    EXPECT_TRUE(tree->Exists("c/DOCS/DOCS.l@g"));
    Load("A:\\DOCS\\*.*");
    // The name field takes 37 characters and a blank follows, so the description begins at index
    // 38.
    EXPECT_EQ(S().entryList[Entry("old.txt")].substr(38), "kept");
    EXPECT_EQ(S().entryList[Entry("a.txt")].substr(38), "First file");
  }
}

TEST_F(CopyMoveTest, TheListedLogMarkedByHandIsPassedOver) {
  for (bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    Fresh();
    MakeTree();
    const std::string destLog = "1 2 3 4 5 6 7 8\r\n";
    tree->File("c/DEST/DEST.l@g", destLog);
    Start("C:\\DEST{Enter}{Snap}x");
    Load("C:\\WORK\\*.*");
    // Marking everything leaves the log out, but a single mark can still be set on it, so the
    // command has to refuse it itself. The names work.l@g and DEST.l@g differ, so this is not a
    // clash with the target's log.
    Mark("work.l@g");
    Mark("b.txt");
    const std::string lineB = Unmarked("b.txt");
    CopyOrMove(S(), fm, move);
    ASSERT_EQ(SnappedStatusRows().size(), 1u);
    EXPECT_EQ(SnappedStatusRows()[0], std::string(" CAN'T ") + (move ? "MOVE" : "COPY") +
                                          " work.l@g - PRESS ANY KEY FOR NEXT FILE OR [ESCAPE] TO QUIT");
    EXPECT_FALSE(tree->Exists("c/DEST/work.l@g"));
    EXPECT_TRUE(tree->Exists("c/WORK/WORK.l@g"));
    EXPECT_EQ(tree->Read("c/DEST/b.txt"), "bravo!");
    EXPECT_EQ(tree->Read("c/DEST/DEST.l@g"), destLog + lineB + "\r\n");
  }
}

TEST_F(CopyMoveTest, AMoveWhoseLogLineCannotBeWrittenLeavesTheFile) {
  // No file may grow past the target log's size: the line cannot be
  // appended, while a rename within the file system would still work.
  StartIn("C:\\DEST{Enter}x");
  const std::string destLog = "1 2 3 4 5 6 7 8\r\n" + LogLine("old.txt", "kept") + "\r\n";
  tree->File("c/DEST/DEST.l@g", destLog);
  Mark("a.txt");

  Next next = Next::Continue;
  {
    // The log is 17 + 44 = 61 bytes long and may not grow, while the 5 bytes of a.txt would fit.
    // The inner block ends the limit before the checks run.
    FileSizeLimit limit(destLog.size());
    next = CopyOrMove(S(), fm, true).next;
  }
  EXPECT_EQ(next, Next::Leave);
  EXPECT_NE(S().errorCode, 0);
  EXPECT_EQ(tree->Read("c/WORK/a.txt"), "alpha");
  // The log line is written before the file is moved. In the other order a.txt would already be in
  // DEST when the log failed, without its description.
  EXPECT_FALSE(tree->Exists("c/DEST/a.txt"));
  EXPECT_EQ(tree->Read("c/DEST/DEST.l@g"), destLog);
}

TEST_F(CopyMoveTest, AFailedMoveGivesTheFileItWouldReplaceItsDescriptionBack) {
  // A read-only file of the same name in the target refuses the move after
  // the moved file's line went into the target's log.
  const struct {
    const char* what;
    std::string destLog;
    std::string description;  // of the target's a.txt afterwards
  } cases[] = {
      {"described", "1 2 3 4 5 6 7 8\r\n" + LogLine("a.txt", "the target's own") + "\r\n",
       "the target's own"},
      {"not described", "1 2 3 4 5 6 7 8\r\n", noDescription},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    StartIn("C:\\DEST{Enter}{Snap}x");
    tree->File("c/DEST/DEST.l@g", c.destLog);
    // The target file is made read-only so that the move fails after its log line has been
    // written.
    chmod(tree->File("c/DEST/a.txt", "old").c_str(), 0444);
    Mark("a.txt");
    CopyOrMove(S(), fm, true);
    ASSERT_EQ(SnappedStatusRows().size(), 1u);
    EXPECT_EQ(SnappedStatusRows()[0], " CAN'T MOVE a.txt - PRESS ANY KEY FOR NEXT FILE OR [ESCAPE] TO QUIT");
    EXPECT_EQ(tree->Read("c/WORK/a.txt"), "alpha");
    EXPECT_EQ(tree->Read("c/DEST/a.txt"), "old");
    // The result is read through a listing, because what counts is the description a user sees and
    // not the exact lines left in the log.
    Load("C:\\DEST\\*.*");
    EXPECT_EQ(S().entryList[Entry("a.txt")].substr(38), c.description);
  }
}

}  // namespace
}  // namespace tolv::test
