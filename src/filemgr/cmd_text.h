#pragma once
// Small text steps shared by the directory, copy, move and delete commands:
// entry fields, marks, DOS path pieces.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/line_editor.h"
#include "program/entry_list.h"
#include "program/program_state.h"
#include "util/text.h"

namespace tolv::cmd {

// Without leading and trailing blanks.
std::string TrimBlanks(std::string_view text);

// Columns 1-12 of an entry, blank-padded to 12 characters.
std::string EntryNameField(const EntryLine& line);
// True when the entry carries the mark (character 251 at the mark column).
bool IsMarked(const EntryLine& line);
// Puts a blank at the mark column (the line is lengthened when it is short).
void Unmark(EntryLine& line);

// The answer of a directory prompt without its first "\*.*" and what follows,
// when "\*.*" stands at position 2 or later.
std::string CutListingSuffix(std::string_view answer);
// The file specification of a listing path: the part after its last "\" or
// ":" ("*.*" for C:\UTIL\*.*).
std::string FileSpecification(std::string_view path);
// The listed directory as a full listing path ("C:\UTIL\*.*"). A path that
// lists with another mask ("C:\UTIL\*.TXT") is kept as it is: appending
// "\*.*" to it would name a directory that does not exist.
std::string FullListingPath(std::string_view currentPath);
// A DOS directory text and a name joined with one "\" ("" gives the name
// alone; a directory ending in ":" or "\" gets no extra separator).
std::string JoinDos(std::string_view directory, std::string_view name);

// The progress line of a copy or move: " COPYING " or " MOVING ", the
// source directory, the 12-character name field and the target, upper-cased.
std::string ProgressLine(bool move, std::string_view sourceDir, std::string_view nameField,
                         std::string_view target);
// The progress lines of one command, the same text as ProgressLine: what
// comes before and after the name field is made once, and each file's line
// in one buffer kept for the next.
class ProgressLines {
 public:
  ProgressLines(bool move, std::string_view sourceDir, std::string_view target);
  const std::string& For(std::string_view nameField);

 private:
  std::string head_, tail_, line_;
};
// The failure line of one file of a copy or move.
std::string CantLine(bool move, std::string_view name);

// Discards the keys typed ahead, then shows a message that needs a key
// (statusColour, error tone, one key, banner back).
void FlushAndAcknowledge(ProgramState& state, std::string_view message);
// The title frame with the listed path.
void DrawListTitle(ProgramState& state, std::string_view currentPath);
// A command's question: the prompt on row 2 from column 3 in the prompt
// colour, the answer at most `maximumLength` characters.
LineEnd AskCommandLine(ProgramState& state, std::string_view prompt, int maximumLength, std::string& text);

}  // namespace tolv::cmd
