/*
 * Passes questions about the host's files and drives from a DosServices to the HostDos behind it,
 * which does the work. Functions given a DosServices reach that object through HostOf; the others
 * call platform functions directly. Some failures keep their code, others become an empty
 * optional. Nothing is cached here, so an answer holds only while the host's files stay as they
 * were.
 */
#include "fs/host_queries.h"

#include "fs/host_access.h"
#include "platform/dos/claimed_temporaries.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/host_name_component.h"

namespace tolv {

namespace {

// The two overloads carry constness through: a const DosServices gives only a const HostDos.
// RemoveDirectoryTree and RenameEntry take a non-const one and so get the second.
const platform::HostDos& HostOf(const DosServices& dos) { return HostAccess::Of(dos); }
platform::HostDos& HostOf(DosServices& dos) { return HostAccess::Of(dos); }

}  // namespace

// Drops the reason for a failure; ResolveOrFailure keeps it for callers that must report it.
std::optional<ResolvedName> ResolveName(const DosServices& dos, std::string_view dosName) {
  auto resolved = HostOf(dos).Resolve(dosName);
  if (!resolved) return std::nullopt;
  return std::move(*resolved);
}

Result<ResolvedName> ResolveOrFailure(const DosServices& dos, std::string_view dosName) {
  return HostOf(dos).Resolve(dosName);
}

Result<std::vector<DosEntry>> FindEntries(const DosServices& dos, std::string_view spec, std::uint8_t mask) {
  return HostOf(dos).Find(spec, mask);
}

std::optional<FileIdentity> FileIdentityNow(const DosServices& dos, std::string_view dosName) {
  return HostOf(dos).IdentityNow(dosName);
}

std::optional<std::string> CurrentDosName(const DosServices& dos, const HostPath& hostPath) {
  return HostOf(dos).DosNameOf(hostPath);
}

std::optional<std::string> RealCurrentDirName(const DosServices& dos) {
  return HostOf(dos).RealCurrentDirName();
}

HostPath CurrentHostDirectory(const DosServices& dos) { return HostOf(dos).CurrentHostDir(); }

// Resolves the name afresh. A failure with any other code also gives false, so false does not mean
// that the name exists.
bool AccessDenied(const DosServices& dos, std::string_view dosName) {
  auto resolved = HostOf(dos).Resolve(dosName);
  return !resolved && resolved.code() == DosError::AccessDenied;
}

bool DriveIsReady(const DosServices& dos, char letter) { return HostOf(dos).IsReady(letter); }

bool DriveIsWriteProtected(const DosServices& dos, char letter) {
  return HostOf(dos).IsWriteProtected(letter);
}

std::vector<std::string> CurrentDirectories(const DosServices& dos) {
  const platform::HostDos& host = HostOf(dos);
  std::vector<std::string> dirs;
  for (char letter : host.MappedDrives()) {
    auto current = host.CurrentDir(letter);
    // A drive whose current directory cannot be had is left out, so the list may be shorter than
    // the mapped drives. For drive C and \WORK the entry is C:\WORK.
    if (current) dirs.push_back(std::string(1, letter) + ":" + *current);
  }
  return dirs;
}

std::optional<std::vector<DosEntry>> ListResolvedDirectory(const DosServices& dos, const ResolvedName& dir) {
  auto entries = HostOf(dos).ListDirectory(dir.host);
  if (!entries) return std::nullopt;
  return std::move(*entries);
}

Result<TreeCount> CountDirectoryTree(const DosServices& dos, std::string_view dosName) {
  return HostOf(dos).CountTree(dosName);
}

// `counted` is the result of CountDirectoryTree, which therefore has to run first.
TreeStop RemoveDirectoryTree(DosServices& dos, std::string_view dosName, const TreeCount& counted) {
  return HostOf(dos).RemoveTree(dosName, counted);
}

Result<EntryLook> LookAtEntry(const DosServices& dos, std::string_view dosName) {
  return HostOf(dos).LookAtEntry(dosName);
}

// `looked` comes from an earlier LookAtEntry. Success is turned into DosError::None, so callers
// compare with that.
DosError RenameEntry(DosServices& dos, std::string_view dosName, const EntryLook& looked,
                     std::string_view newHostName) {
  auto renamed = HostOf(dos).RenameEntry(dosName, looked, newHostName);
  return renamed ? DosError::None : renamed.code();
}

std::optional<std::string> ReadWalkedFile(const WalkedDirectory& dir, const std::string& hostName,
                                          std::size_t limit) {
  return platform::HostDos::ReadWalkedFile(dir, hostName, limit);
}

void ClaimTemporary(const DosServices& dos, const std::string& hostPath) {
  platform::ClaimTemporary(HostOf(dos).Places(), hostPath);
}

void SweepClaimedIn(const DosServices& dos, const std::string& hostDir) {
  platform::SweepClaimedIn(HostOf(dos).Places(), hostDir);
}

void ReleaseTemporary(const std::string& hostPath) { platform::ReleaseTemporary(hostPath); }

std::string HostNameComponent(std::string_view hostName) { return platform::HostNameComponent(hostName); }

bool IsHostNameAllowed(std::string_view hostName) { return platform::IsHostNameAllowed(hostName); }

bool IsValid83(std::string_view name) { return platform::IsValid83(name); }

}  // namespace tolv
