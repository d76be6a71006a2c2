#pragma once
// The two kinds of printer: a file that print jobs are appended to, and a
// command that each print job is piped into. Both open lazily, at the first
// Write of a job; Finish ends the job.
#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/dos/host_dos.h"
#include "platform/lpt/printer.h"

namespace tolv::platform {

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(HostPath path) : path_(std::move(path)) {}
  ~FilePrinter() override;
  bool Write(std::string_view bytes) override;
  // Closes the file; false when closing reports an error.
  bool Finish() override;
  // Code page 437 for a character device, else as the locale says.
  PrinterCharset Charset() override;

 private:
  HostPath path_;
  int fd_ = -1;
};

class PipePrinter : public Printer {
 public:
  // `command` is run with /bin/sh -c; the printed bytes reach its standard
  // input unchanged, never a shell. Its output goes to /dev/null so that it
  // cannot disturb the screen.
  explicit PipePrinter(std::string command) : command_(std::move(command)) {}
  ~PipePrinter() override;
  bool Write(std::string_view bytes) override;
  // Closes the pipe and waits for the command: false when it failed.
  bool Finish() override;

 private:
  std::string command_;
  int fd_ = -1;
  pid_t pid_ = -1;
  bool Start();
};

}  // namespace tolv::platform
