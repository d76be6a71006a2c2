#pragma once
// Host facts that the file manager and the search need beside the DOS
// services: name resolution, the drives' current directories, a directory's
// entries, the rename a move of a file tries first. None of them touches the
// services' failure code.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fs/dos_services.h"
#include "util/host_entry.h"
#include "util/result.h"

namespace tolv {

// The resolved form of a DOS name; nothing when it cannot be resolved.
std::optional<ResolvedName> ResolveName(const DosServices& dos, std::string_view dosName);
// The same, or the failure code of the resolve.
Result<ResolvedName> ResolveOrFailure(const DosServices& dos, std::string_view dosName);
// The entries a DOS search specification finds (see HostDos::Find): the
// code when nothing matches or the directory cannot be searched.
Result<std::vector<DosEntry>> FindEntries(const DosServices& dos, std::string_view spec, std::uint8_t mask);
// Which file a DOS name names now (see HostDos::IdentityNow).
std::optional<FileIdentity> FileIdentityNow(const DosServices& dos, std::string_view dosName);
// The DOS name of the directory the current directory really is, where a
// link led to it (see HostDos::RealCurrentDirName).
std::optional<std::string> RealCurrentDirName(const DosServices& dos);
// The DOS name an existing host file has now (see HostDos::DosNameOf).
std::optional<std::string> CurrentDosName(const DosServices& dos, const HostPath& hostPath);
// The host directory that the current drive's current directory maps to.
HostPath CurrentHostDirectory(const DosServices& dos);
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
std::optional<std::vector<DosEntry>> ListResolvedDirectory(const DosServices& dos, const ResolvedName& dir);
// The tree of an existing directory, counted for a tree delete, and its
// removal (see HostDos::CountTree and HostDos::RemoveTree).
Result<TreeCount> CountDirectoryTree(const DosServices& dos, std::string_view dosName);
TreeStop RemoveDirectoryTree(DosServices& dos, std::string_view dosName, const TreeCount& counted);

// An existing entry's host name and identity, and the rename of that very
// entry within its directory (see HostDos::LookAtEntry, RenameEntry).
Result<EntryLook> LookAtEntry(const DosServices& dos, std::string_view dosName);
DosError RenameEntry(DosServices& dos, std::string_view dosName, const EntryLook& looked,
                     std::string_view newHostName);

// The contents of a regular file of a directory being visited by
// DosServices::WalkTree (never through a link; nothing for anything else or
// on a failure), at most `limit` bytes.
std::optional<std::string> ReadWalkedFile(const WalkedDirectory& dir, const std::string& hostName,
                                          std::size_t limit);

// The program's own temporaries (see platform/dos/claimed_temporaries.h):
// claims the host file `hostPath` as one, so that an ending signal removes
// it and a later run knows it; sweeps away what a killed run left in the
// host directory `hostDir`; and drops the claim of a file that is gone.
void ClaimTemporary(const DosServices& dos, const std::string& hostPath);
void SweepClaimedIn(const DosServices& dos, const std::string& hostDir);
void ReleaseTemporary(const std::string& hostPath);

// Host names in DOS names: the component that names a host entry by its
// own name (see platform/dos/host_name_component.h), whether a host name
// may be given so, and whether a name is a valid 8.3 name.
std::string HostNameComponent(std::string_view hostName);
bool IsHostNameAllowed(std::string_view hostName);
bool IsValid83(std::string_view name);

}  // namespace tolv
