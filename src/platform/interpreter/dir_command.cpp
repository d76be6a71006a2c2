#include <sys/stat.h>

#include "platform/dos/host_entries.h"
#include "platform/interpreter/builtin_commands.h"
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/dir_format.h"

namespace tolv::platform {
namespace {

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// The directory part of a search specification, as DOS cuts it: up to the
// last "\", else up to the drive's ":", else nothing.
std::string_view DirectoryPart(std::string_view spec) {
  std::size_t slash = spec.rfind('\\');
  if (slash != std::string_view::npos) return spec.substr(0, slash + 1);
  if (spec.size() >= 2 && spec[1] == ':') return spec.substr(0, 2);
  return {};
}

std::string_view NamePart(std::string_view spec) { return spec.substr(DirectoryPart(spec).size()); }

// "." or ".." from the host directory's own time stamp.
std::optional<DosEntry> DotEntry(std::string name, std::optional<std::time_t> changed) {
  if (!changed) return std::nullopt;
  DosEntry e;
  e.name = std::move(name);
  e.attributes = attr::Directory;
  SetDosTime(e, *changed);
  return e;
}

std::optional<DosEntry> DotEntry(std::string name, const HostPath& host) {
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) return std::nullopt;
  return DotEntry(std::move(name), st.st_mtime);
}

std::string Line(std::string_view text) { return std::string(text) + std::string(kLineEnd); }

// The search specification DIR lists and the DOS name of its directory, as
// DIR reads them from its arguments.
struct DirTarget {
  std::string spec;
  std::string dirPart;
  char drive = 0;
};

DirTarget ReadDirTarget(const HostDos& dos, std::string_view arguments) {
  DirTarget t;
  std::string& spec = t.spec;
  for (const std::string& w : Words(arguments)) {
    if (w.front() != '/') {
      spec = w;
      break;
    }
  }
  if (spec.empty()) {
    spec = "*.*";
  } else if (spec.back() == '\\' || (spec.size() == 2 && spec[1] == ':')) {
    spec += "*.*";
  } else if (!HasWildcard(spec)) {
    Result<ResolvedName> named = dos.Resolve(spec);
    if (named && named->IsDirectory()) spec += "\\*.*";
  }

  std::string& dirPart = t.dirPart;
  dirPart = std::string(DirectoryPart(spec));
  t.drive =
      dirPart.size() >= 2 && dirPart[1] == ':' ? static_cast<char>(dirPart[0] & ~0x20) : dos.CurrentDrive();
  // "C:" alone names the drive's current directory.
  if (dirPart.empty()) {
    dirPart = ".";
  } else if (dirPart.size() == 2) {
    dirPart += '.';
  } else if (dirPart.size() > 1 && dirPart.back() == '\\' && dirPart != std::string(1, dirPart[0]) + ":\\") {
    dirPart.pop_back();  // "C:\UTIL\" names the directory C:\UTIL
  }
  return t;
}

}  // namespace

DirRequest ReadDirRequest(const HostDos& dos, std::string_view arguments) {
  DirTarget t = ReadDirTarget(dos, arguments);
  DirRequest request;
  request.spec = std::move(t.spec);
  request.dirPart = std::move(t.dirPart);
  request.drive = t.drive;
  if (!dos.IsMapped(t.drive)) {
    request.failure = DosError::InvalidDrive;
  } else if (!dos.IsReady(t.drive)) {
    request.failure = DosError::DriveNotReady;
  } else if (Result<ResolvedName> dir = dos.ResolveDirectory(request.dirPart); !dir) {
    request.failure = dir.code();
  } else if (!dir->exists) {
    request.failure = DosError::PathNotFound;
  } else {
    request.dir = std::move(*dir);
  }
  return request;
}

std::optional<HostPath> DirListedDirectory(const DirRequest& request) {
  if (request.failure != DosError::None) return std::nullopt;
  return request.dir.host;
}

std::optional<HostPath> DirListedDirectory(const HostDos& dos, std::string_view arguments) {
  return DirListedDirectory(ReadDirRequest(dos, arguments));
}

std::string DirCommand(const HostDos& dos, std::string_view arguments) {
  return DirCommand(dos, ReadDirRequest(dos, arguments));
}

std::string DirCommand(const HostDos& dos, const DirRequest& request) {
  const std::string& spec = request.spec;
  if (request.failure != DosError::None) return Line(DirFailureMessage(request.failure, request.drive));
  const ResolvedName& dir = request.dir;

  DirListing listing;
  listing.drive = dir.drive;
  listing.directory = dir.dosPath;
  // The entries come from the directory resolved already where the
  // specification names that same directory (it does but for a "/" in it).
  const SearchSpec cut = SplitSearchSpec(spec);
  const bool resolved = cut.directory == request.dirPart || (cut.directory.empty() && request.dirPart == ".");
  std::string_view name = NamePart(spec);
  const bool root = listing.directory.size() <= 3;
  const bool dots = !root && (name == "*.*" || name == "*");
  // The times of "." and ".." come with the entries where the directory
  // is open for them.
  std::optional<DirectoryTimes> times;
  Result<std::vector<DosEntry>> found =
      resolved ? dos.FindIn(dir, cut.pattern, attr::Directory, dots ? &times : nullptr)
               : dos.Find(spec, attr::Directory);
  if (!found) {
    if (found.code() != DosError::FileNotFound) return Line(DirFailureMessage(found.code(), request.drive));
  } else {
    listing.entries = std::move(*found);
  }
  if (dots && times) {
    listing.self = DotEntry(".", times->self);
    listing.parent = DotEntry("..", times->parent);
  } else if (dots) {
    listing.self = DotEntry(".", dir.host / ".");
    listing.parent = DotEntry("..", dir.host / "..");
  }
  Result<std::uint64_t> freeBytes = dos.DiskFree(dir.drive);
  if (freeBytes) listing.freeBytes = *freeBytes;
  return FormatDirListing(listing);
}

}  // namespace tolv::platform
