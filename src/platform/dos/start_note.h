#pragma once
// What to tell a user who started TOLV where the default drives allow no
// writing: outside $HOME the start directory lies on D:, which the default
// mapping write-protects, and every writing command there is refused.
#include <string>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

struct StartPlace {
  HostPath directory;             // where TOLV started, as the host names it
  HostPath home;                  // the root of C:
  bool defaultDrives = false;     // TOLV_DRIVES was unset or empty
  bool onWriteProtected = false;  // the start drive is mapped write-protected
  bool writable = false;          // the user may write in the directory
};

// The place a host that has just started in the working directory
// (StartInWorkingDirectory) started in.
StartPlace StartPlaceOf(const HostDos& host);

// Two lines (each ending in a newline) that name the drive the start
// directory is on and the mapping that makes it writable; empty when there
// is nothing to say: drives the user mapped, a start on a writable drive, a
// directory the user may not write anyway, the root itself.
std::string WriteProtectedStartNote(const StartPlace& start);

}  // namespace tolv::platform
