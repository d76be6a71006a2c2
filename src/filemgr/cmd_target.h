#pragma once
// Directories named by the user at the prompts of F2, ALT-F4, F3 and F4,
// resolved through the DOS layer: whether one exists, whether two texts
// name the same directory, and the name of a target directory's log.
#include <optional>
#include <string>
#include <string_view>

#include "program/program_state.h"
#include "util/host_entry.h"

namespace tolv::cmd {

// The directory a DOS text names ("TEMP", "..\LISTED", "a:", "C:\TEMP\",
// "."), resolved against the current directories; nothing when the text
// cannot be resolved (an invalid drive, a path above nothing...).
std::optional<ResolvedName> ResolveDirectory(DosServices& dos, std::string_view dosDir);

// True when the text names an existing directory: a drive root of a ready
// drive, or a directory (a subdirectory of that name, whether or not it
// holds files).
bool DirectoryExists(ProgramState& state, std::string_view dosDir);

// True when both texts name the same directory, however they are written
// (case, relative forms, trailing backslashes).
bool SameDirectory(ProgramState& state, std::string_view a, std::string_view b);

// A drive answer at the COPY TO / MOVE TO prompt: "A:" or "A:\".
bool IsDriveAnswer(std::string_view answer);

// The copy or move target: the answer with a "\" appended unless it is
// empty or ends in ":" or "\".
std::string TargetDirectoryText(std::string_view copyTarget);

// The file name of the log of the directory that `targetDir` names, as the
// directory's own listing names it (GAMES.l@g for A:\GAMES, A.l@g for the
// root of A), so that descriptions carried there are merged by its next
// listing.
std::string TargetLogName(ProgramState& state, std::string_view targetDir);

}  // namespace tolv::cmd
