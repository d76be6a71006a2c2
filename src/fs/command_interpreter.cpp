/*
 * Puts the platform's interpreter behind DosError codes, and passes the program test and the kept
 * listings straight through.
 */
#include "fs/command_interpreter.h"

#include <new>

#include "platform/interpreter/interpreter.h"

namespace tolv {

DosError RunCommandInterpreter(platform::Interpreter& interpreter, std::string_view line,
                               const std::function<void()>& suspend, const std::function<void()>& resume,
                               int* exitStatus) {
  // A line too long is turned down before the interpreter is called, so exitStatus keeps the
  // caller's value.
  if (line.size() > kMaxCommandLine) return DosError::IllegalFunctionCall;
  try {
    platform::InterpreterRun run = interpreter.Run(line, suspend, resume);
    if (exitStatus != nullptr) *exitStatus = run.exitStatus;
    // None means only that the run started; how the command itself ended is told by exitStatus.
    return run.started ? DosError::None : DosError::IllegalFunctionCall;
  } catch (const std::bad_alloc&) {
    return DosError::OutOfMemory;
  }
}

bool IsProgramFile(const HostPath& hostFile) { return platform::IsProgramFile(hostFile); }

void KeepDirListings(platform::Interpreter& interpreter, bool keep) { interpreter.KeepListings(keep); }

std::optional<std::string> TakeDirListing(platform::Interpreter& interpreter) {
  return interpreter.TakeListing();
}

}  // namespace tolv
