// The directory log: its name, the colour line, and its creation, merge,
// rewrite and colour saving on temporary trees.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/directory_log.h"
#include "model/log_rename.h"
#include "model_fixture.h"
#include "program/colour_scheme.h"
#include "program/entry_list.h"

namespace tolv::test {
namespace {

// Checks the log that keeps a directory's colours and file descriptions: a first line of eight
// colour values, then one line per listed entry. Loading a directory merges the log's colours and
// descriptions into the program state, and a full "*.*" listing also writes the log back, while a
// narrower mask only reads it. SaveColours and RenameInLog change single lines of an existing log
// and keep the others. The fixture's tests prepare files in the tree, build an environment, load
// the directory, and then compare the state in memory with the bytes on disk.
const std::string kDefaultColourLine =
    " 15            63            116           15            11            14            15            31 ";

TEST(LogFileName, NamesTheLogAfterTheDirectoryOrTheDrive) {
  // The second text supplies the drive letter when the directory is a bare root: "\" with "A:\*.*"
  // gives A.l@g.
  const struct {
    const char* directory;
    const char* driveSource;
    const char* name;
  } cases[] = {
      {"\\GAMES\\CHESS", "C:\\GAMES\\CHESS\\*.*", "CHESS.l@g"},
      {"C:\\GAMES", "C:\\GAMES\\*.*", "GAMES.l@g"},
      {"C:", "C:*.*", "C.l@g"},
      {"\\", "A:\\*.*", "A.l@g"},
      {"C:\\", "C:\\*.*", "C.l@g"},
      {"\\A.B\\C", "C:\\A.B\\C\\*.*", "A.l@g"},  // the first "." cuts the whole text
      {"C:\\OLD.DOC", "C:\\OLD.DOC\\*.*", "OLD.l@g"},
  };
  for (const auto& c : cases) {
    // LogFileName replaces the directory text with the file name in place, so it works on a copy.
    std::string text = c.directory;
    LogFileName(text, c.driveSource);
    EXPECT_EQ(text, c.name) << c.directory;
  }
}

TEST(ColourLine, EightValuesInFourteenCharacterZones) {
  ColourScheme colours;
  EXPECT_EQ(ColourLine(colours), kDefaultColourLine);
  // Seven full zones take 98 characters, and the last value adds " 31 " without padding: 98 + 4 =
  // 102.
  EXPECT_EQ(kDefaultColourLine.size(), 102u);
  // Zone k starts at column 14 * k with the place of the sign, so the first digit stands one
  // column later.
  for (std::size_t k = 0; k < 8; ++k) EXPECT_NE(kDefaultColourLine[14 * k + 1], ' ') << k;

  colours.listColour.value = 7;
  colours.boxColour.value = -1;
  colours.barColour.value = 255;
  std::string line = ColourLine(colours);
  EXPECT_EQ(line.substr(0, 3), " 7 ");
  EXPECT_EQ(line.substr(14, 5), " 255 ");
  // The minus takes the place of the leading blank, so -1 fills three characters from column 98,
  // the last zone.
  EXPECT_EQ(line.substr(98), "-1 ");

  ColourScheme back;
  ReadColourLine(line, back);
  colours.boxColour.value = 31;  // -1 is no colour: read back, it keeps the current one
  EXPECT_EQ(back.Values(), colours.Values());
}

TEST(ColourLine, DamagedLinesKeepTheColoursTheyCannotSupply) {
  const int d[8] = {15, 63, 116, 15, 11, 14, 15, 31};  // the defaults, kept where a value is missing
  // Blanks, commas and control characters separate values, and the empty field in "1,2,,3" uses up
  // no place. A number out of range does use up its place: in "300 -1 20 +4" the first two colours
  // stay and 20 goes to the third. Text that is no whole number ends the reading, so "1.5 2"
  // supplies nothing, and values after the eighth are ignored.
  const struct {
    std::string line;
    std::array<int, 8> values;
  } cases[] = {
      {"", {d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]}},
      {" 1  2  3", {1, 2, 3, d[3], d[4], d[5], d[6], d[7]}},
      {"1,2,,3  ,4", {1, 2, 3, 4, d[4], d[5], d[6], d[7]}},
      {"1 2 3 4 5 6 7 8 9 10", {1, 2, 3, 4, 5, 6, 7, 8}},
      {"300 -1 20 +4", {d[0], d[1], 20, 4, d[4], d[5], d[6], d[7]}},  // out of range: kept
      {"99999999999999999999 5", {d[0], 5, d[2], d[3], d[4], d[5], d[6], d[7]}},
      {"1 2 x 4", {1, 2, d[2], d[3], d[4], d[5], d[6], d[7]}},  // the values end at "x"
      {"readme.txt       1234 03-15-96", {d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]}},
      {std::string("\x1a\t 7\x00 8", 7), {7, 8, d[2], d[3], d[4], d[5], d[6], d[7]}},
      {"1.5 2", {d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]}},
  };
  for (const auto& c : cases) {
    ColourScheme colours;
    ReadColourLine(c.line, colours);
    std::array<int, 8> got{};
    for (std::size_t k = 0; k < 8; ++k) got[k] = colours.Values()[k].value;
    EXPECT_EQ(got, c.values) << '"' << c.line << '"';
  }
}

