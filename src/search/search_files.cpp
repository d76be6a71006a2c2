// The walk of a directory tree: one DIR run per directory into the level's
// temporary file, the matching of its files, the result lines and pages,
// and the descent into its subdirectories in listing order.
#include "search/search_files.h"

#include <optional>
#include <string>
#include <vector>

#include "fs/command_interpreter.h"
#include "search/search_screen.h"

namespace tolv {
namespace {

constexpr std::string_view kTempPrefix = "T@L@";

// Characters a DOS name may hold besides letters and digits.
constexpr std::string_view kNameSymbols = "!#$%&'()-@^_{}~";

bool IsNameCharacter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  if (c >= 128) return true;  // code page 437 letters
  return kNameSymbols.find(static_cast<char>(c)) != std::string_view::npos;
}

// "T@L@" followed by digits only: a name this search gives its own files.
bool IsTempName(std::string_view name) {
  if (name.size() <= kTempPrefix.size() || name.substr(0, kTempPrefix.size()) != kTempPrefix) return false;
  for (char c : name.substr(kTempPrefix.size()))
    if (c < '0' || c > '9') return false;
  return true;
}

// The search's own listing files lie in the current directory while it
// runs and are deleted at its end; they are not results. A file of the
// user's that merely has such a name is one.
bool IsOwnTempFile(ProgramState& state, const std::string& startDir, std::string_view name) {
  return IsTempName(name) && state.temporaries.IsOwn(state.dos, startDir + std::string(name));
}

// The longest number a listing file's name can carry (8 characters).
constexpr int kLargestTempNumber = 9999;
// A level whose own name is a file of the user's takes the level's number
// plus a multiple of this, so that no two levels share a name.
constexpr int kTempStride = 1000;

std::string LevelCandidate(int depth, int i) { return SearchTempName(depth + i * kTempStride); }
int LevelCandidates(int depth) {
  return depth > kLargestTempNumber ? 0 : (kLargestTempNumber - depth) / kTempStride + 1;
}

std::string WithoutLeadingBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

// The result line: directory, name, two blanks and the size, date and time
// as DIR wrote them from column 18 on.
std::string ResultLine(const std::string& startDir, const std::string& name, const std::string& rawLine) {
  std::string tail = rawLine.size() > 17 ? WithoutLeadingBlanks(std::string_view(rawLine).substr(17)) : "";
  return startDir + name + "  " + tail;
}

bool HitChosen(const HitPage* page) { return page && page->Chosen(); }

}  // namespace

std::string SearchTempName(int depth) { return std::string(kTempPrefix) + std::to_string(depth); }

std::string DirCommandLine(std::string_view startDir, int depth) {
  return DirCommandLine(startDir, SearchTempName(depth));
}

std::string DirCommandLine(std::string_view startDir, std::string_view tempName) {
  return "DIR " + std::string(startDir) + "*.* > " + std::string(tempName);
}

std::optional<OwnTemporaries::Claimed> ClaimSearchTempName(ProgramState& state, int depth) {
  return state.temporaries.Claim(state.dos, LevelCandidates(depth),
                                 [depth](int i) { return LevelCandidate(depth, i); });
}

DosError RemoveSearchTempFiles(ProgramState& state) {
  DosError failure = DosError::None;
  for (int depth = 1;; ++depth) {
    bool any = false;
    for (int i = 0; i < LevelCandidates(depth); ++i) {
      const std::string name = LevelCandidate(depth, i);
      if (!state.temporaries.IsOwn(state.dos, name)) continue;
      any = true;
      const DosError code = state.temporaries.Remove(state.dos, name);
      if (failure == DosError::None) failure = code;
    }
    if (!any) return failure;
  }
}

bool IsRunnableDirCommand(std::string_view startDir, std::string_view commandLine) {
  if (commandLine.size() > kMaxCommandLine) return false;
  for (std::size_t i = 0; i < startDir.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(startDir[i]);
    if (c == '\\' || c == '.' || IsNameCharacter(c)) continue;
    if (c == ':' && i == 1) continue;
    return false;
  }
  return true;
}

