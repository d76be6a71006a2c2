#pragma once
// The file a command on a listed or marked entry acts on: the host file the
// listing found, named by its host name, never whatever has its alias now.
#include <string>

#include "program/program_state.h"

namespace tolv::cmd {

// The name of file entry `i` of the list for the services: `dir` (with its
// "\") and the entry's host name exactly.
std::string ListedFilePath(const ProgramState& state, const std::string& dir, int i);
// Whether `path` (as ListedFilePath gives it) names the very file that the
// listing found for entry `i`: not one renamed, removed or replaced since.
// An entry that no listing found is taken by its name.
bool IsListedFile(const ProgramState& state, const std::string& path, int i);
// The same for a move whose names were located a moment ago.
bool IsListedFile(const ProgramState& state, const FileMove& move, int i);

}  // namespace tolv::cmd