// A drive C with a directory WORK holding three files.
class LogTest : public ::testing::Test {
 protected:
  // Sizes and times are fixed because a log line is matched by them as well as by name; they must
  // agree with kReadme, kNotes and kBat below.
  LogTest() {
    TimedFile(tree, "c/WORK/README.TXT", 1234, 1996, 3, 15, 14, 5);
    TimedFile(tree, "c/WORK/NOTES", 0, 2000, 1, 1, 0, 0);
    TimedFile(tree, "c/WORK/A.BAT", 20, 1999, 12, 31, 23, 59);
    tree.Dir("c/WORK/SUB");
  }
  // Each environment starts with default colours and an empty list on the same tree, so only what
  // is on disk carries over. A reference from an earlier call dangles once this runs again.
  TestEnv& Env(std::string keys = "", bool readOnly = false) {
    env_.reset();  // the old one first, so that it gives back the working directory
    env_ = std::make_unique<TestEnv>(
        keys, std::vector<platform::DriveMapping>{Drive('C', tree.Path("c"), readOnly)});
    return *env_;
  }
  std::string Log() const { return tree.Read("c/WORK/WORK.l@g"); }
  std::string Description(const std::string& name) const {
    const EntryList& list = env_->S().entryList;
    // The search starts at 1 because the entries are numbered from 1.
    std::string entry = EntryNamed(list, name, 1, static_cast<int>(list.size()) - 1);
    return entry.size() < 38 ? "<none>" : entry.substr(38);
  }
  // Declared before env_, so it is destroyed after it: the environment gives back the working
  // directory before the tree is deleted.
  TempTree tree;
  std::unique_ptr<TestEnv> env_;
};

// These are the first 37 characters of an entry, as the listing forms them: file names in lower
// case in a field of 12, and a 12-hour clock, so 14:05 becomes 02:05p and midnight 12:00a.
const std::string kReadme = "readme.txt       1234 03-15-96 02:05p";
const std::string kNotes = "notes               0 01-01-00 12:00a";
const std::string kBat = "a.bat              20 12-31-99 11:59p";

