// The program's own file statements: replacing files safely, line ends,
// failures returned with the right number, and the error trap that shows
// them.
#include "program/file_statements.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace tolv {
namespace {

using test::Drive;
using test::TempTree;
using test::TestEnv;

// Runs the file statements on real files in a temporary tree whose directories stand as DOS
// drives. A statement hands its failure back in a Result or Status and leaves errorCode at 0; the
// number is set, and the message shown, only when the failure goes through Trap or ErrorTrap. The
// trap then takes a key from the script given to TestEnv. Output stays apart from the old file
// until CloseFile, and CountTemporaries looks for leftovers by their name prefix.
int CountTemporaries(const std::filesystem::path& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(".tolv-write-", 0) == 0) ++n;
  return n;
}

TEST(FileStatements, OutputReplacesTheOldFileOnlyWhenClosed) {
  TempTree tree;
  tree.File("c/LOG.TXT", "old contents\r\n");
  TestEnv env("", {Drive('C', tree.Path("c"))});
  auto& s = env.S();
  {
    // The braces matter: they end the ProgramFile's life before the disk is examined, which in the
    // second block is the drop without a close.
    Result<ProgramFile> f = OpenFile(s, "C:\\LOG.TXT", FileMode::Output);
    ASSERT_TRUE(f);
    EXPECT_TRUE(WriteText(s, *f, "new line"));
    // The write has succeeded, yet a reader of the name still sees the old contents.
    EXPECT_EQ(tree.Read("c/LOG.TXT"), "old contents\r\n");
    EXPECT_TRUE(CloseFile(s, *f));
  }
  EXPECT_EQ(tree.Read("c/LOG.TXT"), "new line\r\n");
  {
    // A file dropped without closing (a failure mid-write) keeps the old one.
    Result<ProgramFile> f = OpenFile(s, "C:\\LOG.TXT", FileMode::Output);
    ASSERT_TRUE(f);
    EXPECT_TRUE(WriteText(s, *f, "half"));
  }
  EXPECT_EQ(tree.Read("c/LOG.TXT"), "new line\r\n");
  // Neither the closed file nor the dropped one may leave its temporary behind.
  EXPECT_EQ(CountTemporaries(tree.Path("c")), 0);
  EXPECT_EQ(s.errorCode, 0);
}

TEST(FileStatements, OutputKeepsPermissionsAndCreatesWithTheGivenCase) {
  TempTree tree;
  tree.File("c/keep.txt", "x");
  ::chmod(tree.Path("c/keep.txt").c_str(), 0640);
  TestEnv env("", {Drive('C', tree.Path("c"))});
  auto& s = env.S();
  Result<ProgramFile> f = OpenFile(s, "C:\\KEEP.TXT", FileMode::Output);
  ASSERT_TRUE(f);
  // The last argument leaves out the CR LF that WriteText otherwise adds.
  WriteText(s, *f, "y", false);
  CloseFile(s, *f);
  struct stat st {};
  ASSERT_EQ(::stat(tree.Path("c/keep.txt").c_str(), &st), 0);
  // The mask drops the file type bits. A file created afresh would get default permissions, so
  // 0640 shows that the old ones were carried over.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(tree.Read("c/keep.txt"), "y");

  // KEEP.TXT found keep.txt and kept its spelling; here no file matches, so the name is created in
  // the case typed.
  Result<ProgramFile> g = OpenFile(s, "C:\\CHESS.l@g", FileMode::Output);
  ASSERT_TRUE(g);
  CloseFile(s, *g);
  EXPECT_TRUE(tree.Exists("c/CHESS.l@g"));
}

