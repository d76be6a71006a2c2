#pragma once
// The built-in command interpreter (\COMMAND.COM): takes "/C line" with
// "> file" redirection; knows DIR and TREE; runs anything else as a program
// of the current directory through /bin/sh -c with its host path quoted.
// When COMSPEC names an existing host program, that program is started with
// "/C line" instead.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/host_dos.h"
#include "util/activity.h"

namespace tolv::platform {

struct InterpreterRun {
  bool started = false;  // false: the interpreter could not be started at all
  int exitStatus = 0;
};

class Interpreter {
 public:
  // Output into files and from programs is noted in `activity`.
  Interpreter(HostDos& dos, OutputActivity& activity);
  // Runs the command tail (without the "/C "): hands the terminal over
  // through the two callbacks around a child program (not around DIR/TREE
  // with redirected output).
  InterpreterRun Run(std::string_view commandLine, const std::function<void()>& suspend,
                     const std::function<void()>& resume);

  // The terminal's descriptors: the standard streams of child programs and
  // where output that is not redirected goes (0, 1 and 2 by default).
  void SetTerminal(int inFd, int outFd, int errFd);

  // While kept, the text a built-in DIR wrote whole into its redirection
  // file is also kept here, for a caller that reads every listing back at
  // once: it takes the text instead of opening the file again.
  void KeepListings(bool keep);
  // The text of the last run's DIR, where that run wrote one whole into a
  // file while listings were kept; nothing after any other run.
  std::optional<std::string> TakeListing();

 private:
  HostDos& dos_;
  OutputActivity& activity_;
  int terminalIn_ = 0;
  int terminalOut_ = 1;
  int terminalErr_ = 2;
  bool keepListings_ = false;
  std::optional<std::string> listing_;

  InterpreterRun RunBuiltIn(std::string_view commandLine, const std::function<void()>& suspend,
                            const std::function<void()>& resume);
  InterpreterRun RunProgramLine(const std::string& word, const std::string& rest, int outputFd,
                                const std::function<void()>& suspend, const std::function<void()>& resume);
  InterpreterRun RunExternal(const HostPath& program, std::string_view commandLine,
                             const std::function<void()>& suspend, const std::function<void()>& resume);
  // Text for the terminal (the terminal handed over around it).
  void ShowOnTerminal(std::string_view cp437, const std::function<void()>& suspend,
                      const std::function<void()>& resume);
};

// Whether a host file is a program here: com, exe, bat, sh, or an executable
// file without an extension.
bool IsProgramFile(const HostPath& hostFile);

}  // namespace tolv::platform