namespace {

// The listing file claimed for each level of one walk, by depth: every
// directory of a level writes the same file of the program's own, so the
// name is claimed once per level, not once per directory.
using LevelFiles = std::vector<std::optional<OwnTemporaries::Claimed>>;

// What every level of one walk shares.
struct Walk {
  ProgramState& state;
  const SearchPattern& pattern;
  SearchTally& tally;
  HitPage* page;
  LevelFiles levels;
};

void ShowMatch(Walk& walk, const std::string& startDir, const std::string& name, const std::string& line) {
  ProgramState& state = walk.state;
  SearchTally& tally = walk.tally;
  ShowResultLine(state.console, line, tally.resultRow);
  if (walk.page) walk.page->Add({tally.resultRow, startDir, name, std::nullopt});
  ++tally.resultRow;
  ++tally.foundCount;
  // The page's last result row is two above the screen's last: 23 of 25.
  if (tally.resultRow > state.console.Rows() - 2) {
    tally.resultRow = 3;
    if (PausePage(state, walk.page)) return;
    ShowSearchHeading(state.console, startDir);
  }
}

// The level's listing file: "T@L@" and the level, or another free number
// where a file of the user's holds that name. A copy, as a deeper level
// may grow the table meanwhile.
std::optional<OwnTemporaries::Claimed> LevelFile(Walk& walk, int depth) {
  LevelFiles& levels = walk.levels;
  const std::size_t level = static_cast<std::size_t>(depth);
  if (levels.size() <= level) levels.resize(level + 1);
  if (!levels[level]) levels[level] = ClaimSearchTempName(walk.state, depth);
  return levels[level];
}

// Runs the level's DIR line into its listing file; whether the listing was
// written without an error.
bool WriteListing(ProgramState& state, const std::string& commandLine, const std::string& tempName) {
  // The level's file from the directory before is written over. A listing
  // left from an earlier directory must never be read as this one's: where
  // the DIR could not write it, the old file goes first and DIR runs again
  // into a new one, and a file that cannot be replaced (read-only, a
  // directory that cannot be written) is an error.
  const Result<bool> ran = state.RunCommand(commandLine);
  if (ran && *ran) return true;
  if (!state.Trap(ran) || state.ErrorStands()) return false;
  if (const DosError code = state.temporaries.Remove(state.dos, tempName);
      code != DosError::None && code != DosError::FileNotFound) {
    state.ErrorTrap(code);
    return false;
  }
  // The new file under the same name is claimed again.
  state.temporaries.Claim(state.dos, 1, [&tempName](int) { return tempName; });
  state.Trap(state.RunCommand(commandLine));
  return !state.ErrorStands();
}

// A level's captured listing: the text DIR has just written into the
// level's file, as the interpreter kept it, or else that file, open to be
// read.
struct CapturedListing {
  std::optional<std::string> text;
  std::string_view rest;  // what is left of `text` to read
  ProgramFile file;

  std::string Next(ProgramState& state, EntryKind& entryKind, std::string& rawLine) {
    return text ? ReadDirLine(rest, entryKind, rawLine) : ReadDirLine(state, file, entryKind, rawLine);
  }
};

// Every listing a walk writes it reads back at once, whole: the
// interpreter keeps each one's text while the walk runs, and each level's
// file open, to be written again in place by the level's next DIR.
class ListingsKept {
 public:
  explicit ListingsKept(platform::Interpreter& interpreter) : interpreter_(interpreter) {
    KeepDirListings(interpreter_, true);
  }
  ~ListingsKept() { KeepDirListings(interpreter_, false); }
  ListingsKept(const ListingsKept&) = delete;
  ListingsKept& operator=(const ListingsKept&) = delete;

 private:
  platform::Interpreter& interpreter_;
};

void SearchLevel(Walk& walk, const std::string& startDir, int depth);

// Reads the directory's listing entry by entry: shows the files that match
// and descends into the subdirectories, in listing order.
void WalkListing(Walk& walk, const std::string& startDir, int depth, CapturedListing& listing) {
  ProgramState& state = walk.state;
  Console& console = state.console;
  for (;;) {
    EntryKind entryKind = EntryKind::None;
    std::string rawLine;
    const std::string name = listing.Next(state, entryKind, rawLine);
    if (state.ErrorStands()) break;
    if (entryKind == EntryKind::File) {
      if (MatchesPattern(BuildCandidate(name, walk.pattern.nameWild, walk.pattern.extWild),
                         walk.pattern.pattern) &&
          !IsOwnTempFile(state, startDir, name)) {
        ShowMatch(walk, startDir, name, ResultLine(startDir, name, rawLine));
        if (HitChosen(walk.page)) break;
      }
    } else if (entryKind == EntryKind::Directory) {
      SearchLevel(walk, startDir + name + "\\", depth + 1);
      // An error below, or a hit chosen there, ends every level at once.
      if (state.ErrorStands() || HitChosen(walk.page)) break;
      ShowSearchHeading(console, startDir);
    }
    // A waiting ESC stays in the buffer, so every level above stops too.
    if (entryKind == EntryKind::None || console.KeyWaitingInWalk() == key::Esc) break;
  }
}

void SearchLevel(Walk& walk, const std::string& startDir, int depth) {
  ProgramState& state = walk.state;
  ShowSearchHeading(state.console, startDir);

  const std::optional<OwnTemporaries::Claimed> claimed = LevelFile(walk, depth);
  if (!claimed) {
    state.ErrorTrap(DosError::AccessDenied);
    return;
  }

  // A directory whose DIR line the interpreter would refuse (a host tree
  // deeper than DOS paths reach) or whose name could change what the line
  // does is passed over; the search goes on with the next entry above.
  const std::string& tempName = claimed->name;
  const std::string commandLine = DirCommandLine(startDir, tempName);
  if (!IsRunnableDirCommand(startDir, commandLine)) return;
  if (!WriteListing(state, commandLine, tempName)) return;

  // The text just written is read as it was kept; where it was not (the
  // DIR of another interpreter, a write that failed), the captured listing
  // is read from the file claimed for it, never through a symbolic link.
  CapturedListing listing;
  listing.text = TakeDirListing(state.platform.interpreter);
  if (listing.text) {
    listing.rest = *listing.text;
    WalkListing(walk, startDir, depth, listing);
    return;
  }
  Result<ProgramFile> opened = OpenOwnFileToRead(claimed->hostPath);
  if (!state.Trap(opened) || state.ErrorStands()) return;
  listing.file = std::move(*opened);
  WalkListing(walk, startDir, depth, listing);
  CloseFile(state, listing.file);
}

}  // namespace

void SearchFiles(ProgramState& state, const SearchRequest& request, SearchTally& tally, HitPage* page) {
  Walk walk{state, request.pattern, tally, page, {}};
  const ListingsKept kept(state.platform.interpreter);
  SearchLevel(walk, request.startDir, request.depth);
}

}  // namespace tolv