TEST(FileStatements, ReadLineTakesCrLfCrAndLfAndFailsPastTheEnd) {
  TempTree tree;
  tree.File("c/LINES.TXT", "one\r\ntwo\rthree\nfour");
  TestEnv env("k", {Drive('C', tree.Path("c"))});
  auto& s = env.S();
  Result<ProgramFile> f = OpenFile(s, "C:\\lines.txt", FileMode::Input);
  ASSERT_TRUE(f);
  // Length counts the bytes on disk, line ends included: 5 + 4 + 6 + 4 = 19.
  EXPECT_EQ(f->Length(), 19);
  std::vector<std::string> got;
  std::string line;
  while (!f->AtEnd() && ReadLine(*f, line)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three", "four"}));
  const Status past = ReadLine(*f, line);
  EXPECT_FALSE(past);
  EXPECT_EQ(past.code(), DosError::InputPastEnd);
  // A statement never enters the trap itself.
  EXPECT_EQ(s.errorCode, 0);
  CloseFile(s, *f);
}

TEST(FileStatements, ReadLineJoinsWhatTheReadsCutApart) {
  // The file is read 64 KiB at a time: a CR LF split by that cut is one
  // line end, and a line longer than a read comes whole.
  const std::string first(65535, 'a');
  const std::string second(70000, 'b');
  TempTree tree;
  // 65,535 letters and the CR fill the first 65,536 bytes, so the LF opens the next read. The
  // 70,000 letters of the second line cannot fit in one read.
  tree.File("c/LONG.TXT", first + "\r\n" + second + "\nend");
  TestEnv env("k", {Drive('C', tree.Path("c"))});
  auto& s = env.S();
  Result<ProgramFile> f = OpenFile(s, "C:\\LONG.TXT", FileMode::Input);
  ASSERT_TRUE(f);
  std::vector<std::string> got;
  std::string line;
  while (!f->AtEnd() && ReadLine(*f, line)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{first, second, "end"}));
  CloseFile(s, *f);
}

// One refused open: the name as typed, the mode, and the number the trap must show.
struct OpenFailure {
  const char* name;
  FileMode mode;
  int code;
};

TEST(FileStatements, FailuresComeBackWithTheirNumbersForTheTrap) {
  TempTree tree;
  tree.File("c/ro.txt", "keep");
  ::chmod(tree.Path("c/ro.txt").c_str(), 0444);
  tree.Dir("c/sub");
  tree.File("d/x.txt", "x");
  ::mkfifo(tree.Path("c/pipe").c_str(), 0666);
  ASSERT_EQ(::symlink(tree.Path("c/ro.txt").c_str(), tree.Path("c/link.txt").c_str()), 0);
  // D is set up write-protected, so replacing and creating both give 70, and E points to a
  // directory this test never creates, hence 71. The read-only file, the directory and the pipe
  // all give 75. The pipe must be refused without waiting, as a plain open for reading would block
  // until a writer came.
  const OpenFailure cases[] = {
      {"C:\\MISSING.TXT", FileMode::Input, 53},   {"C:\\NODIR\\X.TXT", FileMode::Input, 76},
      {"C:\\NODIR\\X.TXT", FileMode::Output, 76}, {"D:\\X.TXT", FileMode::Output, 70},
      {"D:\\NEW.TXT", FileMode::Append, 70},      {"E:\\X.TXT", FileMode::Input, 71},
      {"C:\\RO.TXT", FileMode::Output, 75},       {"C:\\RO.TXT", FileMode::Append, 75},
      {"C:\\SUB", FileMode::Input, 75},           {"C:\\PIPE", FileMode::Input, 75},
      {"C:\\LINK.TXT", FileMode::Append, 75},     {"", FileMode::Input, 64},
  };
  for (const auto& c : cases) {
    // {Snap} shows the status line while the trap waits for its key.
    TestEnv env("{Snap}k",
                {Drive('C', tree.Path("c")), Drive('D', tree.Path("d"), true), Drive('E', tree.Path("e"))});
    auto& s = env.S();
    Result<ProgramFile> f = OpenFile(s, c.name, c.mode);
    ASSERT_FALSE(f) << c.name;
    EXPECT_EQ(ErrorNumber(f.code()), c.code) << c.name;
    EXPECT_EQ(s.errorCode, 0) << c.name;
    // Trap hands the failure on as false, so a caller can test it in place, and only now does
    // errorCode take the number.
    EXPECT_FALSE(s.Trap(f));
    EXPECT_EQ(s.errorCode, c.code) << c.name;
    EXPECT_NE(
        env.screens.str().find(" DOS ERROR # " + std::to_string(c.code) + " - PRESS ANY KEY TO CONTINUE "),
        std::string::npos)
        << c.name;
  }
  // No refused open has truncated the file, neither by its own name nor through the link.
  EXPECT_EQ(tree.Read("c/ro.txt"), "keep");
}

