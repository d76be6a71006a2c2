#pragma once
// Running a command line through the command interpreter named by COMSPEC
// (default "\COMMAND.COM", the built-in one) with the tail "/C line".
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "util/dos_error.h"
#include "util/host_entry.h"

namespace tolv::platform {
class Interpreter;
}

namespace tolv {

inline constexpr std::size_t kMaxCommandLine = 124;

// Returns None, or the code for the program's error trap: IllegalFunctionCall
// when the line is longer than 124 characters (nothing is run) or the
// interpreter cannot be started, OutOfMemory when memory was short.
// `exitStatus`, where given, receives the command's own exit status when it
// ran.
DosError RunCommandInterpreter(platform::Interpreter& interpreter, std::string_view line,
                               const std::function<void()>& suspend, const std::function<void()>& resume,
                               int* exitStatus = nullptr);

// While kept, the text a built-in DIR writes whole into its redirection
// file is kept by the interpreter too, for a caller that reads every
// listing back at once; TakeDirListing gives the last run's text, where
// that run wrote one (nothing after any other run).
void KeepDirListings(platform::Interpreter& interpreter, bool keep);
std::optional<std::string> TakeDirListing(platform::Interpreter& interpreter);

// Whether a host file is a program the interpreter runs: com, exe, bat,
// sh, or an executable file without an extension.
bool IsProgramFile(const HostPath& hostFile);

}  // namespace tolv
