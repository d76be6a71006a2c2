// Taking command lines apart, and quoting host paths for /bin/sh.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "platform/interpreter/command_line.h"
#include "support/interpreter_fixture.h"

namespace tolv::platform {
namespace {

// Checks helpers that work on command text. SplitRedirection takes a > or >> target off the end
// only when it is one plain word, and otherwise hands the line back whole. SplitCommandWord parts
// the first word from the rest, and ShellQuote is tested by running its result through a real
// /bin/sh.
TEST(CommandLine, RedirectionIsTheTrailingPlainTarget) {
  struct Case {
    std::string line;
    std::string command;
    std::optional<std::string> target;
    bool append = false;
  } cases[] = {
      {"DIR C:\\UTIL\\*.* > T@L@2", "DIR C:\\UTIL\\*.*", "T@L@2"},
      {"tree C: > C:\\dirtree.tmp", "tree C:", "C:\\dirtree.tmp"},
      {"dir>out", "dir", "out"},
      {"prog a b >> log.txt  ", "prog a b", "log.txt", true},
      {"prog >", "prog", ""},
      {"prog 2>err.txt", "prog 2>err.txt", std::nullopt},
      {"prog a 12> x", "prog a 12> x", std::nullopt},
      {"prog >&2", "prog >&2", std::nullopt},
      {"prog &>x", "prog &>x", std::nullopt},
      {"prog > a | more", "prog > a | more", std::nullopt},
      {"prog > a b", "prog > a b", std::nullopt},
      {"prog 'a > b'", "prog 'a > b'", std::nullopt},
      {"prog \"x>y\" > out", "prog \"x>y\"", "out"},
      {"prog file2>x", "prog file2", "x"},
      {"GO.BAT one two", "GO.BAT one two", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A number standing as its own word before > keeps the line whole, as in prog 2>err.txt, while
    // in file2>x the 2 belongs to the word and x is the target. A bare > at the end gives an empty
    // target, not a missing one.
    SplitLine split = SplitRedirection(c.line);
    EXPECT_EQ(split.command, c.command);
    ASSERT_EQ(split.redirection.has_value(), c.target.has_value());
    if (c.target) {
      EXPECT_EQ(split.redirection->target, *c.target);
      EXPECT_EQ(split.redirection->append, c.append);
    }
  }
}

TEST(CommandLine, CommandWordKeepsTheRestUnchanged) {
  // Blanks before the word are dropped, but the rest starts with the two blanks right after GO.BAT
  // and keeps its last one.
  CommandWord w = SplitCommandWord("  GO.BAT  a  'b c' ");
  EXPECT_EQ(w.word, "GO.BAT");
  EXPECT_EQ(w.rest, "  a  'b c' ");
  EXPECT_EQ(SplitCommandWord("").word, "");
  EXPECT_TRUE(EqualsIgnoreCase("dir", "DIR"));
  EXPECT_FALSE(EqualsIgnoreCase("dir", "DIRS"));
}

// The quoted word, read back by /bin/sh, is exactly the original bytes and
// runs nothing.
TEST(CommandLine, ShellQuoteSurvivesTheShell) {
  test::TempTree tree;
  std::string names[] = {"plain",
                         "sp ace",
                         "it's",
                         "''",
                         "$(touch pwned)",
                         "`touch pwned`",
                         "a;touch pwned;b",
                         "new\nline",
                         "\xff\xfe\x80",
                         "-n",
                         "\\",
                         "*",
                         "$HOME"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string out = tree.Path("out").string();
    std::string script = "printf '%s' " + ShellQuote(name) + " > " + ShellQuote(out);
    int pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The script runs inside the tree, so a touch let loose by bad quoting would leave its file
      // where the check below looks.
      if (chdir(tree.Root().c_str()) != 0) _exit(99);
      execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
      _exit(98);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The raw wait status is 0 only for a normal exit with code 0; an exit with 99 or 98 would
    // show as 25344 or 25088.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tree.Read("out"), name);
    EXPECT_FALSE(tree.Exists("pwned"));
  }
}

}  // namespace
}  // namespace tolv::platform
