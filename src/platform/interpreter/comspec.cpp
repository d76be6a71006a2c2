/*
 * Turns a COMSPEC value into a choice of interpreter by testing the cases in a fixed order: the
 * built-in defaults, then a host path, then a DOS name resolved through HostDos. Only the last
 * case can fall back to the built-in interpreter.
 */
#include "platform/interpreter/comspec.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/interpreter/command_line.h"

namespace tolv::platform {
namespace {

bool IsExecutableFile(const HostPath& host) {
  // The regular-file test is needed because access with X_OK also succeeds on a directory that may
  // be searched.
  struct stat st {};
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

bool EndsInCommandCom(std::string_view name) {
  std::size_t cut = name.find_last_of("\\:");
  std::string_view last = cut == std::string_view::npos ? name : name.substr(cut + 1);
  return EqualsIgnoreCase(last, "COMMAND.COM");
}

}  // namespace

InterpreterChoice ChooseInterpreter(const HostDos& dos, std::optional<std::string_view> comspec) {
  using Kind = InterpreterChoice::Kind;
  if (!comspec || comspec->empty() || EqualsIgnoreCase(*comspec, "\\COMMAND.COM")) return {Kind::BuiltIn, {}};
  if (comspec->front() == '/') {
    HostPath host{std::string(*comspec)};
    if (IsExecutableFile(host)) return {Kind::Program, host};
    return {Kind::Missing, {}};
  }
  Result<ResolvedName> name = dos.Resolve(*comspec);
  // Tested before the COMMAND.COM fallback, so a real executable of that name wins over the
  // built-in interpreter.
  if (name && name->exists && IsExecutableFile(name->host)) return {Kind::Program, name->host};
  if (EndsInCommandCom(*comspec)) return {Kind::BuiltIn, {}};
  return {Kind::Missing, {}};
}

InterpreterChoice InterpreterFromEnvironment(const HostDos& dos) {
  const char* value = std::getenv("COMSPEC");
  return ChooseInterpreter(dos, value ? std::optional<std::string_view>(value) : std::nullopt);
}

}  // namespace tolv::platform
