/*
 * Carries out TREE: picks the start directory from the arguments, checks its drive, resolves it
 * and lets the tree formatter walk it through a callback. Failures come back as text in the
 * result, so the caller prints them like a normal listing.
 */
#include "platform/interpreter/builtin_commands.h"
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/dir_format.h"
#include "platform/interpreter/tree_format.h"

namespace tolv::platform {
namespace {

std::string Line(std::string_view text) { return std::string(text) + std::string(kLineEnd); }

}  // namespace

std::string TreeCommand(const HostDos& dos, std::string_view arguments) {
  std::string start;
  for (const std::string& w : Words(arguments)) {
    if (w.front() != '/') {
      start = w;
      break;
    }
  }
  // Clearing bit 0x20 makes a letter upper case: 'c' (0x63) becomes 'C' (0x43).
  char drive =
      start.size() >= 2 && start[1] == ':' ? static_cast<char>(start[0] & ~0x20) : dos.CurrentDrive();
  // Drive failures return before the header is built, so their message stands alone; a bad path is
  // reported below the header.
  if (!dos.IsMapped(drive)) return Line(DirFailureMessage(DosError::InvalidDrive, drive));
  if (!dos.IsReady(drive)) return Line(DirFailureMessage(DosError::DriveNotReady, drive));
  // "X:" and nothing at all mean the root of the drive.
  if (start.empty())
    start = std::string(1, drive) + ":\\";
  else if (start.size() == 2)
    start += '\\';

  std::string out = FormatTreeHeader(drive);
  Result<ResolvedName> dir = dos.Resolve(start);
  if (!dir || !dir->IsDirectory()) return out + Line("Invalid path - " + (dir ? dir->dosPath : start));
  // An empty optional means the directory could not be listed; the formatter gives up on that only
  // for the start directory.
  DirectoryLister lister = [&dos](const HostPath& host) -> std::optional<std::vector<DosEntry>> {
    // The tree shows directories only: plain files are never looked at.
    Result<std::vector<DosEntry>> entries = dos.ListSubdirectories(host);
    if (!entries) return std::nullopt;
    return std::move(*entries);
  };
  std::optional<std::string> body = FormatTreeBody(dir->dosPath, dir->host, lister);
  if (!body) return out + Line("Invalid path - " + dir->dosPath);
  return out + *body;
}

}  // namespace tolv::platform
