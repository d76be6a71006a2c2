#pragma once
// Host facts that the file manager and the search need beside the DOS
// services: name resolution, the drives' current directories, a directory's
// entries, the rename a move of a file tries first. None of them touches the
// services' failure code.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"
#include "util/rename_outcome.h"

namespace tolv {

// The resolved form of a DOS name; nothing when it cannot be resolved.
std::optional<platform::ResolvedName> ResolveName(const DosServices& dos, std::string_view dosName);
// Which file a DOS name names now (see HostDos::IdentityNow).
std::optional<platform::FileIdentity> FileIdentityNow(const DosServices& dos, std::string_view dosName);
// The DOS name of the directory the current directory really is, where a
// link led to it (see HostDos::RealCurrentDirName).
std::optional<std::string> RealCurrentDirName(const DosServices& dos);
// The DOS name an existing host file has now (see HostDos::DosNameOf).
std::optional<std::string> CurrentDosName(const DosServices& dos, const platform::HostPath& hostPath);
// The host directory that the current drive's current directory maps to.
platform::HostPath CurrentHostDirectory(const DosServices& dos);
// True when the DOS name cannot be resolved because a directory on its way
// may not be searched or read: the access error, not a missing name.
bool AccessDenied(const DosServices& dos, std::string_view dosName);
// True when the drive's root exists and can be read.
bool DriveIsReady(const DosServices& dos, char letter);
// True when the drive is mapped write-protected or its file system is
// mounted read-only.
bool DriveIsWriteProtected(const DosServices& dos, char letter);
// The current directory of every mapped drive, as "X:\PATH".
std::vector<std::string> CurrentDirectories(const DosServices& dos);
// The entries of a resolved directory; nothing when it cannot be read.
std::optional<std::vector<platform::DosEntry>> ListResolvedDirectory(const DosServices& dos,
                                                                     const platform::ResolvedName& dir);
// Moves an ordinary writable file that is no link by renaming it, each name
// located once: renamed, to be copied instead (see HostDos::RenameFile), or
// failed with the rename's code.
RenameOutcome RenameFileEntry(DosServices& dos, std::string_view fromDos, std::string_view toDos);
// The two names of such a move, located once ahead of it (see
// HostDos::LocateFileMove), and the move of the names so located.
platform::HostDos::FileMove LocateFileMove(const DosServices& dos, std::string_view fromDos,
                                           std::string_view toDos);
RenameOutcome RenameFileEntry(DosServices& dos, platform::HostDos::FileMove& move);

// The tree of an existing directory, counted for a tree delete, and its
// removal (see HostDos::CountTree and HostDos::RemoveTree).
Result<platform::HostDos::TreeCount> CountDirectoryTree(const DosServices& dos, std::string_view dosName);
platform::HostDos::TreeStop RemoveDirectoryTree(DosServices& dos, std::string_view dosName,
                                                const platform::HostDos::TreeCount& counted);

// An existing entry's host name and identity, and the rename of that very
// entry within its directory (see HostDos::LookAtEntry, RenameEntry).
Result<platform::HostDos::EntryLook> LookAtEntry(const DosServices& dos, std::string_view dosName);
DosError RenameEntry(DosServices& dos, std::string_view dosName, const platform::HostDos::EntryLook& looked,
                     std::string_view newHostName);

}  // namespace tolv
