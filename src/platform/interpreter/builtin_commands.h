#pragma once
// The interpreter's own commands, DIR and TREE: they read the drives
// through HostDos and return the text that goes to the terminal or the
// redirection file.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

// What DIR with given arguments lists, read from them and resolved once:
// the search specification, the directory it names and its drive, or why
// DIR reports a failure instead.
struct DirRequest {
  std::string spec;
  std::string dirPart;  // the directory's DOS name, as DIR cuts it from spec
  char drive = 0;
  DosError failure = DosError::None;  // InvalidDrive, DriveNotReady, or the directory's
  ResolvedName dir;                   // the listed directory (when failure is None)
};
DirRequest ReadDirRequest(const HostDos& dos, std::string_view arguments);

// DIR [spec] [/switches]: spec defaults to "*.*" in the current directory;
// a directory name, "X:" or a name ending in "\" lists that directory.
std::string DirCommand(const HostDos& dos, std::string_view arguments);
std::string DirCommand(const HostDos& dos, const DirRequest& request);
// The host directory DIR with these arguments lists; nothing where it
// would report a failure instead.
std::optional<HostPath> DirListedDirectory(const HostDos& dos, std::string_view arguments);
std::optional<HostPath> DirListedDirectory(const DirRequest& request);

// TREE [X: | dir] [/switches]: the directory tree from the root of the
// drive (the current drive when none is given) or from the named directory.
std::string TreeCommand(const HostDos& dos, std::string_view arguments);

}  // namespace tolv::platform
