#pragma once
// The program's temporaries that carry names of their own (the search's
// T@L@n, the tree's dirtree.tmp): ordinary names a user's file may hold as
// well, so each is known by the very file the program made.
//
// A claimed name gets a record beside it, a hidden file of the program's
// own form (".tolv-temp-PID-XXXXXX", locked while the process lives) that
// holds the name and, once the file is made, its device and inode. So:
// - a signal that ends the program removes each claimed file that is still
//   the file it made, and the records (RemoveClaimedAtEnd, safe in a signal
//   handler; it also runs at exit);
// - what a SIGKILL leaves, a later listing of that directory (or a later
//   claim of a name there) recognises: a record whose process is gone and
//   that nobody holds locked names a file, which goes only while it is
//   still the recorded device and inode. A record without them (the kill
//   came before the file was made) removes itself and nothing else.
// A file under a claimed name that is not the one recorded (a user's,
// made after the program removed its own) is never touched.
#include <string>

namespace tolv::platform {

class WritePlaces;

// Claims the host file `path` (not there, or a file of this run's own) as
// one of the program's temporaries: its record is made beside it, where
// `places` lets the directory be written (else it gets none).
void ClaimTemporary(const WritePlaces& places, const std::string& path);
// The claimed file at `path` was opened as `fd` to be written: its identity
// goes into memory and into the record. Nothing for a path not claimed.
void ClaimedFileOpened(const std::string& path, int fd);
// The program removed the claimed file (or gives it up): it is forgotten
// and its record removed.
void ReleaseTemporary(const std::string& path);
// Removes every claimed file that is still the one recorded, and every
// record. Async-signal-safe; acts only in the process that claimed.
void RemoveClaimedAtEnd();
// Removes the stale records in the host directory `dir`, and the files they
// recorded where those are still the same (once per directory per run),
// where `places` lets the directory be written.
void SweepClaimedIn(const WritePlaces& places, const std::string& dir);

}  // namespace tolv::platform
