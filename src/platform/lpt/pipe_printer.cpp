#include <fcntl.h>
#include <unistd.h>

#include "platform/interpreter/child_process.h"
#include "platform/lpt/printer_devices.h"

namespace tolv::platform {

PipePrinter::~PipePrinter() { Finish(); }

bool PipePrinter::Start() {
  int ends[2];
  // Close-on-exec: no other child (a program run meanwhile) holds the pipe
  // open, so the command sees the end of the job when Finish closes it.
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  ChildSpec spec;
  spec.program = "/bin/sh";
  spec.argv = {"sh", "-c", command_};
  spec.stdinFd = ends[0];
  spec.stdoutFd = null;
  spec.stderrFd = null;
  std::optional<pid_t> child = StartChild(spec);
  close(ends[0]);
  close(null);
  if (!child) {
    close(ends[1]);
    return false;
  }
  fd_ = ends[1];
  pid_ = *child;
  return true;
}

bool PipePrinter::Write(std::string_view bytes) {
  if (fd_ < 0 && !Start()) return false;
  BrokenPipeIgnored guard;  // a command that stopped reading gives EPIPE here
  if (!WriteAll(fd_, bytes)) return false;
  return true;
}

bool PipePrinter::Finish() {
  if (fd_ < 0) return true;
  bool closed = close(fd_) == 0;
  fd_ = -1;
  int status = WaitChild(pid_);
  pid_ = -1;
  return closed && status == 0;
}

}  // namespace tolv::platform
