#pragma once
// The per-directory log: a colour line and one line per entry with its
// description, in the ".l@g" file named after the directory.
#include <string>
#include <string_view>

#include "program/colour_scheme.h"
#include "program/program_state.h"

namespace tolv {

// Turns a directory text (\GAMES\CHESS, C:\GAMES, C:) into the log's file
// name; `driveSource` gives the drive letter for a root directory.
void LogFileName(std::string& text, std::string_view driveSource);

// The colour line: the eight values in 14-character print zones, each as a
// sign position, digits and a blank (102 characters with the defaults).
std::string ColourLine(const ColourScheme& colours);
// Reads a colour line into the scheme. The leading integer values are taken
// in order; a value outside 0-255, or one missing from a short line, keeps
// the colour at its position; the first token that is not an integer ends
// the values (a line without numbers changes nothing).
void ReadColourLine(std::string_view line, ColourScheme& colours);

// Writes the current colours as the colour line of the log named
// state.logName, keeping the rest of the log unchanged.
void SaveColours(ProgramState& state);

// The log steps that LoadDirectory runs. `created` is set when the creation
// step made the log in this load.
struct LogLoad {
  bool fullListing = false;
  bool created = false;
  std::string driveText;  // "C:"
  // Every directory service of the load succeeded. A listing that came back
  // short (an unreadable directory, a drive gone) must not rewrite the log,
  // which would drop the lines of the entries it missed.
  bool listingComplete = true;
};
// Before the list is built; false when an open failed (the error trap has
// shown it).
bool LogCreationStep(ProgramState& state, LogLoad& load);
// After the list is built: the fresh-log or the merge step.
void LogMergeStep(ProgramState& state, LogLoad& load, EntryCount dirCount, EntryCount fileCount);

}  // namespace tolv