TEST_F(LogTest, FirstFullListingCreatesTheLogWithDefaultDescriptions) {
  TestEnv& env = Env();
  Loaded r = Load(env, "C:\\WORK\\*.*");
  // "..", the drives A and B before the last drive C, and SUB.
  ASSERT_EQ(r.dirCount, 4);
  // The three files and the log itself, which exists by the time the files are listed.
  ASSERT_EQ(r.fileCount, 4);
  std::vector<std::string> lines = CrLfLines(Log());
  // The colour line and eight entries.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], kDefaultColourLine);
  for (int i = 1; i <= 8; ++i) {
    const std::string entry = env.S().entryList[static_cast<std::size_t>(i)].Text();
    // 37 characters of entry, a blank, and the 38 of the default description.
    EXPECT_EQ(entry.size(), 76u);
    EXPECT_EQ(entry.substr(37), " " + noDescription);
    EXPECT_EQ(lines[static_cast<std::size_t>(i)], entry);
  }
  // The last line is ended too, which the split into lines would not show.
  EXPECT_EQ(Log().substr(Log().size() - 2), "\r\n");
}

TEST_F(LogTest, MergeTakesDescriptionsAndColoursAndRewritesTheLog) {
  const std::string longDescription(60, 'L');
  // A line belongs to an entry only if its first 37 characters are the same, case included. The
  // log therefore mixes lines that match, lines that match nothing, lines with no description and
  // two lines for the same file.
  tree.File("c/WORK/WORK.l@g",
            " 23           63            116           15            11            14            15          "
            "  31 \r\n" +
                kReadme + " Letter to \"Bob\", draft 2, 'final'\r\n" + kNotes + " old note\r\n" +
                "README.TXT       1234 03-15-96 02:05p upper case does not match\r\n" +
                "gone.txt           10 01-01-96 10:00a vanished\r\n" + DirLine("SUB") +
                "\r\n" +                                                            // exactly 37: the default
                "..          short\r\n" +                                           // no description part
                kBat + " " + longDescription + "\r\n" + kNotes + " new note\r\n");  // a later line wins
  TestEnv& env = Env();
  Loaded r = Load(env, "C:\\WORK\\*.*");
  EXPECT_EQ(Description("readme.txt"), "Letter to \"Bob\", draft 2, 'final'");
  EXPECT_EQ(Description("notes"), "new note");
  EXPECT_EQ(Description("SUB"), noDescription);
  EXPECT_EQ(Description(".."), noDescription);
  EXPECT_EQ(Description("a.bat"), longDescription);
  EXPECT_EQ(Description("work.l@g"), noDescription);
  EXPECT_EQ(env.S().colours.listColour.value, 23);
  // The list colour 23 also sets the screen: 23 = 1 * 16 + 7, so background 1 and foreground 7.
  EXPECT_EQ(env.S().screenFg, 7);
  EXPECT_EQ(env.S().screenBg, 1);

  std::vector<std::string> lines = CrLfLines(Log());
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(1 + r.dirCount + r.fileCount));
  EXPECT_EQ(lines[0], ColourLine(env.S().colours));
  std::string all = Log();
  // The rewritten log is made from the listed entries, so lines that matched none of them are gone
  // for good.
  EXPECT_EQ(all.find("gone.txt"), std::string::npos);
  EXPECT_EQ(all.find("README.TXT"), std::string::npos);
  EXPECT_NE(all.find(kReadme + " Letter to \"Bob\", draft 2, 'final'\r\n"), std::string::npos);
  // In memory the description keeps all 60 characters; on disk 37 + 1 leaves room for 40 within
  // the 78.
  EXPECT_NE(all.find(kBat + " " + longDescription.substr(0, 40) + "\r\n"), std::string::npos);  // cut at 78

  // Loaded again, the descriptions come back from the rewritten log.
  Load(env, "C:\\WORK\\*.*");
  EXPECT_EQ(Description("readme.txt"), "Letter to \"Bob\", draft 2, 'final'");
  EXPECT_EQ(Description("notes"), "new note");
  // The cut is final: this load can only bring back the 40 characters that were written.
  EXPECT_EQ(Description("a.bat"), longDescription.substr(0, 40));
  EXPECT_EQ(Log().find("gone.txt"), std::string::npos);
}

