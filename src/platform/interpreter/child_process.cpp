#include "platform/interpreter/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

extern char** environ;

namespace tolv::platform {
namespace {

// The children started and not yet waited for, for ForwardToChildren.
// Each leads a process group of its own; `terminal` is the terminal given
// to that group for the child's run, or -1.
struct RunningChild {
  std::atomic<pid_t> pid{0};  // 0: a free slot
  int terminal = -1;
};
constexpr int kChildSlots = 16;
RunningChild runningChildren[kChildSlots];
static_assert(std::atomic<pid_t>::is_always_lock_free);

void NoteRunning(pid_t pid, int terminal) {
  for (auto& slot : runningChildren) {
    pid_t free = 0;
    if (slot.pid.compare_exchange_strong(free, -1)) {
      slot.terminal = terminal;
      slot.pid.store(pid);
      return;
    }
  }
}

// The terminal the child was given (-1: none); frees its slot.
int NoteEnded(pid_t pid) {
  for (auto& slot : runningChildren) {
    if (slot.pid.load() != pid) continue;
    int terminal = slot.terminal;
    slot.pid.store(0);
    return terminal;
  }
  return -1;
}

int TerminalOf(pid_t pid) {
  for (auto& slot : runningChildren)
    if (slot.pid.load() == pid) return slot.terminal;
  return -1;
}

// Makes `group` the terminal's foreground process group. From a background
// group that needs SIGTTOU held back.
void GiveTerminal(int terminal, pid_t group) {
  sigset_t ttou, before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &before);
  tcsetpgrp(terminal, group);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void CloseFrom(int first, int last) {
  if (first > last) return;
  if (close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0) return;
  long limit = sysconf(_SC_OPEN_MAX);
  if (limit < 0 || limit > 65536) limit = 65536;
  for (int fd = first; fd <= last && fd < limit; ++fd) close(fd);
}

// What the child runs, all of it made before the fork: the child itself
// may not allocate.
struct ChildLaunch {
  const char* program;
  char* const* argv;
  const char* workingDir;  // null: the parent's
  int terminal;            // the terminal to take, or -1
  int reportFd;            // where an errno is written when the exec fails
};

// Every disposition back to the default: an ignored one would survive
// the exec, and the parent's handlers must not run here meanwhile. Then
// no signal blocked. Async-signal-safe.
void ResetSignals() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  // (The C library keeps the signals between the standard and the real-time
  // ones for itself.)
  for (int sig = 1; sig < NSIG; ++sig)
    if (sig != SIGKILL && sig != SIGSTOP && (sig < 32 || sig >= SIGRTMIN)) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const ChildSpec& spec, const ChildLaunch& launch) {
  int reportFd = launch.reportFd;
  const int terminal = launch.terminal;
  auto fail = [&reportFd]() {
    int err = errno;
    ssize_t ignored = write(reportFd, &err, sizeof err);
    (void)ignored;
    _exit(127);
  };
  int report = fcntl(reportFd, F_DUPFD_CLOEXEC, 3);
  if (report < 0) fail();
  reportFd = report;
  // Copies above 2 first, so that the three dup2 calls cannot overwrite a
  // source that happens to be 0, 1 or 2.
  int in = fcntl(spec.stdinFd, F_DUPFD, 3);
  int out = fcntl(spec.stdoutFd, F_DUPFD, 3);
  int err = fcntl(spec.stderrFd, F_DUPFD, 3);
  if (in < 0 || out < 0 || err < 0) fail();
  // A process group of its own, so that a signal passed on reaches every
  // process of the program; with the terminal, as a shell gives it to a job
  // (SIGTTOU is still held back here).
  setpgid(0, 0);
  if (terminal >= 0) tcsetpgrp(terminal, getpid());
  if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) fail();
  CloseFrom(3, reportFd - 1);
  CloseFrom(reportFd + 1, INT_MAX);

  ResetSignals();

  if (launch.workingDir && chdir(launch.workingDir) != 0) fail();
  execve(launch.program, launch.argv, environ);
  fail();
  _exit(127);  // not reached: fail() exits
}

}  // namespace

std::optional<pid_t> StartChild(const ChildSpec& spec) {
  // Everything the child needs is built before the fork.
  std::string program = spec.program.string();
  std::vector<std::string> args = spec.argv;
  if (args.empty()) args.push_back(program);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string dir = spec.workingDir.string();

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
  // The child gets the terminal when it reads from the one this process
  // has in the foreground.
  int terminal = isatty(spec.stdinFd) && tcgetpgrp(spec.stdinFd) == getpgrp() ? spec.stdinFd : -1;
  // Signals wait until the child is noted, so that one ending the program
  // meanwhile still reaches it; the child clears the mask before the exec.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &before);
  pid_t pid = fork();
  if (pid == 0)
    ExecChild(spec, {.program = program.c_str(),
                     .argv = argv.data(),
                     .workingDir = dir.empty() ? nullptr : dir.c_str(),
                     .terminal = terminal,
                     .reportFd = report[1]});
  if (pid > 0) {
    setpgid(pid, pid);  // also here, so that the group exists before it is signalled
    NoteRunning(pid, terminal);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return std::nullopt;
  }

  close(report[1]);
  int childErr = 0;
  ssize_t got;
  do {
    got = read(report[0], &childErr, sizeof childErr);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof childErr)) {
    WaitChild(pid);
    return std::nullopt;
  }
  return pid;
}

int WaitChild(pid_t pid) {
  const int terminal = TerminalOf(pid);
  int status = 0;
  pid_t r;
  for (;;) {
    r = waitpid(pid, &status, terminal >= 0 ? WUNTRACED : 0);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || !WIFSTOPPED(status)) break;
    // The program was stopped (Ctrl-Z): stop with it, as one job, and give
    // it the terminal again when continued.
    GiveTerminal(terminal, getpgrp());
    raise(SIGTSTP);
    GiveTerminal(terminal, pid);
    kill(-pid, SIGCONT);
  }
  NoteEnded(pid);
  if (terminal >= 0) GiveTerminal(terminal, getpgrp());
  if (r < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void ForwardToChildren(int sig) {
  if (sig != SIGHUP && sig != SIGTERM) return;
  for (auto& slot : runningChildren) {
    pid_t pid = slot.pid.load();
    if (pid > 0 && kill(-pid, sig) != 0) kill(pid, sig);
  }
}

void IgnoreWriteFailureSignals() {
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGPIPE, &ign, nullptr);
  sigaction(SIGXFSZ, &ign, nullptr);
}

InterruptsIgnored::InterruptsIgnored() {
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGINT, &ign, &savedInt_);
  sigaction(SIGQUIT, &ign, &savedQuit_);
}

InterruptsIgnored::~InterruptsIgnored() {
  sigaction(SIGINT, &savedInt_, nullptr);
  sigaction(SIGQUIT, &savedQuit_, nullptr);
}

BrokenPipeIgnored::BrokenPipeIgnored() {
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGPIPE, &ign, &savedPipe_);
}

BrokenPipeIgnored::~BrokenPipeIgnored() { sigaction(SIGPIPE, &savedPipe_, nullptr); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace tolv::platform
