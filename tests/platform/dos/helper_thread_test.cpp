// A helper thread takes no signal meant for the process (those run their
// handlers on the program's own thread), only its own faults; the thread
// that starts it keeps its mask.
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/dos/helper_thread.h"

namespace tolv::test {
namespace {

sigset_t CurrentMask() {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return mask;
}

TEST(HelperThreadTest, BlocksTheProcessSignalsButNotItsOwnFaults) {
  const sigset_t before = CurrentMask();
  sigset_t inHelper;
  platform::StartHelperThread([&] { inHelper = CurrentMask(); }).join();
  for (int sig : {SIGWINCH, SIGTSTP, SIGCONT, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE})
    EXPECT_EQ(sigismember(&inHelper, sig), 1) << sig;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) EXPECT_EQ(sigismember(&inHelper, sig), 0) << sig;
  const sigset_t after = CurrentMask();
  for (int sig = 1; sig < NSIG; ++sig) EXPECT_EQ(sigismember(&after, sig), sigismember(&before, sig)) << sig;
}

}  // namespace
}  // namespace tolv::test
