#include "fs/command_interpreter.h"

#include <new>

namespace tolv {

int RunCommandInterpreter(platform::Interpreter& interpreter, std::string_view line,
                          const std::function<void()>& suspend, const std::function<void()>& resume,
                          int* exitStatus) {
  if (line.size() > kMaxCommandLine) return 5;
  try {
    platform::InterpreterRun run = interpreter.Run(line, suspend, resume);
    if (exitStatus != nullptr) *exitStatus = run.exitStatus;
    return run.started ? 0 : 5;
  } catch (const std::bad_alloc&) {
    return 7;
  }
}

}  // namespace tolv
