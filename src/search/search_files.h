#pragma once
// The recursive file search through captured DIR listings.
#include <string>
#include <string_view>

#include "shell/file_statements.h"
#include "shell/program_state.h"

namespace tolv {

struct SearchPattern {
  std::string pattern;  // "????????.TXT"
  int nameWild = 0;
  int extWild = 0;
};
// Prepares the pattern from an upper-case name that holds a ".".
SearchPattern PrepareSearchPattern(std::string_view name);

void SearchFiles(ProgramState& state, const std::string& startDir, int depth,
                 const std::string& searchPattern, int nameWild, int extWild, int& resultRow,
                 int& foundCount);

// The next entry of a captured listing: the name ("NAME.EXT"); entryKind 0
// none left, 1 file, 2 directory; rawLine the whole line.
std::string ReadDirLine(ProgramState& state, ProgramFile& file, int& entryKind, std::string& rawLine);

}  // namespace tolv
