// Running programs through the built-in interpreter: quoting of host names,
// arguments as typed, the working directory, "Bad command or file name",
// COMSPEC, and the 124-character limit of RunCommandInterpreter.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include "support/interpreter_fixture.h"

#include "fs/command_interpreter.h"

namespace tolv::test {
namespace {

// Replaces the whole mode, leaving the owner read, write and execute, and everyone else read only.
// Tests call it where a file must be started by the host itself; .BAT and .SH files here run
// without it.
void MakeExecutable(const fs::path& p) {
  fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// Writes each argument in brackets into args.out of the working directory.
constexpr std::string_view kArgsScript = "for a in \"$@\"; do printf '[%s]' \"$a\"; done > args.out\n";

// Searches the whole tree, since a stray command could run in any directory. rfind with position 0
// can match only at the start of the name, so "$(touch pwned).sh" itself does not count as
// "pwned".
bool AnyFileNamed(const fs::path& root, std::string_view prefix) {
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(ProgramRun, ScriptGetsItsArgumentsAsTypedAndRunsInTheCurrentDirectory) {
  InterpreterFixture f;
  f.tree.File("WORK/GO.BAT", std::string(kArgsScript));
  ASSERT_TRUE(f.host.ChangeDir("C:\\WORK"));
  // The quotes reach the shell as typed: it strips them and keeps "two three" as one argument. The
  // lower-case word must still find GO.BAT.
  platform::InterpreterRun run = f.Run("go.bat one 'two three' \"four\"");
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.exitStatus, 0);
  // The script writes to a relative path, so finding args.out under WORK also proves which
  // directory it ran in.
  EXPECT_EQ(f.tree.Read("WORK/args.out"), "[one][two three][four]");
  EXPECT_EQ(f.handover.suspended, 1);
  EXPECT_EQ(f.handover.resumed, 1);

  // Without an extension the word finds GO.BAT too.
  fs::remove(f.tree.Path("WORK/args.out"));
  f.Run("GO x");
  EXPECT_EQ(f.tree.Read("WORK/args.out"), "[x]");
}

TEST(ProgramRun, HostNamesWithShellCharactersRunAsThatFileAndNothingElse) {
  // Pasted unquoted into a shell line, most of these would run touch; the others would break the
  // word apart or are not valid UTF-8.
  const std::string names[] = {"$(touch pwned).sh", "`touch pwned`.sh", "a;touch pwned;b.sh",
                               "it's.sh",           "sp ace.sh",        "new\nline.sh",
                               "\xff\xfe.sh",       "&&touch pwned.sh", "x|touch pwned.sh"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    InterpreterFixture f;
    f.tree.File(name, std::string(kArgsScript));
    // The command is typed by its DOS alias, so the awkward characters enter only when the
    // interpreter turns the alias back into the host name.
    std::string alias = f.AliasOf(f.tree.Root(), name);
    ASSERT_FALSE(alias.empty());
    platform::InterpreterRun run = f.Run(alias + " ok");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(f.tree.Read("args.out"), "[ok]");
    // A prefix is needed because the file made would vary: "a;touch pwned;b.sh" gives "pwned", but
    // "x|touch pwned.sh" gives "pwned.sh".
    EXPECT_FALSE(AnyFileNamed(f.tree.Root(), "pwned"));
    EXPECT_EQ(f.terminal.Out(), "");
  }
}

TEST(ProgramRun, ExecutablesAreRunDirectly) {
  InterpreterFixture f;
  f.tree.File("tool", "#!/bin/sh\nprintf '%s' \"$0|$1\" > ran.out\nexit 3\n");
  MakeExecutable(f.tree.Path("tool"));
  f.tree.File("App.exe", "#!/bin/sh\necho exe > exe.out\n");
  MakeExecutable(f.tree.Path("App.exe"));

  platform::InterpreterRun run = f.Run("TOOL arg");
  EXPECT_EQ(run.exitStatus, 3);
  // $0 is the full host path with the case stored on disk, although the command was typed as TOOL.
  EXPECT_EQ(f.tree.Read("ran.out"), f.tree.Path("tool").string() + "|arg");
  EXPECT_EQ(f.Run("app").exitStatus, 0);
  EXPECT_EQ(f.tree.Read("exe.out"), "exe\n");
  EXPECT_EQ(f.terminal.Out(), "");
}

// An interrupt typed while a program runs reaches the whole foreground
// group: the file manager ignores it, the program gets the default action.
TEST(ProgramRun, InterruptsStopTheProgramAndNotTheParent) {
  InterpreterFixture f;
  // The script learns the test's process id through the environment, so that it can signal the
  // parent as well as itself.
  EnvVar parent("TOLV_TEST_PARENT", std::to_string(getpid()));
  f.tree.File("INT.SH",
              "kill -INT \"$TOLV_TEST_PARENT\"; kill -QUIT \"$TOLV_TEST_PARENT\"\n"
              "kill -INT $$\necho survived > survived.out\n");
  platform::InterpreterRun run = f.Run("INT.SH");
  // A death by signal is reported the shell's way, 128 plus the signal number. An ignored SIGINT
  // would be inherited across exec, and the script would then go on to write survived.out.
  EXPECT_EQ(run.exitStatus, 128 + SIGINT);
  EXPECT_FALSE(f.tree.Exists("survived.out"));
  // And the parent's own handling is back afterwards.
  struct sigaction now {};
  // With a null new action, sigaction only reads the current one.
  sigaction(SIGINT, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_IGN);
}

TEST(ProgramRun, WhatCannotBeStartedIsABadCommand) {
  InterpreterFixture f;
  // Shell text alone is not enough: GO.BAT runs without execute permission, but this name has no
  // extension that makes it a script.
  f.tree.File("notes.txt", "echo ran > ran.out\n");
  f.tree.File("plain", "echo ran > ran.out\n");  // no execute permission
  f.tree.File("NOEXEC.EXE", "#!/bin/sh\necho ran > ran.out\n");
  // This one has execute permission, yet the host cannot start it because the interpreter on its
  // #! line does not exist.
  f.tree.File("BADINT.EXE", "#!/nonexistent/interpreter\n");
  MakeExecutable(f.tree.Path("BADINT.EXE"));
  f.tree.Dir("FOLDER.COM");
  for (const char* line : {"NOTES.TXT", "PLAIN", "NOEXEC.EXE", "BADINT.EXE", "FOLDER.COM", "MISSING",
                           "MISSING.BAT x", "C:\\NOPE\\GO.BAT"}) {
    SCOPED_TRACE(line);
    f.terminal.Attach(f.interpreter);
    std::string before = f.terminal.Out();
    platform::InterpreterRun run = f.Run(line);
    // started speaks for the interpreter, not the program, so it stays true for a bad command.
    EXPECT_TRUE(run.started);
    EXPECT_EQ(f.terminal.Out(), before + "Bad command or file name\r\n");
  }
  EXPECT_FALSE(f.tree.Exists("ran.out"));
  // Redirected, the message goes into the file.
  f.Run("MISSING > out.txt");
  EXPECT_EQ(f.tree.Read("out.txt"), "Bad command or file name\r\n");
}

TEST(ProgramRun, RedirectedProgramOutputAndAFailedRedirection) {
  InterpreterFixture f;
  f.tree.File("SAY.SH", "echo hello \"$@\"\n");
  f.Run("SAY.SH there > Said.txt");
  EXPECT_EQ(f.tree.Read("Said.txt"), "hello there\n");
  // Host-shell redirections in the arguments stay the shell's.
  f.Run("SAY.SH x 2>/dev/null > two.txt");
  // Only the last redirection is the interpreter's. Had 2>/dev/null been passed as a plain word,
  // echo would have printed it after the x.
  EXPECT_EQ(f.tree.Read("two.txt"), "hello x\n");

  // The link dangles, so following it would create victim.txt.
  fs::create_symlink("victim.txt", f.tree.Path("TRAP.TXT"));
  platform::InterpreterRun run = f.Run("SAY.SH > TRAP.TXT");
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_FALSE(f.tree.Exists("victim.txt"));
  EXPECT_EQ(f.terminal.Out(), "File creation error\r\n");
}

TEST(ProgramRun, ComspecNamesTheInterpreter) {
  InterpreterFixture f;
  // Records the argument count and the first two arguments next to the script itself, whatever the
  // working directory is.
  f.tree.File("shell.sh",
              "#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$2\" > \"$(dirname \"$0\")/comspec.out\"\n");
  MakeExecutable(f.tree.Path("shell.sh"));
  f.tree.File("A.TXT", "a");
  const std::string line = "DIR C:\\*.* > T@L@1";

  struct Case {
    std::optional<std::string> comspec;
    bool builtIn;
    bool started;
  } cases[] = {
      {std::nullopt, true, true},
      {"", true, true},
      {"\\command.com", true, true},
      {"C:\\COMMAND.COM", true, true},  // no such file on C:: the built-in one
      {f.tree.Path("shell.sh").string(), false, true},
      {"C:\\SHELL.SH", false, true},
      {"/nonexistent/shell", false, false},
      {"C:\\NOPE.EXE", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comspec.value_or("(unset)"));
    // Both traces are cleared, so each case shows by itself which interpreter ran: T@L@1 comes
    // from the built-in one, comspec.out from the script.
    fs::remove(f.tree.Path("T@L@1"));
    fs::remove(f.tree.Path("comspec.out"));
    EnvVar comspec("COMSPEC", c.comspec);
    const DosError code = RunCommandInterpreter(f.interpreter, line, f.handover.suspend, f.handover.resume);
    EXPECT_EQ(code, c.started ? DosError::None : DosError::IllegalFunctionCall);
    EXPECT_EQ(f.tree.Exists("T@L@1"), c.builtIn);
    if (c.started && !c.builtIn) {
      // The script gets two arguments, /C and the whole line, with the redirection still in it as
      // text. That is why T@L@1 is not created in these cases.
      EXPECT_EQ(f.tree.Read("comspec.out"), "2|/C|" + line);
    }
  }
}

TEST(ProgramRun, LinesOver124CharactersRunNothing) {
  InterpreterFixture f;
  f.tree.File("MARK.SH", "touch marked\n");
  std::string line = "MARK.SH ";
  // "MARK.SH " takes 8 characters, so 116 x's bring the line to exactly 124, the longest accepted.
  line.append(124 - line.size(), 'x');
  ASSERT_EQ(line.size(), 124u);
  // One character more, 125, is refused before the terminal is handed over. This runs first
  // because the accepted line below creates the marker.
  EXPECT_EQ(RunCommandInterpreter(f.interpreter, line + "y", f.handover.suspend, f.handover.resume),
            DosError::IllegalFunctionCall);
  EXPECT_FALSE(f.tree.Exists("marked"));
  EXPECT_EQ(f.handover.suspended, 0);
  EXPECT_EQ(RunCommandInterpreter(f.interpreter, line, f.handover.suspend, f.handover.resume),
            DosError::None);
  EXPECT_TRUE(f.tree.Exists("marked"));
}

}  // namespace
}  // namespace tolv::test
