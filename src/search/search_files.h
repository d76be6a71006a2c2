#pragma once
// The recursive file search through captured DIR listings.
#include <optional>
#include <string>
#include <string_view>

#include "program/file_statements.h"
#include "program/program_state.h"
#include "search/hit_page.h"

namespace tolv {

struct SearchPattern {
  std::string pattern;    // "????????.TXT"
  bool nameWild = false;  // the name part held a "*"
  bool extWild = false;   // the extension part held a "*"
};
// Prepares the pattern from an upper-case name that holds a ".".
SearchPattern PrepareSearchPattern(std::string_view name);

// Where a walk starts and what it looks for.
struct SearchRequest {
  std::string startDir;  // a DOS directory ending in "\"
  int depth = 1;         // the nesting level of startDir
  SearchPattern pattern;
};
// What a walk has shown so far: the row of the next result line and the
// number of files found.
struct SearchTally {
  int resultRow = 3;
  int foundCount = 0;
};

// With `page`, each hit shown is noted on it and every full page waits
// through it, so that a hit can be chosen there; the walk ends at once when
// one is.
void SearchFiles(ProgramState& state, const SearchRequest& request, SearchTally& tally,
                 HitPage* page = nullptr);

// What a line of a captured listing holds.
enum class EntryKind { None, File, Directory };  // None: no entry left

// The next entry of a captured listing: the name ("NAME.EXT") and its
// kind; rawLine the whole line.
std::string ReadDirLine(ProgramState& state, ProgramFile& file, EntryKind& entryKind, std::string& rawLine);
// The same out of a listing's text, taking the lines read off its front.
std::string ReadDirLine(std::string_view& text, EntryKind& entryKind, std::string& rawLine);

// --- the pieces of the search, for its callers and tests

// The candidate compared with the pattern for a listed name ("NAME.EXT" or
// "NAME"): name and extension, each padded with "?" (to 8 and 3) when its
// flag is set, joined by ".".
std::string BuildCandidate(std::string_view entryName, bool nameWild, bool extWild);
// Position by position over the pattern's length: equal characters match,
// and a "?" in the pattern matches anything, the candidate's end included.
bool MatchesPattern(std::string_view candidate, std::string_view searchPattern);

// The temporary file of a nesting level: "T@L@" + depth.
std::string SearchTempName(int depth);
// "DIR " + startDir + "*.* > " + SearchTempName(depth), or the given name.
std::string DirCommandLine(std::string_view startDir, int depth);
std::string DirCommandLine(std::string_view startDir, std::string_view tempName);
// The listing file of a level in the current directory: SearchTempName of
// the level, or, where a file the program did not make holds that name,
// the level's number plus a multiple of 1000. Recorded as the program's
// own; nothing when every such name is taken.
std::optional<OwnTemporaries::Claimed> ClaimSearchTempName(ProgramState& state, int depth);
// Removes the program's own listing files of every level from the current
// directory; files of the user's are never touched. The first failure code
// (0 when all went).
DosError RemoveSearchTempFiles(ProgramState& state);
// Whether the DIR line of a directory may be run: it fits the interpreter's
// 124 characters and the directory holds nothing but name characters, "\",
// "." and the drive's ":", so no name can redirect, pipe or chain anything.
bool IsRunnableDirCommand(std::string_view startDir, std::string_view commandLine);

}  // namespace tolv