TEST_F(LogTest, AListingWithAnotherMaskMergesButDoesNotRewrite) {
  const std::string log = " 15 63 116 15 11 14 15 31\r\n" + kReadme + " mine\r\n" + kNotes +
                          " not listed\r\n" + "gone.txt           10 01-01-96 10:00a vanished\r\n";
  tree.File("c/WORK/WORK.l@g", log);
  TestEnv& env = Env();
  // The mask leaves out notes, so a log rewritten from this list would lose that file's
  // description. That is why only a full listing may write.
  Load(env, "C:\\WORK\\*.TXT");
  EXPECT_EQ(Description("readme.txt"), "mine");
  EXPECT_EQ(Log(), log);
}

// A log that already says what the listing would write is left as it is
// (the same file, not a copy renamed over it); one that differs is
// rewritten.
TEST_F(LogTest, AnUnchangedLogIsNotRewritten) {
  // A rewrite puts a new file under the old name, so the inode number changes even if the text is
  // the same. Comparing contents could not reveal a needless rewrite.
  auto inode = [&] {
    struct stat st {};
    EXPECT_EQ(stat(tree.Path("c/WORK/WORK.l@g").c_str(), &st), 0);
    return st.st_ino;
  };
  TestEnv& env = Env();
  // The first load writes the log, which then lists itself with its new
  // size: the second load settles it.
  Load(env, "C:\\WORK\\*.*");
  Load(env, "C:\\WORK\\*.*");
  const std::string written = Log();
  const ino_t settled = inode();
  Load(env, "C:\\WORK\\*.*");
  EXPECT_EQ(inode(), settled);
  EXPECT_EQ(Log(), written);
  // A byte changed at the end (same size), and a byte more (the log's own
  // line then shows another size).
  for (const bool sameSize : {true, false}) {
    std::string changed = written;
    if (sameSize) {
      // This replaces the final LF, so the last line no longer ends in CR LF while the size stays
      // the same.
      changed.back() = 'x';
    } else {
      changed.push_back('x');
    }
    tree.File("c/WORK/WORK.l@g", changed);
    // Taken after the damaged log is written, so that only the load can account for a change.
    const ino_t before = inode();
    Load(env, "C:\\WORK\\*.*");
    EXPECT_NE(inode(), before);
    // Only here must the old text come back exactly; the longer log is listed with its larger
    // size, and so its own line differs.
    if (sameSize) {
      EXPECT_EQ(Log(), written);
    }
    EXPECT_NE(Log(), changed);
  }
}

TEST_F(LogTest, AShortLogIsReplacedByAFreshOne) {
  // Five bytes are too short to be taken as a log: the listing goes on as if there were none,
  // without an error.
  tree.File("c/WORK/WORK.l@g", "abcde");
  TestEnv& env = Env();
  Loaded r = Load(env, "C:\\WORK\\*.*");
  std::vector<std::string> lines = CrLfLines(Log());
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(1 + r.dirCount + r.fileCount));
  EXPECT_EQ(lines[0], kDefaultColourLine);
  EXPECT_EQ(Description("readme.txt"), noDescription);
  EXPECT_EQ(env.S().errorCode, 0);
}

