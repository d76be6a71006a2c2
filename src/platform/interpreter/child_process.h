#pragma once
// Starting and waiting for a host child process: fork + execve with the
// exec failure reported back through a close-on-exec pipe, the standard
// descriptors chosen by the caller, every other descriptor closed, every
// signal disposition back to its default and the signal mask cleared in the
// child. Each child leads a process group of its own; one that reads from
// the terminal this process has in the foreground gets the terminal for its
// run, as a shell gives it to a job.
#include <signal.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_dos.h"
#include "util/result.h"

namespace tolv::platform {

struct ChildSpec {
  HostPath program;               // executed as given (no PATH search)
  std::vector<std::string> argv;  // argv[0] included
  HostPath workingDir;            // empty: the parent's
  int stdinFd = 0;
  int stdoutFd = 1;
  int stderrFd = 2;
};

// The child's pid once its program runs; nothing when the fork, the change
// of directory or the exec failed (the child is reaped then).
std::optional<pid_t> StartChild(const ChildSpec& spec);

// Waits for the child (retrying on EINTR) and takes the terminal back. A
// child with the terminal that is stopped (Ctrl-Z) stops this process too;
// both go on when it is continued. The exit status, or 128 + the signal
// number for a child killed by a signal; -1 when the wait failed.
int WaitChild(pid_t pid);

// Passes SIGHUP and SIGTERM on to the process group of every child started
// and not yet waited for, so that a program started from here ends with the
// file manager; other signals are not passed on. Async-signal-safe.
void ForwardToChildren(int sig);

// Ignores SIGPIPE and SIGXFSZ for good: a write to a pipe nobody reads, or
// past the file size limit, then fails with its error (EPIPE, EFBIG) for
// the caller to report, instead of ending the process.
void IgnoreWriteFailureSignals();

// Ignores SIGINT and SIGQUIT for its lifetime, so that an interrupt typed
// at a running child program stops the child and not the file manager.
class InterruptsIgnored {
 public:
  InterruptsIgnored();
  ~InterruptsIgnored();
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction savedInt_ {};
  struct sigaction savedQuit_ {};
};

// Ignores SIGPIPE for its lifetime: a write to a pipe whose reader is gone
// then fails with EPIPE instead of killing the process.
class BrokenPipeIgnored {
 public:
  BrokenPipeIgnored();
  ~BrokenPipeIgnored();
  BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
  BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;

 private:
  struct sigaction savedPipe_ {};
};

// Writes all bytes (partial writes and EINTR retried); false on an error.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace tolv::platform
