#pragma once
// Finding the program that the first word of a command line names.
#include <optional>
#include <string_view>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

struct FoundProgram {
  HostPath host;
  bool script = false;  // bat or sh: run by /bin/sh; otherwise executed directly
};

// The word resolved as a DOS name against the current directory (any case,
// an alias names its host file); a word without an extension that names no
// program is tried with COM, EXE, BAT and SH in turn. nullopt when no
// program file is found, or when the found file cannot be run (a script
// that cannot be read, a program without execute permission).
std::optional<FoundProgram> FindProgram(const HostDos& dos, std::string_view word);

// Whether the host file's extension (any case) is one that a script has.
bool IsScriptFile(const HostPath& hostFile);

}  // namespace tolv::platform
