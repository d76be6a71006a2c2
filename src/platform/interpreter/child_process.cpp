#include "platform/interpreter/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

extern char** environ;

namespace tolv::platform {
namespace {

// Signals whose ignored disposition would survive the exec.
constexpr int kResetSignals[] = {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGTERM, SIGHUP};

void CloseFrom(int first, int last) {
  if (first > last) return;
  if (close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0) return;
  long limit = sysconf(_SC_OPEN_MAX);
  if (limit < 0 || limit > 65536) limit = 65536;
  for (int fd = first; fd <= last && fd < limit; ++fd) close(fd);
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const ChildSpec& spec, const char* program, char* const* argv,
                            const char* workingDir, int reportFd) {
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
  if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) fail();
  CloseFrom(3, reportFd - 1);
  CloseFrom(reportFd + 1, INT_MAX);

  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig : kResetSignals) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  if (workingDir && chdir(workingDir) != 0) fail();
  execve(program, argv, environ);
  fail();
  _exit(127);  // not reached: fail() exits
}

}  // namespace

Result<pid_t> StartChild(const ChildSpec& spec) {
  // Everything the child needs is built before the fork.
  std::string program = spec.program.string();
  std::vector<std::string> args = spec.argv;
  if (args.empty()) args.push_back(program);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string dir = spec.workingDir.string();

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return Failure{errno};
  pid_t pid = fork();
  if (pid < 0) {
    int err = errno;
    close(report[0]);
    close(report[1]);
    return Failure{err};
  }
  if (pid == 0) ExecChild(spec, program.c_str(), argv.data(), dir.empty() ? nullptr : dir.c_str(), report[1]);

  close(report[1]);
  int childErr = 0;
  ssize_t got;
  do {
    got = read(report[0], &childErr, sizeof childErr);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof childErr)) {
    WaitChild(pid);
    return Failure{childErr != 0 ? childErr : ENOEXEC};
  }
  return pid;
}

int WaitChild(pid_t pid) {
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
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
