#pragma once
// Internals shared by the parts of HostDos: a DOS name located on the host,
// and small path helpers.
#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dir_identity.h"
#include "platform/dos/host_dos.h"
#include "platform/dos/name_table.h"
#include "platform/dos/real_place.h"

namespace tolv::platform {

inline char UpperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// `root` with the host names `comps` below it. Built as one text and made a
// path once: appending to a path takes it apart again at every step.
inline std::string JoinText(std::string_view root, const std::vector<std::string>& comps,
                            std::size_t count = static_cast<std::size_t>(-1)) {
  std::string text(root);
  count = std::min(count, comps.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (!text.empty() && text.back() != '/') text += '/';
    text += comps[i];
  }
  return text;
}
inline HostPath Join(std::string_view root, const std::vector<std::string>& comps,
                     std::size_t count = static_cast<std::size_t>(-1)) {
  return HostPath(JoinText(root, comps, count));
}

inline bool IsDirectoryPath(const HostPath& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

inline DosError ServiceCode(int err, bool pathComponent = false) {
  return FailureCodeForErrno(err, pathComponent, ErrorContext::FileService);
}

// Where a copy goes: the entry `name` of the open directory `dir`.
// `absent`: the caller has just found the name free, so it is not looked at
// again before the copy.
struct CopyTarget {
  int dir = -1;
  const std::string& name;
  bool absent = false;
};

// The copy of `source` into `target`.
CopyOutcome CopyToName(const std::string& source, const CopyTarget& target, std::size_t chunkSize,
                       std::optional<std::int64_t> diskFullAfter = std::nullopt);

struct HostDos::Located {
  char drive = 'C';
  std::string root;                   // the drive's mapped root, as text
  std::vector<std::string> comps;     // host names below the root
  std::vector<std::string> dosComps;  // their DOS names
  // The names of the directory that holds the last component, as the walk
  // found them (empty when the name has no component below the root).
  std::shared_ptr<const NameTable> parentNames;
  // The directory the walk found holding the last component (when
  // `parentNames` is there), and the root's names and directory as the
  // walk started from them.
  std::optional<DirIdentity> parentIdentity;
  std::shared_ptr<const NameTable> rootNames;
  std::optional<DirIdentity> rootIdentity;
  bool exists = true;
  bool validNew = true;  // a missing last component can be created
  std::uint8_t attributes = attr::Directory;
  bool symlink = false;  // the last component is a symbolic link
  // The last component was given as a host name (host_name_component.h):
  // it names exactly that host name, and its DOS name is only shown.
  bool byHostName = false;
  // Which file the last component is, where the walk looked at it itself
  // (LastLook::Attributes).
  std::optional<FileIdentity> identity;
  // The walk went from the drive's root down to the directory of the last
  // component through names its listings report as directories (no link,
  // no current directory taken up, no way held from before).
  bool wayWithoutLinks = false;
  HostPath Host() const { return Join(root, comps); }
  HostPath Parent() const { return Join(root, comps, comps.empty() ? 0 : comps.size() - 1); }
  // The same paths as text, for the lookups that need no path object.
  std::string HostText() const { return JoinText(root, comps); }
  std::string ParentText() const { return JoinText(root, comps, comps.empty() ? 0 : comps.size() - 1); }
  // Whether the directory of the last component holds no entry of this
  // host name.
  bool FreeInParent(const std::string& hostName) const {
    if (parentNames) return !parentNames->IndexOfHostName(hostName);
    struct stat st {};
    return lstat((Parent() / hostName).c_str(), &st) != 0 && errno == ENOENT;
  }
  // Whether an absent last component may be made under `hostName` (the
  // source's host name for a target named with the source's alias): no
  // entry has that host name, it would have the DOS name asked for, and no
  // entry of the directory would change its DOS name.
  bool KeepsHostName(const std::string& hostName) const {
    if (parentNames) return parentNames->AddsAs(hostName, dosComps.back());
    return FreeInParent(hostName);
  }
  // What the walk found on the way to the directory of the last
  // component, for writing there.
  SeenPlace Seen() const { return {parentIdentity, root, rootIdentity, wayWithoutLinks}; }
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
