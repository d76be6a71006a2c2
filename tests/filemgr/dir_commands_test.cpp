// ENTER on directory-type entries, F2 and ALT-F4, called directly on
// temporary drives.
#include <sys/stat.h>

#include "commands_fixture.h"

namespace tolv::test {
namespace {

using DirCommandsTest = CommandsTest;

// Goes down into SUB, back up through "..", then across to drive A. At each step EnterEntry leaves
// only a relative pattern in currentPath, and the Load that follows turns it into the full path,
// so both forms are checked in turn.
TEST_F(DirCommandsTest, EnterSubdirectoryParentAndDrive) {
  tree->Dir("c/WORK/SUB");
  tree->File("c/WORK/SUB/inside.txt", "x");
  tree->File("a/ona.txt", "a");
  Start("");
  Load("C:\\WORK\\*.*");
  // Set after Load so that the Extension expected in out.sort below can only be this value carried
  // through the command.
  fm.lastSort = SortKey::Extension;

  fm.currentEntry = Entry("SUB");
  // Entries count from 1, so a result of 0 or less stops the test before the command runs on no
  // entry.
  ASSERT_GT(fm.currentEntry, 0);
  const Outcome out = EnterEntry(S(), fm);
  EXPECT_EQ(out.next, Next::Continue);
  EXPECT_EQ(fm.currentPath, "SUB\\*.*");
  EXPECT_EQ(fm.savedPath, "C:\\WORK\\*.*");
  EXPECT_EQ(fm.currentEntry, 1);
  EXPECT_EQ(out.redraw, Redraw::Full);
  EXPECT_TRUE(out.reload);
  EXPECT_EQ(out.sort, SortKey::Extension);
  Load(fm.currentPath);
  EXPECT_EQ(fm.currentPath, "C:\\WORK\\SUB\\*.*");
  EXPECT_GT(Entry("inside.txt"), 0);

  fm.currentEntry = Entry("..");
  // In a subdirectory ".." heads the list, so its exact number is known.
  ASSERT_EQ(fm.currentEntry, 1);
  EXPECT_EQ(EnterEntry(S(), fm).next, Next::Continue);
  EXPECT_EQ(fm.currentPath, "..\\*.*");
  Load(fm.currentPath);
  EXPECT_EQ(fm.currentPath, "C:\\WORK\\*.*");

  // A drive entry lists that drive's current directory; the write test of
  // the next load decides diskWritable again.
  S().diskWritable = false;
  fm.currentEntry = Entry("[-A-]");
  ASSERT_GT(fm.currentEntry, 0);
  EXPECT_EQ(EnterEntry(S(), fm).next, Next::Continue);
  // There is no backslash after the colon: the pattern is relative to the current directory of A.
  // That is the root here, so Load makes "A:\\*.*" of it.
  EXPECT_EQ(fm.currentPath, "A:*.*");
  // Checked before the next Load, because the flag was cleared by hand above and the command
  // itself must have set it again.
  EXPECT_TRUE(S().diskWritable);
  EXPECT_EQ(fm.currentEntry, 1);
  Load(fm.currentPath);
  EXPECT_EQ(fm.currentPath, "A:\\*.*");
  EXPECT_GT(Entry("ona.txt"), 0);
  EXPECT_EQ(Tones(), 0);
}

TEST_F(DirCommandsTest, DriveWithoutDiskAndEscapeKeepsTheList) {
  tree->Dir("c/WORK");
  // Nothing creates "no-disk" in the tree, so drive A has no directory behind it. {Snap} records
  // the status row while the command waits, and {Esc} then gives up the drive.
  Start("{Snap}{Esc}", {Drive('A', tree->Path("no-disk")), Drive('C', tree->Path("c"))});
  Load("C:\\WORK\\*.*");
  fm.currentEntry = Entry("[-A-]");
  ASSERT_GT(fm.currentEntry, 0);
  EXPECT_EQ(EnterEntry(S(), fm).next, Next::Reload);
  EXPECT_EQ(fm.currentPath, "C:\\WORK\\*.*");
  ASSERT_EQ(SnappedStatusRows().size(), 1u);
  EXPECT_EQ(SnappedStatusRows()[0], " DISK NOT READY - PRESS [ESC] TO QUIT, ANY OTHER KEY TO TRY AGAIN.");
}

// F2: the answer, what exists before, and what the command leaves.
struct ChangeDirCase {
  // Also becomes the test name once the generator below has replaced its punctuation, so labels
  // must still differ after that.
  const char* label;
  const char* keys;
  bool tempExists;  // C:\TEMP is there, empty
  bool tempIsFile;  // a file named TEMP is there
  Next next;
  const char* pathAfter;  // currentPath after the command
  const char* listed;     // what the reload lists ("" when no reload)
  const char* message;    // snapped status row ("" when none)
};

// GoogleTest finds this overload through the namespace of ChangeDirCase; without it a failing case
// would be printed as raw bytes.
void PrintTo(const ChangeDirCase& c, std::ostream* os) { *os << c.label; }

class ChangeDirTest : public CommandsTest, public ::testing::WithParamInterface<ChangeDirCase> {};

TEST_P(ChangeDirTest, Runs) {
  const ChangeDirCase& c = GetParam();
  // The two flags claim the same path, so a case may set only one of them.
  if (c.tempExists) tree->Dir("c/TEMP");
  if (c.tempIsFile) tree->File("c/TEMP", "a file");
  Start(c.keys);
  Load("C:\\*.*");
  fm.lastSort = SortKey::Date;
  const Outcome out = ChangeOrMakeDir(S(), fm);
  EXPECT_EQ(out.next, c.next) << c.label;
  EXPECT_EQ(fm.currentPath, c.pathAfter) << c.label;
  std::vector<std::string> rows = SnappedStatusRows();
  if (*c.message) {
    ASSERT_EQ(rows.size(), 1u) << c.label;
    // The expected text ends in a blank that the snapped row does not have, hence the trimming.
    EXPECT_EQ(rows[0], TrimTrailingBlanks(c.message)) << c.label;
  } else {
    EXPECT_TRUE(rows.empty()) << c.label;
  }
  // Cases with an empty `listed` stop here: their reload, sort and redraw values are not checked.
  if (*c.listed) {
    EXPECT_TRUE(out.reload) << c.label;
    EXPECT_EQ(out.sort, SortKey::Date) << c.label;
    EXPECT_EQ(out.redraw, Redraw::Full) << c.label;
    Load(fm.currentPath);
    // The typed case survives the command but not the load: "temp{Enter}" leaves "temp\\*.*" above
    // and "C:\\TEMP\\*.*" here.
    EXPECT_EQ(fm.currentPath, c.listed) << c.label;
  }
}

INSTANTIATE_TEST_SUITE_P(
    F2, ChangeDirTest,
    ::testing::Values(
        ChangeDirCase{"makes TEMP", "TEMP{Enter}", false, false, Next::Continue, "TEMP\\*.*", "C:\\TEMP\\*.*",
                      ""},
        ChangeDirCase{"enters an empty TEMP", "temp{Enter}", true, false, Next::Continue, "temp\\*.*",
                      "C:\\TEMP\\*.*", ""},
        ChangeDirCase{"absolute answer", "C:\\TEMP\\*.*{Enter}", true, false, Next::Continue, "C:\\TEMP\\*.*",
                      "C:\\TEMP\\*.*", ""},
        ChangeDirCase{"ENTER keeps the listed path", "{Enter}", false, false, Next::Continue, "C:\\*.*",
                      "C:\\*.*", ""},
        ChangeDirCase{"ESC after typing", "TE{Esc}", false, false, Next::Rebuild, "C:\\*.*", "", ""},
        ChangeDirCase{"emptied answer", "T{Bksp}{Enter}", false, false, Next::Continue, "C:\\*.*", "", ""},
        ChangeDirCase{"a file of that name", "TEMP{Enter}{Snap}x", false, true, Next::Continue, "TEMP\\*.*",
                      "", " CAN'T MAKE TEMP - PRESS ANY KEY TO CONTINUE "}),
    [](const auto& info) {
      std::string n = info.param.label;
      // Test names may hold only letters, digits and underscores: "ESC after typing" becomes
      // "ESC_after_typing".
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(DirCommandsTest, MakeOnReadOnlyDriveBeepsAndReloads) {
  tree->Dir("d/OLD");
  // The keys are used in order: "k" goes to the warning during Load, the rest answers the command.
  Start(
      "k"
      "NEW{Enter}");
  Load("D:\\*.*");  // the write test warns once ("k")
  ASSERT_FALSE(S().diskWritable);
  // Taken after Load, so that only the command's own beep is counted.
  const int tones = Tones();
  EXPECT_EQ(ChangeOrMakeDir(S(), fm).next, Next::Reload);
  EXPECT_EQ(Tones(), tones + 1);
  // The answer has already reached currentPath when the command refuses, although no directory was
  // made.
  EXPECT_EQ(fm.currentPath, "NEW\\*.*");
  EXPECT_FALSE(tree->Exists("d/NEW"));
}

// ALT-F4 on C:\WORK\OLD in various states; the listed directory is C:\WORK.
struct RemoveCase {
  const char* label;
  // Runs before Start and Load, so OLD is already there when C:\WORK is listed.
  void (*setup)(TempTree&);
  const char* keys;
  bool removed;
  const char* message;  // snapped status row, "" when none
};

void EmptyWithLog(TempTree& t) { t.File("c/WORK/OLD/OLD.l@g", "colours\r\n"); }
void EmptyWithoutLog(TempTree& t) { t.Dir("c/WORK/OLD"); }
// The question counts everything: the log and keep.txt are the 2 files, OLD itself the 1
// directory.
void HoldsAFile(TempTree& t) {
  t.File("c/WORK/OLD/OLD.l@g", "colours\r\n");
  t.File("c/WORK/OLD/keep.txt", "keep");
}
void HoldsADotfile(TempTree& t) {
  t.File("c/WORK/OLD/OLD.l@g", "colours\r\n");
  t.File("c/WORK/OLD/.hidden", "keep");
}
// The subdirectory is named like a log, so a match on the name alone would wrongly take OLD for
// empty. OLD and SUB.l@g make the 2 directories of the question.
void HoldsADirectory(TempTree& t) {
  t.File("c/WORK/OLD/OLD.l@g", "colours\r\n");
  t.Dir("c/WORK/OLD/SUB.l@g");
}
// Mode 0444 does not stop an unlink, which depends on the directory's permissions, so the refusal
// must come from the program's own check.
void ReadOnlyLog(TempTree& t) {
  t.File("c/WORK/OLD/A.l@g", "colours\r\n");
  t.File("c/WORK/OLD/OLD.l@g", "colours\r\n");
  chmod(t.Path("c/WORK/OLD/OLD.l@g").c_str(), 0444);
}

void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.label; }

class RemoveDirTest : public CommandsTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveDirTest, Runs) {
  const RemoveCase& c = GetParam();
  c.setup(*tree);
  Start(c.keys);
  Load("C:\\WORK\\*.*");
  fm.lastSort = SortKey::Name;
  const std::string logBefore = tree->Read("c/WORK/OLD/OLD.l@g");
  const Outcome out = RemoveDirectory(S(), fm);
  // Refused and declined removals end the same way as successful ones; only the disk and the
  // status row tell them apart.
  EXPECT_EQ(out.next, Next::Continue) << c.label;
  EXPECT_EQ(tree->Exists("c/WORK/OLD"), !c.removed) << c.label;
  if (!c.removed) {
    // Comparing the contents shows that a refused removal neither deleted nor rewrote the log.
    EXPECT_EQ(tree->Read("c/WORK/OLD/OLD.l@g"), logBefore) << c.label;
  }
  std::vector<std::string> rows = SnappedStatusRows();
  if (*c.message) {
    ASSERT_EQ(rows.size(), 1u) << c.label;
    EXPECT_EQ(rows[0], TrimTrailingBlanks(c.message)) << c.label;
  } else {
    EXPECT_TRUE(rows.empty()) << c.label;
  }
  EXPECT_EQ(fm.currentPath, "C:\\WORK\\*.*") << c.label;
  EXPECT_TRUE(out.reload) << c.label;
  EXPECT_EQ(out.sort, SortKey::Name) << c.label;
  EXPECT_EQ(fm.markedSize, 0) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    AltF4, RemoveDirTest,
    ::testing::Values(RemoveCase{"empty with its log", EmptyWithLog, "OLD{Enter}", true, ""},
                      RemoveCase{"empty without a log", EmptyWithoutLog, "old\\{Enter}", true, ""},
                      RemoveCase{"absolute answer", EmptyWithLog, "C:\\WORK\\OLD\\*.*{Enter}", true, ""},
                      // A directory that holds more is counted and asked about; only Y
                      // removes it.
                      RemoveCase{"holds a file", HoldsAFile, "OLD{Enter}{Snap}x", false,
                                 " DELETE C:\\WORK\\OLD WITH 2 FILES IN 1 DIRECTORIES? [Y/*N] "},
                      RemoveCase{"holds a hidden file", HoldsADotfile, "OLD{Enter}{Snap}{Esc}", false,
                                 " DELETE C:\\WORK\\OLD WITH 2 FILES IN 1 DIRECTORIES? [Y/*N] "},
                      RemoveCase{"holds a directory", HoldsADirectory, "OLD{Enter}{Snap}n", false,
                                 " DELETE C:\\WORK\\OLD WITH 1 FILES IN 2 DIRECTORIES? [Y/*N] "},
                      RemoveCase{"holds a directory, yes", HoldsADirectory, "OLD{Enter}{Snap}Y", true,
                                 " DELETE C:\\WORK\\OLD WITH 1 FILES IN 2 DIRECTORIES? [Y/*N] "},
                      RemoveCase{"a read-only log", ReadOnlyLog, "OLD{Enter}{Snap}x", false,
                                 " CAN'T DELETE OLD - PRESS ANY KEY TO CONTINUE "},
                      RemoveCase{"the listed directory", EmptyWithLog, "{Enter}{Snap}x", false,
                                 " CAN'T DELETE C:\\WORK - PRESS ANY KEY TO CONTINUE "},
                      RemoveCase{"does not exist", EmptyWithLog, "gone{Enter}{Snap}x", false,
                                 " CAN'T DELETE GONE - PRESS ANY KEY TO CONTINUE "}),
    [](const auto& info) {
      // "holds a directory, yes" becomes "holds_a_directory__yes" and so stays apart from
      // "holds_a_directory".
      std::string n = info.param.label;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The table test reads only OLD.l@g. This one looks at the writable A.l@g, which must not be
// deleted before the read-only log is noticed.
TEST_F(DirCommandsTest, RemoveKeepsTheOtherLogWhenOneIsReadOnly) {
  ReadOnlyLog(*tree);
  Start("OLD{Enter}x");
  Load("C:\\WORK\\*.*");
  RemoveDirectory(S(), fm);
  EXPECT_TRUE(tree->Exists("c/WORK/OLD/A.l@g"));
}

TEST_F(DirCommandsTest, RemoveEscapeAndRefusal) {
  EmptyWithLog(*tree);
  Start("OL{Esc}");
  Load("C:\\WORK\\*.*");
  EXPECT_EQ(RemoveDirectory(S(), fm).next, Next::Rebuild);
  // The typed "OL" is dropped and the listed path stands again.
  EXPECT_EQ(fm.currentPath, "C:\\WORK\\*.*");
  EXPECT_TRUE(tree->Exists("c/WORK/OLD"));

  // On a drive that cannot be written the command only beeps and reloads.
  S().diskWritable = false;
  const int tones = Tones();
  // The first call used up the script, so this refusal comes without an answer, unlike
  // ChangeOrMakeDir, which takes the name first.
  EXPECT_EQ(RemoveDirectory(S(), fm).next, Next::Reload);
  EXPECT_EQ(Tones(), tones + 1);
  EXPECT_TRUE(tree->Exists("c/WORK/OLD"));
}

}  // namespace
}  // namespace tolv::test
