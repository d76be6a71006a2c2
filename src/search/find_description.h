#pragma once
// The description search: the directory logs of a tree read for a text,
// and every entry whose description holds it shown on the results pages
// of the file search.
#include <string>
#include <string_view>

#include "program/program_state.h"
#include "search/hit_page.h"
#include "search/search_files.h"

namespace tolv {

// Walks the tree of `startDir` (a DOS directory ending in "\"), reads each
// directory's own log where it has one, and shows every entry line whose
// description (columns 39-78) holds `text`, case-blind, as a result line:
// the directory and the name, two blanks, the description, and the entry's
// host name in brackets where the line carries one. Hits are noted on
// `page` and full pages wait through it; the walk ends when a hit is
// chosen or ESC is waiting. Nothing is ever written. False when the start
// directory cannot be walked.
bool FindDescriptions(ProgramState& state, const std::string& startDir, std::string_view text,
                      SearchTally& tally, HitPage& page);

// --- the pieces, for tests

// `text` upper-cased for the case-blind comparison (ASCII letters and the
// code page 437 letters that have a capital).
std::string FoldCase(std::string_view text);
// The result line of a hit.
std::string DescriptionResultLine(std::string_view directory, std::string_view name,
                                  std::string_view description, const std::optional<std::string>& hostName);

}  // namespace tolv
