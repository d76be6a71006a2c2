#pragma once
// The save of the description editor into a log that another program may
// have rewritten since the editor read it. The editor's lines go back into
// the log as it is now: a line the user changed replaces its line there,
// every other line stays as the other writer left it.
#include <string>
#include <vector>

namespace tolv {

// Each list holds whole log lines without line ends, the colour line first
// and every entry line with its host-name field (see log_host_field.h):
// `loaded` as the editor read them, `edited` as the user left them (line
// for line with `loaded`), `current` as the log holds them now.
//
// An entry line the user changed is found in `current` by its host-name
// field when it has one, else by its 12-character name field (the n-th
// line of a name in `loaded` is the n-th of that name in `current`). Where
// the other writer left that line as it was, the user's line replaces it;
// where the other writer changed it too, the line keeps the other writer's
// name and facts (positions 1-38) and host-name field and takes the user's
// description; where the line is no longer there, the user's line is added
// at the end. A colour line the user changed replaces the current one.
// An empty `current` (no log now) gives `edited`.
std::vector<std::string> MergeLogEdits(const std::vector<std::string>& loaded,
                                       const std::vector<std::string>& edited,
                                       const std::vector<std::string>& current);

}  // namespace tolv
