// ENTER on a file (run a program with its command line, or view the file)
// and F9 (edit the descriptions of the listed directory).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filemgr/commands.h"
#include "model/load_directory.h"
#include "support/test_env.h"

namespace tolv::test {
namespace {

class RunOrViewTest : public ::testing::Test {
 protected:
  // Declared before env, so it is destroyed after it and the environment does not outlive the
  // directory it maps.
  TempTree tree;  // drive C
  std::unique_ptr<TestEnv> env;
  FileManagerState fm;

  void Start(std::string_view keys) {
    // Assigning alone would build the new environment while the old one still exists; the old one
    // has to put the working directory back before the new one saves it.
    env.reset();
    env = std::make_unique<TestEnv>(keys, std::vector<platform::DriveMapping>{Drive('C', tree.Root())});
    fm = FileManagerState{};
    fm.currentPath = "C:\\*.*";
    fm.lastDrive = S().dos.LastDrive();
    LoadDirectory(S(), fm.lastDrive, fm.currentPath, fm.dirCount, fm.fileCount);
    // A failure here returns from Start only, and the test itself goes on.
    ASSERT_EQ(S().errorCode, 0);
  }
  ProgramState& S() { return env->S(); }

  // Highlights the entry whose name field starts with `name` (lower case,
  // as the list shows it).
  void Select(std::string_view name) {
    for (int i = 1; i <= fm.dirCount + fm.fileCount; ++i) {
      const std::string line = S().entryList[static_cast<std::size_t>(i)].Text();
      // The name must be followed by a blank or the end of the line, so that "go" does not pick
      // "go.sh".
      if (line.compare(0, name.size(), name) == 0 &&
          (line.size() == name.size() || line[name.size()] == ' ')) {
        fm.currentEntry = i;
        return;
      }
    }
    FAIL() << "no entry " << name;
  }
  std::vector<std::string> SnappedRows(int row) const { return env->SnappedRows(row); }
  void Script(std::string_view name, std::string_view outFile) {
    // The script writes its arguments to a relative name, so the place where the file appears
    // shows the directory the program ran in.
    tree.File(name, "echo \"$@\" > " + std::string(outFile) + "\n");
    ::chmod(tree.Path(name).c_str(), 0755);
  }
};

TEST_F(RunOrViewTest, AProgramRunsWithItsCommandLineInTheListedDirectory) {
  tree.Dir("sub");
  Script("sub/go.sh", "args.txt");
  Script("sub/run.bat", "again.txt");
  tree.File("sub/readme.txt", "text\r\n");
  Start("{Snap}one two{Enter}{Snap}{Enter}");
  fm.currentPath = "C:\\SUB\\*.*";
  LoadDirectory(S(), fm.lastDrive, fm.currentPath, fm.dirCount, fm.fileCount);

  Select("go.sh");
  EXPECT_EQ(RunOrView(S(), fm).next, Next::Rebuild);
  EXPECT_EQ(tree.Read("sub/args.txt"), "one two\n");
  EXPECT_EQ(fm.commandLine, "one two");
  EXPECT_EQ(S().errorCode, 0);
  // The screen was cleared in light grey on black for the program.
  EXPECT_EQ(env->Row(2), std::string(80, ' '));
  EXPECT_EQ(env->AttrAt(2, 3), 7);

  // The next program is offered the same arguments.
  Select("run.bat");
  EXPECT_EQ(RunOrView(S(), fm).next, Next::Rebuild);
  EXPECT_EQ(tree.Read("sub/again.txt"), "one two\n");

  // One row for each {Snap}: the first taken before "one two" was typed, the second at the next
  // prompt, already filled in.
  const auto rows = SnappedRows(2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(2, 24), "COMMAND LINE FOR GO.SH: ");
  EXPECT_EQ(rows[1].substr(2, 34), "COMMAND LINE FOR RUN.BAT: one two ");
}

TEST_F(RunOrViewTest, EscAtThePromptRunsNothing) {
  Script("go.sh", "args.txt");
  Start("{Esc}");
  fm.commandLine = "kept";
  Select("go.sh");
  EXPECT_EQ(RunOrView(S(), fm).next, Next::Rebuild);
  // The script would have written this file, so its absence shows that nothing ran.
  EXPECT_FALSE(tree.Exists("args.txt"));
  EXPECT_EQ(fm.commandLine, "kept");
  EXPECT_EQ(S().errorCode, 0);
}

TEST_F(RunOrViewTest, AProgramThatFailsOrCannotStartRebuilds) {
  tree.File("bad.exe",
            "\x7f"
            "ELF garbage");
  tree.File("fails.sh", "exit 3\n");
  // A second tree keeps the captured output out of drive C.
  TempTree terminal;
  const auto screen = terminal.File("terminal.out");
  // One {Enter} for the empty command line of each program.
  Start("{Enter}{Enter}");
  const int fd = ::open(screen.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  // Passing fd twice sends what the interpreter prints to terminal.out, where it can be compared.
  env->interpreter.SetTerminal(0, fd, fd);
  for (const char* name : {"bad.exe", "fails.sh"}) {
    Select(name);
    EXPECT_EQ(RunOrView(S(), fm).next, Next::Rebuild) << name;
    // Neither a program that cannot start nor exit status 3 counts as a DOS error.
    EXPECT_EQ(S().errorCode, 0) << name;
  }
  ::close(fd);
  // The interpreter says so on the cleared screen; the rebuild follows.
  EXPECT_EQ(terminal.Read("terminal.out"), "Bad command or file name\r\n");
}

TEST_F(RunOrViewTest, OtherFilesAreViewed) {
  tree.File("readme.txt", "first line\r\n");
  // Not executable and without a program's extension.
  tree.File("notes", "plain\r\n");
  // One {Esc} leaves each of the two views.
  Start("{Esc}{Esc}");
  Select("readme.txt");
  EXPECT_EQ(RunOrView(S(), fm).next, Next::Rebuild);
  EXPECT_EQ(env->Row(1).substr(1, 30), "TOLV - VIEW TEXT FILE CONTENTS");
  EXPECT_EQ(env->Row(3).substr(1, 10), "first line");
  Select("notes");
  EXPECT_EQ(RunOrView(S(), fm).next, Next::Rebuild);
  EXPECT_EQ(env->Row(3).substr(1, 5), "plain");
}

TEST_F(RunOrViewTest, AFileThatVanishedLeavesTheFileManager) {
  tree.File("gone.txt", "x");
  tree.File("gone.bat", "x");
  Start("kk");
  for (const char* name : {"gone.txt", "gone.bat"}) {
    Select(name);
    // Removed after Start loaded the list, so the entry can still be selected although its file is
    // gone.
    std::filesystem::remove(tree.Path(name));
    EXPECT_EQ(RunOrView(S(), fm).next, Next::Leave) << name;
    EXPECT_EQ(S().errorCode, 53) << name;
  }
}

TEST_F(RunOrViewTest, EditLogSavesTheDescriptions) {
  tree.File("readme.txt", "x");
  Start("{F3}readme{Enter}hello{Ctrl-Enter}");
  // Copied now, to compare with the name in the state after EditLog has run.
  const std::string logName = S().logName;
  ASSERT_FALSE(logName.empty());
  EXPECT_EQ(EditLog(S(), fm).next, Next::Rebuild);
  EXPECT_EQ(S().logName, logName);  // the viewer's upper-casing stays local
  EXPECT_EQ(S().errorCode, 0);
  // The reload shows the new description.
  LoadDirectory(S(), fm.lastDrive, fm.currentPath, fm.dirCount, fm.fileCount);
  Select("readme.txt");
  // The description text starts at index 38 of the entry.
  EXPECT_EQ(S().entryList[static_cast<std::size_t>(fm.currentEntry)].substr(38, 5), "hello")
      << tree.Read(logName);
}

TEST_F(RunOrViewTest, EditLogIsRefusedOnADriveThatCannotBeWritten) {
  tree.File("readme.txt", "x");
  // With no keys in the script, any wait for one would throw, so the refusal has to return without
  // asking.
  Start("");
  const std::string log = tree.Read(S().logName);
  // Set after Start, which makes a new environment and with it a new state.
  S().diskWritable = false;
  EXPECT_EQ(EditLog(S(), fm).next, Next::Reload);
  EXPECT_EQ(env->Backend().Tones(), (std::vector<std::pair<int, int>>{{500, 3}}));
  EXPECT_EQ(tree.Read(S().logName), log);
}

TEST_F(RunOrViewTest, EditLogWithoutItsLogLeaves) {
  tree.File("readme.txt", "x");
  Start("k");
  // Loading the directory sets logName, so the log can be removed only after Start.
  std::filesystem::remove(tree.Path(S().logName));
  EXPECT_EQ(EditLog(S(), fm).next, Next::Leave);
  EXPECT_EQ(S().errorCode, 53);
}

}  // namespace
}  // namespace tolv::test
