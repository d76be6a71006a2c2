#pragma once
// The program's own temporary files: a copy on its way, a file being
// replaced, the write probe. Each is made without a name (O_TMPFILE) where
// the file system allows, so that a kill leaves nothing behind; it gets a
// name only when complete. Where a name is needed meanwhile, it is one of
// the program's own form, ".tolv-KIND-PID-XXXXXX", created exclusively
// (never over anything) and locked while in use, so that a later listing
// can tell one left by a process that is gone from anything else.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolv::platform {

// Record: the record of a claimed temporary (see claimed_temporaries.h).
enum class TempKind { Copy, Write, Probe, Record };

// What tells one file from any other made under its name later: device,
// inode and, where the file system keeps it, the time it was made.
struct FileMark {
  dev_t dev = 0;
  ino_t ino = 0;
  long long bornSec = 0;
  long bornNsec = 0;
  bool operator==(const FileMark&) const = default;
};
// The mark of the open file `fd`; nothing where it cannot be told.
std::optional<FileMark> MarkOf(int fd);
// The mark as one line of text ("DEV INO SEC NSEC"), and read back.
std::string MarkText(const FileMark& mark);
std::optional<FileMark> MarkFromText(std::string_view text);

// A new file without a name in the directory open as `dirFd`, for writing,
// with mode 0600. -1 with errno set where it cannot be made.
int OpenAnonymous(int dirFd);
// For tests: OpenAnonymous fails as on a file system that cannot make such
// files, while `on`.
void UseNamedTemporariesOnly(bool on);
// Whether a failure of OpenAnonymous means the file system cannot make such
// files (rather than that nothing may be made there).
bool AnonymousUnsupported(int err);
// Gives the anonymous file `fd` the name `name` in `dirFd`; never replaces
// anything (EEXIST). 0 or an errno value.
int NameAnonymous(int fd, int dirFd, const std::string& name);
// Gives the anonymous file `fd` a free name of the program's own form in
// `dirFd`, locked as the program's own; `name` receives it. 0 or an errno
// value.
int NameAsTemporary(int fd, int dirFd, TempKind kind, std::string& name);
// Creates a new file of a free name of the program's own form in `dirFd`
// (mode 0600, locked); `name` receives it. The descriptor, or -1 with errno
// set.
int CreateNamedTemporary(int dirFd, TempKind kind, std::string& name);

// Removes the temporaries of the program's own form that this process named
// last (a few, in whatever directories), where they are still there: a copy
// or a log between being named and being renamed into place. For the
// handler of a signal that ends the program (async-signal-safe; it acts
// only in the process that named them).
void RemoveNamedAtEnd();

// Whether a host name has the program's own temporary form.
bool IsOwnTemporaryName(std::string_view name);
// Removes those of `names` (entries of `dirFd`) that are temporaries left
// by a process that is gone: of the program's own form, naming a process
// that no longer runs, a regular file that nobody holds locked. A record
// of a claimed temporary takes the file it names along where that is still
// the file it recorded. True when anything was removed.
bool RemoveStaleTemporaries(int dirFd, const std::vector<std::string>& names);

}  // namespace tolv::platform
