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
#include "platform/interpreter/builtin_commands.h"
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/kept_listing_file.h"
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
  // once: it takes the text instead of opening the file again. And the
  // file itself stays open, to be written again in place by the next DIR
  // into the same name (the caller changes no current directory
  // meanwhile); ending the keeping closes it.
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
  KeptListingFiles kept_;

  // The redirection's file opened for one run: the descriptor, whether
  // DIR's output replaces the old contents after it is written, what the
  // opening found, and the target as it was looked up.
  struct RedirectedOutput {
    UniqueFd fd;
    bool trimAfterWriting = false;
    RedirectionFound found;
    Result<ResolvedName> target = Failure{DosError::FileNotFound};
  };
  // Opens the redirection of a run (of DIR where `request` is given, which
  // is read again when its file was made just now); false where it could
  // not be opened.
  bool OpenOutput(const Redirection& redirection, std::optional<DirRequest>& request,
                  std::string_view dirArguments, RedirectedOutput& output);
  // Writes a built-in's text into the opened file; a DIR's file is kept
  // open while listings are.
  InterpreterRun WriteOutput(std::string text, bool isDir, const Redirection& redirection,
                             RedirectedOutput& output);
  void KeepFile(const Redirection& redirection, RedirectedOutput& output, std::size_t written);
  // DIR into the file kept open for the redirection's target; nothing
  // where none is kept (or the one kept no longer has the name).
  std::optional<InterpreterRun> RunDirIntoKept(const DirRequest& request, const Redirection& redirection);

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
