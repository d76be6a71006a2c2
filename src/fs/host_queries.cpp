#include "fs/host_queries.h"

namespace tolv {

std::optional<platform::ResolvedName> ResolveName(const DosServices& dos, std::string_view dosName) {
  auto resolved = dos.Host().Resolve(dosName);
  if (!resolved) return std::nullopt;
  return *resolved;
}

std::optional<platform::FileIdentity> FileIdentityNow(const DosServices& dos, std::string_view dosName) {
  return dos.Host().IdentityNow(dosName);
}

std::optional<std::string> CurrentDosName(const DosServices& dos, const platform::HostPath& hostPath) {
  return dos.Host().DosNameOf(hostPath);
}

std::optional<std::string> RealCurrentDirName(const DosServices& dos) {
  return dos.Host().RealCurrentDirName();
}

platform::HostPath CurrentHostDirectory(const DosServices& dos) { return dos.Host().CurrentHostDir(); }

bool AccessDenied(const DosServices& dos, std::string_view dosName) {
  auto resolved = dos.Host().Resolve(dosName);
  return !resolved && resolved.code() == DosError::AccessDenied;
}

bool DriveIsReady(const DosServices& dos, char letter) { return dos.Host().IsReady(letter); }

bool DriveIsWriteProtected(const DosServices& dos, char letter) {
  return dos.Host().IsWriteProtected(letter);
}

std::vector<std::string> CurrentDirectories(const DosServices& dos) {
  const platform::HostDos& host = dos.Host();
  std::vector<std::string> dirs;
  for (char letter : host.MappedDrives()) {
    auto current = host.CurrentDir(letter);
    if (current) dirs.push_back(std::string(1, letter) + ":" + *current);
  }
  return dirs;
}

std::optional<std::vector<platform::DosEntry>> ListResolvedDirectory(const DosServices& dos,
                                                                     const platform::ResolvedName& dir) {
  auto entries = dos.Host().ListDirectory(dir.host);
  if (!entries) return std::nullopt;
  return std::move(*entries);
}

RenameOutcome RenameFileEntry(DosServices& dos, std::string_view fromDos, std::string_view toDos) {
  return dos.Host().RenameFile(fromDos, toDos);
}

platform::HostDos::FileMove LocateFileMove(const DosServices& dos, std::string_view fromDos,
                                           std::string_view toDos) {
  return dos.Host().LocateFileMove(fromDos, toDos);
}

RenameOutcome RenameFileEntry(DosServices& dos, platform::HostDos::FileMove& move) {
  return dos.Host().RenameFile(move);
}

Result<platform::HostDos::TreeCount> CountDirectoryTree(const DosServices& dos, std::string_view dosName) {
  return dos.Host().CountTree(dosName);
}

platform::HostDos::TreeStop RemoveDirectoryTree(DosServices& dos, std::string_view dosName,
                                                const platform::HostDos::TreeCount& counted) {
  return dos.Host().RemoveTree(dosName, counted);
}

Result<platform::HostDos::EntryLook> LookAtEntry(const DosServices& dos, std::string_view dosName) {
  return dos.Host().LookAtEntry(dosName);
}

DosError RenameEntry(DosServices& dos, std::string_view dosName, const platform::HostDos::EntryLook& looked,
                     std::string_view newHostName) {
  auto renamed = dos.Host().RenameEntry(dosName, looked, newHostName);
  return renamed ? DosError::None : renamed.code();
}

}  // namespace tolv
