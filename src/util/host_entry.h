#pragma once
// The host's files as the DOS side sees them: host paths, which file or
// directory an entry is, a directory entry as a listing found it, a DOS name
// resolved onto the host, and what a tree delete, a rename or a tree walk
// hands back. Plain values: the platform fills them in, the layers above
// read them without reaching the platform.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "util/dos_error.h"

namespace tolv {

using HostPath = std::filesystem::path;

// DOS attribute bits.
namespace attr {
inline constexpr std::uint8_t ReadOnly = 0x01, Hidden = 0x02, System = 0x04, Directory = 0x10, Archive = 0x20;
}

// Which directory a path led to when it was looked at: its device and
// inode, which stay with the directory wherever it is moved.
struct DirIdentity {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const DirIdentity&) const = default;
};

// Which file a directory entry is: its device and inode, of the entry
// itself (a link's own, not its target's). Equal identities are the very
// same file, whatever it is called now.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// One entry of a host directory as DOS reports it.
struct DosEntry {
  std::string name;      // 8.3 name or alias, upper case: "README.TXT", "DOCUME~1"
  std::string hostName;  // the host's own name (bytes)
  FileIdentity identity;
  std::uint8_t attributes = 0;
  std::uint64_t size = 0;
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;  // clamped to 1980-2107
  bool symlink = false;                                                   // the host entry is a symbolic link
  bool IsDirectory() const { return attributes & attr::Directory; }
};

// A DOS name resolved onto the host.
struct ResolvedName {
  char drive = 'C';
  HostPath host;                // full host path; the last component may not exist
  bool exists = false;          // the last component exists
  std::string dosPath;          // normalised absolute DOS form, upper case: "C:\DOS\README.TXT"
  std::uint8_t attributes = 0;  // of the existing entry (0 when it does not exist)
  bool symlink = false;         // the existing entry is a symbolic link, or a directory mounted on
  // Where the resolve looked at them: the existing directory itself (not a
  // link), the directory that holds the last component, and the drive
  // root the walk started from.
  std::optional<DirIdentity> dirIdentity;
  std::optional<DirIdentity> parentIdentity;
  std::optional<DirIdentity> rootIdentity;
  bool IsDirectory() const { return exists && (attributes & attr::Directory); }
};

// A directory tree as a tree delete finds it: what it holds, and which
// directory it was.
struct TreeCount {
  std::uint64_t files = 0;        // every entry that is no directory (files, links, devices)
  std::uint64_t directories = 0;  // the directory itself and every one below it
  DirIdentity identity;           // of the directory itself
};

// Where a tree delete stopped: the failure code and the host names of the
// entry that could not go, below the tree's directory (none: the
// directory itself).
struct TreeStop {
  DosError code = DosError::None;
  std::vector<std::string> below;
};

// An existing entry as a command that acts on it found it: its host name
// and its identity.
struct EntryLook {
  std::string hostName;
  DirIdentity identity;
  bool directory = false;
};

// One directory of a walk over a tree, while it is visited.
struct WalkedDirectory {
  std::string dosPath;  // "C:\PHOTOS\2024\" (a root "C:\")
  std::string hostPath;
  int fd = -1;  // the directory, open while it is visited
  // Its regular files (no links): host name and DOS name.
  std::vector<std::pair<std::string, std::string>> files;
};

}  // namespace tolv
