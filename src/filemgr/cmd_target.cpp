/*
 * Turns a typed directory text into a resolved name and answers questions from it. The existence
 * check, the comparison and the log name all go through ResolveDirectory, which drops trailing
 * backslashes first. A text that is empty or cannot be resolved counts as not existing and as
 * equal to nothing, while the log name is then made from the text itself.
 */
#include "filemgr/cmd_target.h"

#include "fs/host_queries.h"
#include "model/directory_log.h"

namespace tolv::cmd {

namespace {

// A directory text without trailing backslashes, except where the backslash
// is the root itself ("\", "C:\").
std::string WithoutTrailingBackslash(std::string_view dosDir) {
  std::string text(dosDir);
  // "C:\TEMP\" becomes "C:\TEMP", but "C:\" stops at three characters and "\" at one, since
  // without the backslash they would no longer mean the root.
  while (text.size() > 1 && text.back() == '\\' && !(text.size() == 3 && text[1] == ':')) {
    text.pop_back();
  }
  return text;
}

bool IsDriveRoot(const ResolvedName& name) {
  return name.dosPath.size() == 3 && name.dosPath[1] == ':' && name.dosPath[2] == '\\';
}

HostPath Normalised(const HostPath& path) {
  HostPath p = path.lexically_normal();
  // Normalising keeps a final separator as an empty file name, so "/a/b/" would differ from
  // "/a/b"; taking the parent makes them equal.
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

}  // namespace

std::optional<ResolvedName> ResolveDirectory(DosServices& dos, std::string_view dosDir) {
  if (dosDir.empty()) return std::nullopt;
  return ResolveName(dos, WithoutTrailingBackslash(dosDir));
}

bool DirectoryExists(ProgramState& state, std::string_view dosDir) {
  auto resolved = ResolveDirectory(state.dos, dosDir);
  if (!resolved) return false;
  if (IsDriveRoot(*resolved)) return DriveIsReady(state.dos, resolved->drive);
  return resolved->IsDirectory();
}

bool SameDirectory(ProgramState& state, std::string_view a, std::string_view b) {
  auto ra = ResolveDirectory(state.dos, a);
  auto rb = ResolveDirectory(state.dos, b);
  if (!ra || !rb) return false;
  if (ra->dosPath == rb->dosPath) return true;
  // Two drives may map the same host directory.
  return Normalised(ra->host) == Normalised(rb->host);
}

// Looks at the shape only: "1:" passes too, and CheckTargetAnswer tests the letter against the
// drives afterwards.
bool IsDriveAnswer(std::string_view answer) {
  if (answer.size() == 2) return answer[1] == ':';
  if (answer.size() == 3) return answer[2] == '\\' && answer.find(':') != std::string_view::npos;
  return false;
}

std::string TargetDirectoryText(std::string_view copyTarget) {
  std::string target(copyTarget);
  // The result is ready for a file name to be appended directly: "TEMP" becomes "TEMP\", "A:"
  // stays.
  if (!target.empty() && target.back() != ':' && target.back() != '\\') target += '\\';
  return target;
}

std::string TargetLogName(ProgramState& state, std::string_view targetDir) {
  if (auto resolved = ResolveDirectory(state.dos, targetDir)) {
    std::string name = resolved->dosPath;
    LogFileName(name, resolved->dosPath);
    return name;
  }
  std::string name = WithoutTrailingBackslash(targetDir);
  LogFileName(name, std::string(targetDir) + "*.*");
  return name;
}

}  // namespace tolv::cmd
