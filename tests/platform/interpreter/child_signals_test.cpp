// Signals and started programs: a child starts with every disposition at its
// default and nothing blocked, whatever the parent ignores or blocks, in a
// process group of its own; SIGTERM and SIGHUP passed on reach every process
// of that group, other signals are not passed on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include "platform/interpreter/child_process.h"
#include "support/test_env.h"

namespace tolv::test {
namespace {

using platform::ChildSpec;

// Runs `script` with /bin/sh in `dir`, its standard descriptors on
// /dev/null (the shells' reports of killed commands stay out of the way).
std::optional<pid_t> StartShell(const TempTree& dir, const std::string& script) {
  static const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  ChildSpec spec;
  spec.program = platform::HostPath("/bin/sh");
  spec.argv = {"sh", "-c", script};
  spec.workingDir = dir.Root();
  spec.stdinFd = spec.stdoutFd = spec.stderrFd = devNull;
  return platform::StartChild(spec);
}

// Waits up to 4 s for the file to exist and to end in a line end.
bool WaitForFile(const TempTree& dir, std::string_view name, bool line = false) {
  auto done = [&] { return dir.Exists(name) && (!line || dir.Read(name).ends_with('\n')); };
  for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

struct SavedSignals {
  struct sigaction pipe {
  }, xfsz{};
  sigset_t mask;
  SavedSignals() {
    sigaction(SIGPIPE, nullptr, &pipe);
    sigaction(SIGXFSZ, nullptr, &xfsz);
    sigprocmask(SIG_SETMASK, nullptr, &mask);
  }
  ~SavedSignals() {
    sigaction(SIGPIPE, &pipe, nullptr);
    sigaction(SIGXFSZ, &xfsz, nullptr);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
  }
};

TEST(ChildSignals, ChildStartsWithDefaultsAndAGroupOfItsOwn) {
  SavedSignals saved;
  platform::IgnoreWriteFailureSignals();
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigprocmask(SIG_BLOCK, &usr1, nullptr);

  TempTree dir;
  // The shell's process group, then its ignored and blocked sets (read by
  // the shell turned into grep: the shell blocks signals while it forks).
  std::optional<pid_t> child = StartShell(
      dir,
      "cut -d' ' -f5 /proc/$$/stat > group.out; exec grep -E '^Sig(Ign|Blk):' /proc/self/status > sig.out");
  ASSERT_TRUE(child);
  EXPECT_EQ(platform::WaitChild(*child), 0);
  // Bit n-1 stands for signal n; the C library's own signals, between the
  // standard and the real-time ones, are its business.
  std::uint64_t libraryOwn = 0;
  for (int sig = 32; sig < SIGRTMIN; ++sig) libraryOwn |= std::uint64_t{1} << (sig - 1);
  std::istringstream lines(dir.Read("sig.out"));
  std::string name;
  std::string hex;
  int seen = 0;
  while (lines >> name >> hex) {
    SCOPED_TRACE(name + " " + hex);
    EXPECT_EQ(std::stoull(hex, nullptr, 16) & ~libraryOwn, 0u);
    ++seen;
  }
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(dir.Read("group.out"), std::to_string(*child) + "\n");

  // The parent keeps ignoring: a write to a pipe nobody reads fails.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  EXPECT_EQ(write(ends[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(ends[1]);
}

TEST(ChildSignals, EndingSignalsReachTheWholeProgram) {
  struct Case {
    int sig;
    bool passedOn;
  };
  for (Case c : {Case{SIGTERM, true}, Case{SIGHUP, true}, Case{SIGUSR1, false}, Case{SIGINT, false}}) {
    SCOPED_TRACE(strsignal(c.sig));
    TempTree dir;
    // The program proper runs below the shell that starts it.
    dir.File("program.sh",
             "trap 'echo TERM > got.out; exit 0' TERM; trap 'echo HUP > got.out; exit 0' HUP\n"
             "trap 'echo USR1 >> other.out' USR1; trap 'echo INT >> other.out' INT; : > ready\n"
             "n=0; while [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done; echo timeout > got.out\n");
    std::optional<pid_t> child = StartShell(dir, "sh ./program.sh");
    ASSERT_TRUE(child);
    ASSERT_TRUE(WaitForFile(dir, "ready"));
    platform::ForwardToChildren(c.sig);
    if (!c.passedOn) platform::ForwardToChildren(SIGTERM);  // ends it now
    const int ended = c.passedOn ? c.sig : SIGTERM;
    EXPECT_EQ(platform::WaitChild(*child), 128 + ended);  // the shell in between
    EXPECT_TRUE(WaitForFile(dir, "got.out", true));
    EXPECT_EQ(dir.Read("got.out"), std::string(ended == SIGHUP ? "HUP" : "TERM") + "\n");
    EXPECT_FALSE(dir.Exists("other.out"));
  }
}

}  // namespace
}  // namespace tolv::test