TEST(FileStatements, KillFilesDeletesByPatternAndFailsWhenNoneMatch) {
  TempTree tree;
  tree.File("c/T@L@1", "a");
  tree.File("c/T@L@2", "b");
  tree.File("c/OTHER.TXT", "c");
  TestEnv env("k", {Drive('C', tree.Path("c"))});
  auto& s = env.S();
  // The pattern names no drive or directory, so it works in the current one. "*.*" also takes
  // names without an extension, such as T@L@1.
  EXPECT_TRUE(KillFiles(s, "T@L@*.*"));
  EXPECT_FALSE(tree.Exists("c/T@L@1"));
  EXPECT_FALSE(tree.Exists("c/T@L@2"));
  EXPECT_TRUE(tree.Exists("c/OTHER.TXT"));
  // The first call removed every match, so the same pattern now finds nothing and reports that as
  // a failure.
  EXPECT_EQ(KillFiles(s, "T@L@*.*").code(), DosError::FileNotFound);
}

TEST(ErrorTrap, ShowsTheNumberClearsTheListRowsAndWaitsForItsOwnKey) {
  TempTree tree;
  // Two keys for two traps: each one uses up its own.
  TestEnv env("ab", {Drive('C', tree.Path("c"))});
  auto& s = env.S();
  env.console.PrintAt("listed entry", 5, 3, Attribute{15});
  // The trap clears the list as far as this row, so the entry printed on row 5 lies within its
  // reach.
  s.lastListRow = 6;
  s.ErrorTrap(DosError::DiskFull);
  s.ErrorTrap(DosError::FileNotFound);
  // The later error replaces the number of the earlier one.
  EXPECT_EQ(s.errorCode, 53);
  EXPECT_EQ(env.Row(5), std::string(80, ' '));
  EXPECT_EQ(env.AttrAt(5, 2), s.colours.promptColour.value);
  // Once the key is pressed the banner is back on row 25 in place of the message.
  EXPECT_EQ(env.Row(25), s.bannerText + " ");
  ASSERT_EQ(env.Backend().Tones().size(), 2u);
  EXPECT_EQ(env.Backend().Tones()[0], std::make_pair(500, 3));
}

}  // namespace
}  // namespace tolv

namespace tolv {
namespace {

TEST(ErrorTrap, AnExtendedKeyAnswersTheMessageWhole) {
  test::TempTree tree;
  // F1 is the only key in the script, so an empty ReadKey afterwards proves that the trap took
  // both parts of it.
  test::TestEnv env("{F1}", {test::Drive('C', tree.Path("c"))});
  auto& s = env.S();
  s.ErrorTrap(DosError::DiskFull);
  // The scan code of F1 (";") is not left over for the next key read.
  EXPECT_EQ(env.console.ReadKey(), "");
}

}  // namespace
}  // namespace tolv

namespace tolv {
namespace {

TEST(FileStatements, TemporariesAreNotReadThroughLinksAndReadErrorsAreReported) {
  test::TempTree tree;
  tree.File("c/real.txt", "secret\r\n");
  ASSERT_EQ(::symlink(tree.Path("c/real.txt").c_str(), tree.Path("c/dirtree.tmp").c_str()), 0);
  test::TestEnv env("kk", {test::Drive('C', tree.Path("c")), test::Drive('P', "/proc/self")});
  auto& s = env.S();
  // The link's target could be read, but with followLink false the link itself is refused.
  Result<ProgramFile> viaLink = OpenFile(s, "C:\\DIRTREE.TMP", FileMode::Input, /*followLink=*/false);
  EXPECT_EQ(viaLink.code(), DosError::AccessDenied);

  // Reading this process's memory file from its start fails with an I/O
  // error: the read reports it instead of ending the input quietly.
  Result<ProgramFile> failing = OpenFile(s, "P:\\MEM", FileMode::Input);
  ASSERT_TRUE(failing);
  // Files under /proc report a length of 0, so an end test resting on length would stop a read
  // loop here and hide the error. The failure has to surface in ReadLine, as 57.
  EXPECT_FALSE(failing->AtEnd());
  std::string line;
  EXPECT_EQ(ErrorNumber(ReadLine(*failing, line).code()), 57);
}

}  // namespace
}  // namespace tolv
