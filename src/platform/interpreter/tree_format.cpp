/*
 * Draws a directory tree as code page 437 text, depth first, with an explicit stack in place of
 * recursion. Each level holds its filtered subdirectories and the position reached among them; a
 * drawn directory with shown children pushes a level, and a finished level is popped so that its
 * parent goes on. Directories are listed through the caller's callback just after their own line
 * is drawn.
 */
#include "platform/interpreter/tree_format.h"

#include "platform/interpreter/dir_format.h"

namespace tolv::platform {
namespace {

// Code page 437 line characters.
constexpr char kVertical = '\xB3';    // 179 │
constexpr char kTee = '\xC3';         // 195 ├
constexpr char kHorizontal = '\xC4';  // 196 ─
constexpr char kCorner = '\xC0';      // 192 └

struct Level {
  HostPath host;
  std::vector<DosEntry> subdirs;
  // Index of the child to draw next; equal to subdirs.size() once the level is done.
  std::size_t next = 0;
  std::string prefix;  // drawn before the branch of every child of this level
};

// A failed listing gives an empty list, so an unreadable directory below the start is drawn like
// one without children.
std::vector<DosEntry> Subdirectories(std::optional<std::vector<DosEntry>> entries) {
  std::vector<DosEntry> dirs;
  if (!entries) return dirs;
  for (DosEntry& e : *entries) {
    if (ShownByTree(e)) dirs.push_back(std::move(e));
  }
  return dirs;
}

}  // namespace

bool ShownByTree(const DosEntry& entry) { return entry.IsDirectory() && !(entry.attributes & attr::Hidden); }

std::string FormatTreeHeader(char drive) {
  std::string out;
  out += std::string("Directory PATH listing for drive ") + drive + ":";
  out += kLineEnd;
  out += std::string("Volume in drive ") + drive + " has no label";
  out += kLineEnd;
  out += kLineEnd;
  return out;
}

std::optional<std::string> FormatTreeBody(std::string_view startLine, const HostPath& startHost,
                                          const DirectoryLister& list) {
  std::optional<std::vector<DosEntry>> top = list(startHost);
  if (!top) return std::nullopt;
  std::vector<Level> stack;
  stack.push_back(Level{startHost, Subdirectories(std::move(top)), 0, ""});
  std::string out;
  // Tested after filtering: a start whose subdirectories are all hidden gets this message too,
  // without the start line.
  if (stack.back().subdirs.empty()) {
    out += kNoSubdirectories;
    out += kLineEnd;
    return out;
  }
  out += startLine;
  out += kLineEnd;
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.subdirs.size()) {
      stack.pop_back();
      continue;
    }
    const DosEntry& dir = level.subdirs[level.next++];
    // `next` has already moved on: with three children it is 3 while the third is drawn, which
    // gets the corner.
    bool last = level.next == level.subdirs.size();
    out += level.prefix;
    out += last ? kCorner : kTee;
    out.append(3, kHorizontal);
    out += dir.name;
    out += kLineEnd;
    if (dir.symlink) continue;  // listed, never entered: no loops
    HostPath childHost = level.host / dir.hostName;
    // Four columns, as wide as the branch itself. Below a last child they stay blank; otherwise
    // the vertical line runs on to the next sibling.
    std::string childPrefix = level.prefix + (last ? std::string(4, ' ') : std::string(1, kVertical) + "   ");
    std::vector<DosEntry> children = Subdirectories(list(childHost));
    if (!children.empty())
      stack.push_back(Level{std::move(childHost), std::move(children), 0, std::move(childPrefix)});
    // `level` may dangle after the push; it is not used again in this pass.
  }
  return out;
}

}  // namespace tolv::platform