TEST_F(LogTest, DamagedLogsNeverLoseTheOtherLinesDescriptions) {
  const std::string good = kReadme + " keep me\r\n";
  // The first line is always taken as the colour line, even when it describes a file. So notes
  // gives up its line in "no colour line", and a log of a single line yields no description. A
  // lone LF also ends a line, and the last line needs no end. The binary strings carry explicit
  // lengths because they contain NUL bytes.
  const struct {
    const char* what;
    std::string log;
    std::string readme;  // the description merged into readme.txt ("" when no line matches)
  } cases[] = {
      {"empty", "", ""},
      {"five bytes", "12 3\r", ""},
      {"binary",
       std::string("\x00\xff\x01\r\x1a\x00\x00junk\n\r\r", 14) + good + std::string("\x00\x80\xfe", 3),
       "keep me"},
      {"no colour line", kNotes + " first line\r\n" + good, "keep me"},
      {"three colours", " 1  2  3\r\n" + good, "keep me"},
      {"long lines", std::string(300, 'z') + "\r\n" + kNotes + std::string(200, 'n') + "\r\n" + good,
       "keep me"},
      {"LF line ends", "15 63\n" + kReadme + " keep me\n", "keep me"},
      {"no final line end", "15 63\r\n" + kReadme + " keep me", "keep me"},
      {"no line end at all", kReadme + " only line", ""},  // the one line is the colour line
  };
  for (const auto& c : cases) {
    for (const char* mask : {"*.TXT", "*.*"}) {
      SCOPED_TRACE(std::string(c.what) + " listed with " + mask);
      // Written anew for each mask, since the full listing rewrites it.
      tree.File("c/WORK/WORK.l@g", c.log);
      TestEnv& env = Env();
      Loaded r = Load(env, std::string("C:\\WORK\\") + mask);
      EXPECT_EQ(env.S().errorCode, 0);
      // The third character is 'T' in "*.TXT" and '*' in "*.*".
      const bool masked = mask[2] == 'T';
      const bool matched = !c.readme.empty() && c.log.size() >= 7;
      // Without a matching line, a masked listing leaves the entry with no description part, while
      // a full one fills in the default text.
      std::string expected = matched ? c.readme : masked ? "<none>" : noDescription;
      EXPECT_EQ(Description("readme.txt"), expected);
      if (masked) {
        EXPECT_EQ(Log(), c.log);  // only read
      } else {
        std::vector<std::string> lines = CrLfLines(Log());
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(1 + r.dirCount + r.fileCount));
        EXPECT_NE(Log().find(kReadme + " " + expected + "\r\n"), std::string::npos);
      }
    }
  }
}

