#pragma once
// The interpreter's own commands, DIR and TREE: they read the drives
// through HostDos and return the text that goes to the terminal or the
// redirection file.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

// DIR [spec] [/switches]: spec defaults to "*.*" in the current directory;
// a directory name, "X:" or a name ending in "\" lists that directory.
std::string DirCommand(const HostDos& dos, std::string_view arguments);
// The host directory DIR with these arguments lists; nothing where it
// would report a failure instead.
std::optional<HostPath> DirListedDirectory(const HostDos& dos, std::string_view arguments);

// TREE [X: | dir] [/switches]: the directory tree from the root of the
// drive (the current drive when none is given) or from the named directory.
std::string TreeCommand(const HostDos& dos, std::string_view arguments);

}  // namespace tolv::platform
