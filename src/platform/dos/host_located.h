#pragma once
// Internals shared by the parts of HostDos: a DOS name located on the host,
// and small path helpers.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

inline char UpperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline HostPath Join(const HostPath& root, const std::vector<std::string>& comps) {
  HostPath p = root;
  for (const auto& c : comps) p /= c;
  return p;
}

inline bool IsDirectoryPath(const HostPath& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

inline int ServiceCode(int err, bool pathComponent = false) {
  return FailureCodeForErrno(err, pathComponent, ErrorContext::FileService);
}

struct HostDos::Located {
  char drive = 'C';
  HostPath root;
  std::vector<std::string> comps;     // host names below the root
  std::vector<std::string> dosComps;  // their DOS names
  bool exists = true;
  bool validNew = true;  // a missing last component can be created
  std::uint8_t attributes = attr::Directory;
  HostPath Host() const { return Join(root, comps); }
  HostPath Parent() const {
    std::vector<std::string> up(comps.begin(), comps.end() - (comps.empty() ? 0 : 1));
    return Join(root, up);
  }
  std::string DosPath() const {
    std::string s(1, drive);
    s += ":\\";
    for (std::size_t i = 0; i < dosComps.size(); ++i) {
      if (i) s += '\\';
      s += dosComps[i];
    }
    return s;
  }
};

}  // namespace tolv::platform
