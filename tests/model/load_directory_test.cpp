// LoadDirectory, CheckDrive and StripWildcard on temporary drive trees.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/directory_log.h"
#include "model/load_directory.h"
#include "model_fixture.h"
#include "program/entry_list.h"

namespace tolv::test {
namespace {

// The name fills 12 columns and the size is right-aligned in the next nine, so it ends at column
// 21; a space, the date, a space and the time bring the line to 37 characters. The values restate
// the stamp the fixture gives README.TXT: 14:05 becomes 02:05p and the year shows as two digits.
const std::string kReadmeLine = "readme.txt       1234 03-15-96 02:05p";
// Pins two edge cases of the facts: an empty file shows the size 0, and hour 0 reads 12:00a.
const std::string kNotesLine = "notes               0 01-01-00 12:00a";

// Drives A, B, C and D; C holds the tree the tests list.
class LoadTest : public ::testing::Test {
 protected:
  // The file stamps are fixed because the tests compare whole lines, date and time included.
  LoadTest() {
    TimedFile(tree, "c/README.TXT", 1234, 1996, 3, 15, 14, 5);
    TimedFile(tree, "c/NOTES", 0, 2000, 1, 1, 0, 0);
    // The names under GAMES are made out of alphabetical order, as the listing has to sort them.
    // The DOS directory inside DOS gives the spec "DOS\*.*" a real directory it could enter from
    // C:\DOS, which the relative-path test relies on.
    for (const char* d :
         {"c/GAMES/ZORK", "c/GAMES/CHESS", "c/GAMES/ADVENT", "c/DOS/UTIL", "c/DOS/DOS", "a", "b", "d"})
      tree.Dir(d);
    TimedFile(tree, "c/DOS/FORMAT.COM", 100, 1991, 11, 11, 23, 59);
  }
  // The flag protects C alone; A, B and D stay writable whatever is passed.
  std::vector<platform::DriveMapping> Drives(bool cReadOnly = false) const {
    return {Drive('A', tree.Path("a")), Drive('B', tree.Path("b")), Drive('C', tree.Path("c"), cReadOnly),
            Drive('D', tree.Path("d"))};
  }
  // As a fixture member the tree outlives the TestEnv objects local to the tests, whose drives
  // point into it.
  TempTree tree;
};

TEST_F(LoadTest, RootListingHasDrivesSubdirectoriesAndLowerCaseFileLines) {
  TestEnv env("", Drives());
  Loaded r = Load(env, "");
  const EntryList& list = env.S().entryList;

  EXPECT_EQ(r.spec, "C:\\*.*");
  EXPECT_EQ(list[0], "C:\\*.*");
  ASSERT_EQ(r.dirCount, 5);  // no "..": three other drives and two subdirectories
  EXPECT_EQ(NamesOf(list, 1, 5), (std::vector<std::string>{"[-A-]", "[-B-]", "[-D-]", "DOS", "GAMES"}));
  ASSERT_EQ(r.fileCount, 3);  // README.TXT, NOTES and the log made by this load
  // The three extra entries are the spec at index 0 and two empty ones at the end, here 5 + 3 + 3
  // = 11.
  ASSERT_EQ(list.size(), static_cast<std::size_t>(r.dirCount + r.fileCount + 3));
  EXPECT_EQ(list[list.size() - 2], "");
  EXPECT_EQ(list[list.size() - 1], "");

  // Files follow the directory entries, so they stand at indices 6 to 8 here. They are looked up
  // by name, which leaves their order open.
  EXPECT_EQ(EntryNamed(list, "readme.txt", 6, 8), WithDefault(kReadmeLine));
  EXPECT_EQ(EntryNamed(list, "notes", 6, 8), WithDefault(kNotesLine));
  std::string log = EntryNamed(list, "c.l@g", 6, 8);
  ASSERT_FALSE(log.empty());
  // Columns 12 to 20 hold the size. It counts the colour line alone because the log is listed
  // before its entry lines are written, although the same load goes on to write them.
  EXPECT_EQ(log.substr(12, 9), "      104");  // the colour line and two line-end bytes
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(list[static_cast<std::size_t>(i)], WithDefault(DirLine(NamesOf(list, i, i)[0])));

  EXPECT_EQ(env.S().logName, "C.l@g");
  EXPECT_EQ(env.S().lastDirTail, "");
  EXPECT_EQ(env.S().errorCode, 0);
  EXPECT_TRUE(env.Backend().Tones().empty());
}

// The lower-case spec comes back in upper case. The seven directory entries are the parent, three
// other drives and three subdirectories; the drives keep their place ahead of the sorted names.
TEST_F(LoadTest, SubdirectoryListingStartsWithTheParentAndSortsSubdirectories) {
  TestEnv env("", Drives());
  Loaded r = Load(env, "C:\\games\\*.*");
  const EntryList& list = env.S().entryList;
  EXPECT_EQ(r.spec, "C:\\GAMES\\*.*");
  ASSERT_EQ(r.dirCount, 7);
  EXPECT_EQ(NamesOf(list, 1, 7),
            (std::vector<std::string>{"..", "[-A-]", "[-B-]", "[-D-]", "ADVENT", "CHESS", "ZORK"}));
  EXPECT_EQ(r.fileCount, 1);  // the log
  EXPECT_EQ(env.S().logName, "GAMES.l@g");
  EXPECT_EQ(env.S().lastDirTail, "GAMES");
  EXPECT_TRUE(tree.Exists("c/GAMES/GAMES.l@g"));
  // Loading also moves the current directory, which is what later relative specs are resolved
  // against.
  EXPECT_EQ(env.dos.CurrentDir(""), "\\GAMES");
}

TEST_F(LoadTest, AMaskFiltersFileLinesOnly) {
  TestEnv env("", Drives());
  Loaded r = Load(env, "*.TXT");
  const EntryList& list = env.S().entryList;
  EXPECT_EQ(r.spec, "C:\\*.TXT");
  EXPECT_EQ(r.dirCount, 5);
  ASSERT_EQ(r.fileCount, 1);
  EXPECT_EQ(list[6], kReadmeLine);  // no log in this directory: no description
  // Only a full listing creates a log, and a missing one is no error.
  EXPECT_FALSE(tree.Exists("c/C.l@g"));
  EXPECT_EQ(env.S().errorCode, 0);
}

TEST_F(LoadTest, ParentAndRelativeDirectories) {
  TestEnv env("", Drives());
  struct Step {
    const char* spec;
    const char* listed;
  };
  // The order matters: one environment serves all the steps, so a relative spec starts from where
  // the step before it ended. For instance "UTIL\*.*" works because the first step left C:\DOS
  // current, and the next "..\*.*" climbs back from UTIL.
  const Step steps[] = {
      {"C:\\DOS\\*.*", "C:\\DOS\\*.*"},
      {"UTIL\\*.*", "C:\\DOS\\UTIL\\*.*"},  // relative to the current directory
      {"..\\*.*", "C:\\DOS\\*.*"},          // the parent
      {"DOS\\*.*", "C:\\DOS\\*.*"},         // equal to the directory listed last: not entered
      {"C:..\\*.*", "C:\\*.*"},
      {"..\\*.*", "C:\\*.*"},  // in the root: the root again
      {"C:", "C:\\*.*"},
      {"Q:\\*.*", "C:\\*.*"},  // a drive past the last: the current drive
      {"q:\\dos\\*.*", "C:\\DOS\\*.*"},
      {"\\games\\chess\\*.bas  ", "C:\\GAMES\\CHESS\\*.bas"},  // the mask keeps its case
  };
  for (const Step& s : steps) {
    Loaded r = Load(env, s.spec);
    EXPECT_EQ(r.spec, s.listed) << s.spec;
    EXPECT_EQ(env.S().entryList[0], s.listed);
  }
  EXPECT_TRUE(env.Backend().Tones().empty());  // none of these gives a message
  EXPECT_EQ(env.S().errorCode, 0);
}

TEST_F(LoadTest, AMissingDirectoryIsReportedAndTheCurrentOneListed) {
  // {Snap} stores the screen while the message is up, and the x after it answers the prompt.
  // Without the snapshot the text would be gone by the time it is checked, since row 25 gets its
  // banner back.
  TestEnv env("{Snap}x", Drives());
  Load(env, "C:\\GAMES\\*.*");
  Loaded r = Load(env, "\\NOPE\\*.*");
  EXPECT_NE(env.screens.str().find(" \\NOPE DOES NOT EXIST - PRESS ANY KEY TO CONTINUE "), std::string::npos);
  // The whole tone list is compared, so a second beep would fail as well.
  EXPECT_EQ(env.Backend().Tones(), (std::vector<std::pair<int, int>>{{500, 3}}));
  EXPECT_EQ(r.spec, "C:\\GAMES\\*.*");
  EXPECT_EQ(NamesOf(env.S().entryList, 1, 1)[0], "..");
  EXPECT_EQ(env.Row(25).substr(0, 79), env.S().bannerText);
}

TEST_F(LoadTest, ADirectoryWithNothingInItCountsOnlyParentAndDrives) {
  tree.Dir("c/EMPTY");
  TestEnv env("", Drives(true));  // read-only: no log either
  // With the flag already false the load does not probe the drive, so no warning waits for a key
  // that the empty script could not supply.
  env.S().diskWritable = false;   // as after the warning
  Loaded r = Load(env, "C:\\EMPTY\\*.*");
  EXPECT_EQ(r.dirCount, 4);
  EXPECT_EQ(r.fileCount, 0);
  // Four directory entries, no files and the three fixed entries.
  EXPECT_EQ(env.S().entryList.size(), 7u);
}

TEST_F(LoadTest, WriteProtectedDriveWarnsOnceAndLeavesTheLogAlone) {
  // The old log has its own colours and a description for readme.txt, so reading it would show in
  // the list or in listColour, and writing it would change its bytes.
  const std::string oldLog = "  1  2\r\nreadme.txt       1234 03-15-96 02:05p kept\r\n";
  tree.File("c/C.l@g", oldLog);
  TestEnv env("{Snap}x", Drives(true));
  Loaded r = Load(env, "");
  EXPECT_NE(env.screens.str().find(" WARNING: DISK WRITE PROTECTED - PRESS ANY KEY."), std::string::npos);
  EXPECT_EQ(env.Backend().Tones().size(), 1u);
  EXPECT_FALSE(env.S().diskWritable);
  // Neither read (no description, default colours) nor rewritten.
  EXPECT_EQ(EntryNamed(env.S().entryList, "readme.txt", r.dirCount + 1, r.dirCount + r.fileCount),
            kReadmeLine);
  EXPECT_EQ(env.S().colours.listColour.value, 15);
  EXPECT_EQ(tree.Read("c/C.l@g"), oldLog);
  // The drive is not probed again while it is known to be protected.
  Load(env, "C:\\GAMES\\*.*");
  EXPECT_EQ(env.Backend().Tones().size(), 1u);
  EXPECT_FALSE(tree.Exists("c/GAMES/GAMES.l@g"));
  // Walks the whole of C, subdirectories included, so a file with this name part left behind by
  // either load is found.
  for (const auto& e : fs::recursive_directory_iterator(tree.Path("c")))
    EXPECT_EQ(e.path().filename().string().find("tolv-write"), std::string::npos) << e.path();
}

TEST_F(LoadTest, ASingleDriveGivesNoDriveEntries) {
  // With lastDrive 65 the subdirectories start right after ".." (or at
  // index 1 in the root), where the drive entries would otherwise stand.
  TestEnv env("", {Drive('A', tree.Path("c"))});
  ASSERT_EQ(env.dos.LastDrive(), 'A');
  Loaded root = Load(env, "");
  EXPECT_EQ(root.spec, "A:\\*.*");
  ASSERT_EQ(root.dirCount, 2);
  EXPECT_EQ(NamesOf(env.S().entryList, 1, 2), (std::vector<std::string>{"DOS", "GAMES"}));
  EXPECT_EQ(env.S().logName, "A.l@g");
  Loaded sub = Load(env, "GAMES\\*.*");
  ASSERT_EQ(sub.dirCount, 4);
  EXPECT_EQ(NamesOf(env.S().entryList, 1, 4), (std::vector<std::string>{"..", "ADVENT", "CHESS", "ZORK"}));
  // Comparing the whole line at the last directory index shows that the entries are complete as
  // well as correctly placed.
  EXPECT_EQ(env.S().entryList[4], WithDefault(DirLine("ZORK")));
}

// A protected drive stays usable for reading after any key, with diskWritable false; ESC makes the
// check fail. Without a disk, x tries again and raises the prompt a second time, hence two tones,
// and diskWritable is left true because the write test was not reached.
TEST_F(LoadTest, CheckDriveOutcomesOfTheWarningAndTheRetryPrompt) {
  const struct {
    const char* what;
    const char* keys;
    bool protectedDrive;  // else a drive without a disk
    bool usable;
    bool diskWritable;
    std::size_t tones;
  } cases[] = {
      // After the warning the loop finds the drive ready and skips the test.
      {"protected, any key", "x", true, true, false, 1},
      {"protected, ESC", "{Esc}", true, false, false, 1},
      {"no disk, retried then ESC", "x{Esc}", false, false, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEnv env(c.keys, {Drive('C', tree.Path("c"), c.protectedDrive), Drive('E', tree.Path("missing"))});
    const char* drive = c.protectedDrive ? "C:" : "E:";
    EXPECT_EQ(CheckDrive(env.S(), drive, WriteCheck::Run), c.usable);
    EXPECT_EQ(env.S().diskWritable, c.diskWritable);
    EXPECT_EQ(env.Backend().Tones().size(), c.tones);
    EXPECT_EQ(env.Row(25).substr(0, 79), env.S().bannerText);
    // The script has no keys left by now, so a new prompt could not be answered. The check
    // succeeds even where ESC refused the drive before, because diskWritable is still false and
    // the test is passed over.
    if (c.protectedDrive) {
      // A drive found protected is not probed again.
      EXPECT_TRUE(CheckDrive(env.S(), drive, WriteCheck::Run));
      EXPECT_EQ(env.Backend().Tones().size(), c.tones);
    }
  }
}

TEST_F(LoadTest, CheckDriveRetriesUntilReadyOrEscape) {
  // The single {Esc} is meant for drive E; the check of C has to finish without reading a key.
  TestEnv env("{Esc}", {Drive('C', tree.Path("c")), Drive('E', tree.Path("missing"))});
  EXPECT_TRUE(CheckDrive(env.S(), "C:\\DOS", WriteCheck::Run));
  EXPECT_TRUE(env.S().diskWritable);
  EXPECT_TRUE(env.Backend().Tones().empty());
  // Skip leaves out the write test but not the readiness test, so the prompt still appears.
  EXPECT_FALSE(CheckDrive(env.S(), "E:", WriteCheck::Skip));
  EXPECT_EQ(env.Backend().Tones().size(), 1u);
  EXPECT_EQ(env.Row(25).substr(0, 79), env.S().bannerText);
}

TEST_F(LoadTest, ADriveWithoutADiskListsOnlyTheDriveEntries) {
  TestEnv env("{Snap}{Esc}{Esc}x",
              {Drive('A', tree.Path("a")), Drive('B', tree.Path("no-disk")), Drive('C', tree.Path("c"))});
  Loaded r = Load(env, "B:\\*.*");
  EXPECT_NE(env.screens.str().find(" DISK NOT READY - PRESS [ESC] TO QUIT, ANY OTHER KEY TO TRY AGAIN."),
            std::string::npos);
  EXPECT_EQ(r.spec, "B:\\*.*");
  // A and C are counted; the current drive B has no entry of its own, and a root has no "..".
  EXPECT_EQ(r.dirCount, 2);
  EXPECT_EQ(r.fileCount, 0);
  EXPECT_EQ(NamesOf(env.S().entryList, 1, 2), (std::vector<std::string>{"[-A-]", "[-C-]"}));
  EXPECT_EQ(env.S().errorCode, 0);
}

TEST_F(LoadTest, ADriveThatVanishesWhileListedGivesTheNotReadyPrompt) {
  TestEnv env("{Snap}{Esc}{Esc}xx", Drives());
  Loaded first = Load(env, "C:\\GAMES\\*.*");
  ASSERT_EQ(first.dirCount, 7);
  // Removing the directory behind C after a good load leaves a valid spec and current directory on
  // a drive that no longer answers.
  fs::remove_all(tree.Path("c"));
  Loaded r = Load(env, first.spec);
  EXPECT_NE(env.screens.str().find(" DISK NOT READY"), std::string::npos);
  EXPECT_EQ(r.fileCount, 0);
  // A lower bound is enough here: the spec, the directory entries counted and the two closing
  // entries must all be there.
  EXPECT_GE(static_cast<int>(env.S().entryList.size()), r.dirCount + 3);
}

TEST_F(LoadTest, ACurrentDriveBeyondTheLastDriveGetsRoomForEveryLetter) {
  // C is the last drive reached without a gap; F lies past the gap at E.
  tree.Dir("f/SUB");
  TestEnv env("", {Drive('A', tree.Path("a")), Drive('B', tree.Path("b")), Drive('C', tree.Path("c")),
                   Drive('F', tree.Path("f"))});
  ASSERT_EQ(env.dos.LastDrive(), 'C');
  std::string spec = "F:\\*.*";
  EntryCount dirCount = 0, fileCount = 0;
  // Called directly so that the current drive passed in is C while the spec names F.
  LoadDirectory(env.S(), 'C', spec, dirCount, fileCount);
  EXPECT_EQ(spec, "F:\\*.*");
  // The current drive's own entry is normally left out, but F lies past C, so A, B and C all stay:
  // three drives and SUB. Room for one drive fewer would be one entry short.
  ASSERT_EQ(dirCount, 4);
  EXPECT_EQ(NamesOf(env.S().entryList, 1, 4), (std::vector<std::string>{"[-A-]", "[-B-]", "[-C-]", "SUB"}));
  EXPECT_EQ(env.S().entryList.size(), static_cast<std::size_t>(dirCount + fileCount + 3));
}

TEST_F(LoadTest, CountsAreNotSixteenBit) {
  // Above 32767, the largest signed 16-bit value.
  const int files = 33000;
  tree.Dir("c/MANY");
  for (int i = 0; i < files; ++i) tree.File("c/MANY/F" + std::to_string(i) + ".DAT");
  TestEnv env("", Drives());
  Loaded r = Load(env, "C:\\MANY\\*.*");
  EXPECT_EQ(r.fileCount, files + 1);  // and the log
  // The log holds the colour line and one line for each directory and file entry; the list has
  // three fixed entries instead of one, hence the 3 below.
  EXPECT_EQ(CrLfLines(tree.Read("c/MANY/MANY.l@g")).size(),
            static_cast<std::size_t>(1 + r.dirCount + r.fileCount));
  EXPECT_EQ(env.S().entryList.size(), static_cast<std::size_t>(r.dirCount + r.fileCount + 3));
}

// What is cut is the exact ending "\*.*", so "\*.TXT" stays. A match at the very first character
// is left alone, which keeps "\*.*" from becoming empty.
TEST(StripWildcard, CutsBeforeTheWildcardFromThe2ndPosition) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\DOS\\*.*", "C:\\DOS"},          {"C:\\*.*", "C:"}, {"\\*.*", "\\*.*"},
      {"C:\\DOS\\*.TXT", "C:\\DOS\\*.TXT"}, {"", ""},
  };
  for (const auto& [in, out] : cases) {
    std::string text = in;
    StripWildcard(text);
    EXPECT_EQ(text, out) << in;
  }
}

}  // namespace
}  // namespace tolv::test

namespace tolv::test {
namespace {

TEST(LoadScaledSizes, AFileOfAGigabyteShowsKilobytesWithAnUpperCaseK) {
  TempTree tree;
  tree.File("c/BIG.DAT");
  // Ten digits do not fit the nine size columns, so the size is divided by 1024: 1,000,000,000 /
  // 1024 = 976,562.5, shown as 976562K without commas.
  std::filesystem::resize_file(tree.Path("c/BIG.DAT"), 1'000'000'000);  // sparse
  TestEnv env("", {Drive('C', tree.Path("c"))});
  Loaded r = Load(env, "");
  const std::string line = EntryNamed(env.S().entryList, "big.dat", r.dirCount + 1, r.dirCount + r.fileCount);
  ASSERT_FALSE(line.empty());
  // 21 characters cover the name and size columns and leave out the date, which is the time of the
  // test run.
  EXPECT_EQ(line.substr(0, 21), "big.dat       976562K");
}

}  // namespace
}  // namespace tolv::test
