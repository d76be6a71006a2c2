#pragma once
// Which command interpreter COMSPEC names.
#include <optional>
#include <string_view>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

struct InterpreterChoice {
  enum class Kind { BuiltIn, Program, Missing } kind = Kind::BuiltIn;
  HostPath program;  // for Program
};

// Unset, empty or "\COMMAND.COM" (any case): the built-in interpreter. A
// host path ("/...") or a DOS name that resolves to an executable regular
// host file: that program. A DOS name ending in COMMAND.COM that names no
// such file ("C:\COMMAND.COM" on a drive without one) is the built-in one
// too. Anything else names an interpreter that cannot be started.
InterpreterChoice ChooseInterpreter(const HostDos& dos, std::optional<std::string_view> comspec);

// The same for the environment's COMSPEC.
InterpreterChoice InterpreterFromEnvironment(const HostDos& dos);

}  // namespace tolv::platform