TEST_F(LogTest, ALogThatCannotBeRewrittenStillGivesItsDescriptions) {
  const std::string log = kDefaultColourLine + "\r\n" + kReadme + " kept, read-only\r\n";
  const struct {
    const char* what;
    bool directory;  // a directory holds the log's name
  } cases[] = {{"read-only log", false}, {"directory named like the log", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // The directory of the second case cannot be made while the file of the first still has the
    // name.
    fs::remove_all(tree.Path("c/WORK/WORK.l@g"), ec);
    if (c.directory) {
      tree.Dir("c/WORK/WORK.l@g");
    } else {
      fs::permissions(tree.File("c/WORK/WORK.l@g", log),
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    TestEnv& env = Env();
    // The second load shows that the first left nothing behind that changes the outcome.
    for (int load = 0; load < 2; ++load) {
      Loaded r = Load(env, "C:\\WORK\\*.*");
      EXPECT_EQ(env.S().errorCode, 0);
      // A log that is a file counts among the files; a directory of that name does not.
      EXPECT_EQ(r.fileCount, 3 + (c.directory ? 0 : 1));
      // With no log to read or create, the entries get no description part, not even the default
      // text.
      EXPECT_EQ(Description("readme.txt"), c.directory ? "<none>" : "kept, read-only");
    }
    if (c.directory) {
      EXPECT_TRUE(fs::is_directory(tree.Path("c/WORK/WORK.l@g")));
      // No temporary file may be left inside it either.
      EXPECT_TRUE(fs::is_empty(tree.Path("c/WORK/WORK.l@g")));
    } else {
      EXPECT_EQ(Log(), log);
    }
    EXPECT_TRUE(env.Backend().Tones().empty()) << "no error was shown";
  }
  std::error_code ec;
  fs::remove_all(tree.Path("c/WORK/WORK.l@g"), ec);
}

TEST_F(LogTest, AFailedWriteTestReadsTheLogUnlessTheDriveIsWriteProtected) {
  const std::string log = " 23 63 116 15 11 14 15 31\r\n" + kReadme + " described\r\n";
  const struct {
    const char* what;
    bool protectedDrive;
  } cases[] = {{"a directory the program may not write", false}, {"a write-protected drive", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree.File("c/WORK/WORK.l@g", log);
    if (!c.protectedDrive) {
      // WORK really lies outside every drive: the write test of the listed
      // directory fails and warns, on a drive that may be written.
      // (It keeps its name there, and so the name of its log.)
      fs::create_directory(tree.Path("outside"));
      fs::rename(tree.Path("c/WORK"), tree.Path("outside/WORK"));
      fs::create_directory_symlink(tree.Path("outside/WORK"), tree.Path("c/WORK"));
    }
    // The space answers the warning of the failed write test. The protected case needs no key,
    // because diskWritable is already false and no warning comes.
    TestEnv& env = Env(c.protectedDrive ? "" : " ", c.protectedDrive);
    if (c.protectedDrive) env.S().diskWritable = false;  // as after the write test's warning
    Load(env, "C:\\WORK\\*.*");
    EXPECT_FALSE(env.S().diskWritable);
    EXPECT_EQ(env.S().errorCode, 0);
    // Both cases end with diskWritable false, yet they differ in reading: on the protected drive
    // the log is passed over, so the descriptions are missing and the list colour stays 15.
    // Otherwise the log is read and gives 23.
    EXPECT_EQ(Description("readme.txt"), c.protectedDrive ? "<none>" : "described");
    EXPECT_EQ(env.S().colours.listColour.value, c.protectedDrive ? 15 : 23);
    EXPECT_EQ(Log(), log);
    // Puts the real directory back in place of the link, so that the next case starts from the
    // usual tree.
    if (!c.protectedDrive) {
      fs::remove(tree.Path("c/WORK"));
      fs::rename(tree.Path("outside/WORK"), tree.Path("c/WORK"));
      fs::remove(tree.Path("outside"));
    }
  }
}

TEST_F(LogTest, ThreeColourValuesLeaveTheOtherFive) {
  tree.File("c/WORK/WORK.l@g", " 1  2  3\r\n");
  TestEnv& env = Env();
  Load(env, "C:\\WORK\\*.*");
  ColourScheme expected;
  // The values fill the colours in order: list, bar, status. The other five keep their defaults,
  // and the rewritten line holds all eight.
  expected.listColour.value = 1;
  expected.barColour.value = 2;
  expected.statusColour.value = 3;
  EXPECT_EQ(env.S().colours.Values(), expected.Values());
  EXPECT_EQ(CrLfLines(Log())[0], ColourLine(expected));
}

TEST_F(LogTest, SaveColoursKeepsTheRestOfTheLogByteForByte) {
  // The rest mixes an LF line end, odd bytes and an unfinished last line, all of which a rewrite
  // from the entry list would change.
  const std::string rest = kReadme + " one, \"two\"\r\n" + kNotes + "\n" + "tail without line end \x01\xfe";
  tree.File("c/WORK/WORK.l@g", kDefaultColourLine + "\r\n" + rest);
  TestEnv& env = Env();
  Load(env, "C:\\WORK\\*.TXT");         // the listed directory, log read but not rewritten
  env.S().colours.boxColour.value = 7;  // one digit fewer
  SaveColours(env.S());
  EXPECT_EQ(env.S().errorCode, 0);
  EXPECT_EQ(Log(), ColourLine(env.S().colours) + "\r\n" + rest);
  // The box colour stands last and is not padded, so one digit fewer shortens the line from 102 to
  // 101. The rest of the log has to move up by a byte, so overwriting the line in place would not
  // do.
  EXPECT_EQ(ColourLine(env.S().colours).size(), 101u);
}

TEST_F(LogTest, SaveColoursCreatesAMissingLogWithOnlyTheColourLine) {
  TestEnv& env = Env();
  // A masked listing makes no log, which leaves the missing file for SaveColours to create.
  Load(env, "C:\\WORK\\*.TXT");
  ASSERT_FALSE(tree.Exists("c/WORK/WORK.l@g"));
  env.S().colours.listColour.value = 30;
  SaveColours(env.S());
  EXPECT_EQ(Log(), ColourLine(env.S().colours) + "\r\n");

  // An empty log is treated like a missing one: it gets the colour line and nothing else.
  tree.File("c/WORK/WORK.l@g", "");
  SaveColours(env.S());
  EXPECT_EQ(Log(), ColourLine(env.S().colours) + "\r\n");
}

TEST_F(LogTest, SaveColoursOnAProtectedDriveIsTrappedAndChangesNothing) {
  const std::string log = kDefaultColourLine + "\r\n" + kReadme + " x\r\n";
  tree.File("c/WORK/WORK.l@g", log);
  TestEnv& env = Env("x", true);
  env.S().diskWritable = false;
  Load(env, "C:\\WORK\\*.*");
  env.S().colours.listColour.value = 30;
  SaveColours(env.S());
  // 70 is the number for a write-protected disk. Unlike a load, which passes quietly over such a
  // drive, saving leaves the error in the state.
  EXPECT_EQ(env.S().errorCode, 70);
  EXPECT_EQ(Log(), log);
}

TEST_F(LogTest, RenameInLogMovesTheEntrysLineToItsNewName) {
  const std::string other = kNotes + " " + noDescription;
  // A line that carries a host name is the entry's line by that name only.
  const std::string hostLine = std::string("virtio~1.h") + std::string(28, ' ') + "by host name" +
                               std::string(78 - 50, ' ') + "\tvirtio_xb.h";
  tree.File("c/WORK/WORK.l@g", kDefaultColourLine + "\r\n" + kReadme + " Read me first\r\n" + other + "\r\n" +
                                   hostLine + "\r\n");
  TestEnv& env = Env();
  Load(env, "C:\\WORK\\*.TXT");  // current, its log left as it is
  // Name fields are compared and written at their full width of 12, so short names need the
  // padding.
  auto field = [](std::string name) {
    name.resize(12, ' ');
    return name;
  };
  // An 8.3 name: the book's line with the new name field.
  ASSERT_TRUE(RenameInLog(env.S(), "WORK.l@g",
                          {field("readme.txt"), "README.TXT", field("intro.txt"), "intro.txt", false}));
  std::vector<std::string> lines = CrLfLines(Log());
  ASSERT_EQ(lines.size(), 4u);
  // Only the 12 characters of the name change; size, date, time and description are carried over.
  EXPECT_EQ(lines[1], field("intro.txt") + kReadme.substr(12) + " Read me first");
  EXPECT_EQ(lines[2], other);
  // A name that goes by an alias: padded to 78, a tab and the host name.
  ASSERT_TRUE(
      RenameInLog(env.S(), "WORK.l@g",
                  {field("intro.txt"), "intro.txt", field("beachs~1.txt"), "Beach%Sunset.txt", true}));
  lines = CrLfLines(Log());
  EXPECT_EQ(lines[1].substr(0, 12), field("beachs~1.txt"));
  // The percent sign is written as %25, which makes the 16 characters of the host name 18 after
  // the tab.
  EXPECT_EQ(lines[1].size(), 78u + 1 + 18);
  EXPECT_EQ(lines[1].substr(78), "\tBeach%25Sunset.txt");
  // By the host name field, whatever the name field says.
  ASSERT_TRUE(RenameInLog(env.S(), "WORK.l@g",
                          {field("virtio~9.h"), "virtio_xb.h", field("driver.h"), "driver.h", false}));
  lines = CrLfLines(Log());
  // The line was found although its name field says virtio~1.h and the call says virtio~9.h. The
  // new name needs no alias, so the padding, the tab and the host name are dropped. 12 + 26 keeps
  // the description at column 38.
  EXPECT_EQ(lines[3], field("driver.h") + std::string(26, ' ') + "by host name");
  EXPECT_EQ(lines[2], other);
  EXPECT_EQ(env.S().errorCode, 0);
}

}  // namespace
}  // namespace tolv::test
