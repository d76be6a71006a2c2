// The walk of a directory tree: one DIR run per directory into the level's
// temporary file, the matching of its files, the result lines and pages,
// and the descent into its subdirectories in listing order.
#include "search/search_files.h"

#include <string>

#include "fs/command_interpreter.h"
#include "fs/host_queries.h"
#include "search/search_screen.h"

namespace tolv {
namespace {

constexpr std::string_view kTempPrefix = "T@L@";
constexpr int kFileNotFound = 53;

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

// A host directory path as the DOS layer builds it, without a trailing
// separator, so that "/c/SUB/" and "/c/SUB" compare equal.
std::string DirectoryKey(const platform::HostPath& dir) {
  std::string key = dir.lexically_normal().native();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

// The search's own listing files lie in the current directory while it
// runs and are deleted at its end; they are not results. Both paths come
// from the DOS layer, which builds them from the drive's root and the host
// names, so comparing them needs no look at the disk.
bool IsOwnTempFile(ProgramState& state, const std::string& startDir, std::string_view name) {
  if (!IsTempName(name)) return false;
  auto resolved = ResolveName(state.dos, startDir);
  if (!resolved) return false;
  return DirectoryKey(resolved->host) == DirectoryKey(CurrentHostDirectory(state.dos));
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

void ShowMatch(ProgramState& state, const std::string& startDir, const std::string& line, int& resultRow,
               int& foundCount) {
  ShowResultLine(state.console, line, resultRow);
  ++resultRow;
  ++foundCount;
  if (resultRow > 23) {
    resultRow = 3;
    PausePage(state);
    ShowSearchHeading(state.console, startDir);
  }
}

}  // namespace

std::string SearchTempName(int depth) { return std::string(kTempPrefix) + std::to_string(depth); }

std::string DirCommandLine(std::string_view startDir, int depth) {
  return "DIR " + std::string(startDir) + "*.* > " + SearchTempName(depth);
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

void SearchFiles(ProgramState& state, const std::string& startDir, int depth,
                 const std::string& searchPattern, int nameWild, int extWild, int& resultRow,
                 int& foundCount) {
  Console& console = state.console;
  ShowSearchHeading(console, startDir);

  // A directory whose DIR line the interpreter would refuse (a host tree
  // deeper than DOS paths reach) or whose name could change what the line
  // does is passed over; the search goes on with the next entry above.
  const std::string commandLine = DirCommandLine(startDir, depth);
  if (!IsRunnableDirCommand(startDir, commandLine)) return;

  // A listing left from an earlier directory of this level must never be
  // read as this one's: the old file goes first, and a file that cannot be
  // replaced (read-only, a directory that cannot be written) is an error.
  state.dos.DeleteFile(SearchTempName(depth));
  if (state.dos.DosFailed() != 0 && state.dos.DosErrorCode() != kFileNotFound) {
    state.ErrorTrap(state.dos.DosErrorCode());
    return;
  }
  state.RunCommand(commandLine);
  if (state.errorCode != 0) return;

  // The captured listing is never read through a symbolic link.
  ProgramFile listing = OpenFile(state, SearchTempName(depth), FileMode::Input, /*followLink=*/false);
  if (state.errorCode != 0 || !listing.IsOpen()) return;

  for (;;) {
    int entryKind = 0;
    std::string rawLine;
    const std::string name = ReadDirLine(state, listing, entryKind, rawLine);
    if (state.errorCode != 0) break;
    if (entryKind == 1) {
      if (MatchesPattern(BuildCandidate(name, nameWild, extWild), searchPattern) &&
          !IsOwnTempFile(state, startDir, name)) {
        ShowMatch(state, startDir, ResultLine(startDir, name, rawLine), resultRow, foundCount);
      }
    } else if (entryKind == 2) {
      SearchFiles(state, startDir + name + "\\", depth + 1, searchPattern, nameWild, extWild, resultRow,
                  foundCount);
      // An error below ends every level at once.
      if (state.errorCode != 0) break;
      ShowSearchHeading(console, startDir);
    }
    // A waiting ESC stays in the buffer, so every level above stops too.
    if (entryKind == 0 || console.KeyWaiting() == key::Esc) break;
  }
  CloseFile(state, listing);
}

}  // namespace tolv
