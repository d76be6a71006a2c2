/*
 * Turns a typed command word into a host file to run, together with the way to run it. The word
 * goes through the DOS name lookup first as typed, then, where that gave nothing runnable, with
 * extensions added. Each hit has to pass one shared test of file type, extension and access
 * rights, so both routes accept the same files.
 */
#include "platform/interpreter/program_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/interpreter/command_line.h"
#include "platform/interpreter/interpreter.h"

namespace tolv::platform {
namespace {

std::string HostExtension(const HostPath& hostFile) {
  std::string ext = hostFile.filename().extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  return ext;
}

// stat follows symbolic links, so a link to a regular file counts; `st` is filled for the caller's
// look at the mode bits.
bool IsRegularFile(const HostPath& hostFile, struct stat& st) {
  return stat(hostFile.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<FoundProgram> Runnable(const HostPath& host) {
  if (!IsProgramFile(host)) return std::nullopt;
  if (IsScriptFile(host)) {
    if (access(host.c_str(), R_OK) != 0) return std::nullopt;
    return FoundProgram{host, true};
  }
  // A script needs only read permission, as the shell reads it; this file is executed itself.
  if (access(host.c_str(), X_OK) != 0) return std::nullopt;
  return FoundProgram{host, false};
}

}  // namespace

bool IsScriptFile(const HostPath& hostFile) {
  std::string ext = HostExtension(hostFile);
  return EqualsIgnoreCase(ext, "bat") || EqualsIgnoreCase(ext, "sh");
}

bool IsProgramFile(const HostPath& hostFile) {
  struct stat st {};
  if (!IsRegularFile(hostFile, st)) return false;
  std::string ext = HostExtension(hostFile);
  // One execute bit for anyone is enough here; whether this user holds it is asked later by access
  // in Runnable.
  if (ext.empty()) return (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
  for (std::string_view known : {"com", "exe", "bat", "sh"}) {
    if (EqualsIgnoreCase(ext, known)) return true;
  }
  return false;
}

std::optional<FoundProgram> FindProgram(const HostDos& dos, std::string_view word) {
  if (word.empty()) return std::nullopt;
  Result<ResolvedName> named = dos.Resolve(word);
  if (named && named->exists) {
    // A hit that cannot be run does not end the search: a directory FOO still lets FOO.COM be
    // found.
    if (auto found = Runnable(named->host)) return found;
  }
  // Only a dot after the last backslash or colon counts as an extension: "C:\A.B\FOO" goes on to
  // the list below, "FOO.EXE" stops.
  std::size_t slash = word.find_last_of("\\:");
  std::string_view last = slash == std::string_view::npos ? word : word.substr(slash + 1);
  if (last.find('.') != std::string_view::npos) return std::nullopt;
  for (std::string_view ext : {".COM", ".EXE", ".BAT", ".SH"}) {
    Result<ResolvedName> tried = dos.Resolve(std::string(word) + std::string(ext));
    if (tried && tried->exists) {
      if (auto found = Runnable(tried->host)) return found;
    }
  }
  return std::nullopt;
}

}  // namespace tolv::platform
