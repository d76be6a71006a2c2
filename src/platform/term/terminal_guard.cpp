#include "platform/term/terminal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tolv::platform {
namespace {

constexpr std::size_t kTextMax = 512;

int ttyFd = -1;
termios savedModes{};
termios rawModes{};
char enterText[kTextMax];
std::size_t enterLength = 0;
char restoreText[kTextMax];
std::size_t restoreLength = 0;
volatile sig_atomic_t active = 0;
volatile sig_atomic_t installed = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
int wakePipe[2] = {-1, -1};

// Signals whose default action ends the process: they come from outside
// and are left alone when the caller chose to ignore them (nohup) ...
constexpr int kOutsideSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,  SIGALRM,
                                   SIGVTALRM, SIGPROF, SIGIO,   SIGXCPU, SIGPWR,  SIGSTKFLT};
// ... and those a fault raises, which always end it.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};
struct sigaction previous[NSIG];
sigset_t endSignals;
void (*endHook)(int) = nullptr;

void WriteAll(const char* text, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(ttyFd, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

void Wake() {
  if (wakePipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
  }
}

void Restore() {
  if (!active) return;
  active = 0;
  WriteAll(restoreText, restoreLength);
  tcsetattr(ttyFd, TCSADRAIN, &savedModes);
}

void Enter() {
  tcsetattr(ttyFd, TCSADRAIN, &rawModes);
  WriteAll(enterText, enterLength);
  active = 1;
}

void OnEndSignal(int sig) {
  int saved = errno;
  if (endHook) endHook(sig);
  Restore();
  // Die of the signal as the program would have without the handler: its
  // previous action is the default, or a sanitizer's report of a crash.
  sigaction(sig, &previous[sig], nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  // Still here: the previous action returned or ignored a fault.
  signal(sig, SIG_DFL);
  raise(sig);
  errno = saved;
}

void OnStop(int) {
  int saved = errno;
  bool wasActive = active;
  Restore();
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Continued.
  struct sigaction again {};
  again.sa_handler = OnStop;
  sigemptyset(&again.sa_mask);
  sigaction(SIGTSTP, &again, nullptr);
  if (wasActive) {
    Enter();
    continued = 1;
    Wake();
  }
  errno = saved;
}

void OnContinue(int) {
  int saved = errno;
  if (active) {
    // Whoever stopped us may have changed the modes meanwhile.
    Enter();
    continued = 1;
    Wake();
  }
  errno = saved;
}

void OnResize(int) {
  int saved = errno;
  resized = 1;
  Wake();
  errno = saved;
}

void AtExit() { Restore(); }

void Install() {
  if (installed) return;
  installed = 1;
  if (pipe(wakePipe) == 0) {
    for (int fd : wakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  sigemptyset(&endSignals);
  for (int sig : kOutsideSignals) sigaddset(&endSignals, sig);
  for (int sig : kFaultSignals) sigaddset(&endSignals, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&endSignals, sig);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&endSignals, sig) != 1 || sigaction(sig, nullptr, &previous[sig]) != 0) continue;
    bool fault = false;
    for (int f : kFaultSignals) fault = fault || f == sig;
    // Keep ignoring what the caller chose to ignore.
    if (previous[sig].sa_handler == SIG_IGN && !fault) continue;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    // One ending at a time: a second signal waits until the first is done.
    action.sa_mask = endSignals;
    action.sa_flags = SA_RESETHAND;
    sigaction(sig, &action, nullptr);
  }
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnStop;
  sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = OnContinue;
  sigaction(SIGCONT, &action, nullptr);
  action.sa_handler = OnResize;
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
  std::atexit(AtExit);
}

void Copy(const std::string& from, char* to, std::size_t& length) {
  length = from.size() < kTextMax ? from.size() : kTextMax;
  std::memcpy(to, from.data(), length);
}

}  // namespace

void GuardTerminal(int fd, const termios& saved, const termios& raw, const std::string& enter,
                   const std::string& restore) {
  ttyFd = fd;
  savedModes = saved;
  rawModes = raw;
  Copy(enter, enterText, enterLength);
  Copy(restore, restoreText, restoreLength);
  Install();
  Enter();
}

void ReleaseTerminal() { Restore(); }

void SetEndSignalHook(void (*hook)(int)) { endHook = hook; }

void ReacquireTerminal() {
  if (!active && ttyFd >= 0) Enter();
}

bool TakeResized() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool TakeContinued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

int WakeupDescriptor() { return wakePipe[0]; }

void DrainWakeups() {
  char buffer[64];
  if (wakePipe[0] < 0) return;
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace tolv::platform
