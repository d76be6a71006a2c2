// TOLV_DRIVES: which host directory each drive letter stands for.
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

namespace {

HostPath HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return HostPath(home);
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return HostPath(pw->pw_dir);
  return HostPath("/");
}

std::vector<DriveMapping> DefaultDrives() {
  return {DriveMapping{'C', HomeDirectory(), false}, DriveMapping{'D', HostPath("/"), true}};
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Each entry is "X=PATH" or "X:ro=PATH"; the path is everything after the
// first "=". Malformed entries are skipped; a letter given twice keeps the
// later mapping. An empty path makes a drive without a disk.
std::vector<DriveMapping> ParseDrives(std::string_view spec) {
  std::vector<DriveMapping> drives;
  while (!spec.empty()) {
    std::size_t semi = spec.find(';');
    std::string_view entry = spec.substr(0, semi);
    spec = semi == std::string_view::npos ? std::string_view{} : spec.substr(semi + 1);
    std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = Trim(entry.substr(0, eq));
    std::string_view path = entry.substr(eq + 1);
    if (key.empty()) continue;
    char letter = key[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') continue;
    bool readOnly = false;
    std::string_view flags = key.substr(1);
    if (flags == ":ro" || flags == ":RO" || flags == ":Ro" || flags == ":rO") {
      readOnly = true;
    } else if (!flags.empty() && flags != ":") {
      continue;
    }
    DriveMapping m{letter, path.empty() ? HostPath() : HostPath(std::string(path)), readOnly};
    if (!m.root.empty()) {
      std::error_code ec;
      HostPath abs = std::filesystem::absolute(m.root, ec);
      m.root = (ec ? m.root : abs).lexically_normal();
      // "/a/b/" normalises to "/a/b/"; drop the empty last part.
      if (m.root.has_relative_path() && m.root.filename().empty()) m.root = m.root.parent_path();
    }
    bool replaced = false;
    for (auto& d : drives)
      if (d.letter == letter) {
        d = m;
        replaced = true;
      }
    if (!replaced) drives.push_back(std::move(m));
  }
  return drives;
}

std::vector<DriveMapping> DrivesFromEnvironment() {
  const char* spec = std::getenv("TOLV_DRIVES");
  if (!spec || !*spec) return DefaultDrives();
  std::vector<DriveMapping> drives = ParseDrives(spec);
  if (drives.empty()) return DefaultDrives();
  return drives;
}

std::optional<std::string> WorkingDirectoryRefusal() {
  // getcwd of the C library tells a path longer than PATH_MAX too, where
  // the kernel cannot.
  char* cwd = getcwd(nullptr, 0);
  if (cwd == nullptr) return std::nullopt;
  const std::string path(cwd);
  std::free(cwd);
  const int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return std::nullopt;
  }
  if (errno != ENAMETOOLONG) return std::nullopt;
  return "the working directory's path is " + std::to_string(path.size()) + " bytes long, more than the " +
         std::to_string(PATH_MAX) + " this system takes; start it in a directory above";
}

}  // namespace tolv::platform
