#pragma once
// The text of a TREE listing: three header lines, then the starting
// directory and its subdirectories drawn with the code page 437 line
// characters, or the line "No sub-directories exist". Lines end in CR LF.
// For a drive C: with DOS (holding SUB) and UTIL:
//   C:\ (the start directory)
//   ├───DOS
//   │   └───SUB
//   └───UTIL
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

inline constexpr std::string_view kNoSubdirectories = "No sub-directories exist";

// The entries of a host directory; nullopt when it cannot be read.
using DirectoryLister = std::function<std::optional<std::vector<DosEntry>>(const HostPath&)>;

// Whether TREE shows the entry: a directory (a symbolic link to one
// included) that is not hidden.
bool ShownByTree(const DosEntry& entry);

// The header lines for a drive.
std::string FormatTreeHeader(char drive);

// The tree below `start` (host directory `startHost`, shown as `startLine`,
// e.g. "C:\"). Symbolic links to directories are listed and not entered,
// directories that cannot be read are shown without children. The walk
// keeps its own stack, so the depth of the tree is bounded only by memory.
// nullopt when the start directory itself cannot be read.
std::optional<std::string> FormatTreeBody(std::string_view startLine, const HostPath& startHost,
                                          const DirectoryLister& list);

}  // namespace tolv::platform
