// Renaming one entry within its directory, by host names, relative to the
// directory open for writing: only the entry that was looked at, and never
// over a name that exists.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos/host_located.h"

namespace tolv::platform {

namespace {

bool ValidHostName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '/' || c < 32 || c == 127) return false;
  }
  return true;
}

}  // namespace

Result<HostDos::EntryLook> HostDos::LookAtEntry(std::string_view dosName) const {
  auto loc = Locate(dosName);
  if (!loc) return Failure{loc.code()};
  if (!loc->exists) return Failure{DosError::FileNotFound};
  if (loc->comps.empty()) return Failure{DosError::AccessDenied};
  struct stat st {};
  if (lstat(loc->HostText().c_str(), &st) != 0) return Failure{ServiceCode(errno)};
  return EntryLook{loc->comps.back(), IdentityOf(st), S_ISDIR(st.st_mode)};
}

Result<bool> HostDos::RenameEntry(std::string_view dosName, const EntryLook& looked,
                                  std::string_view newHostName) {
  if (!ValidHostName(newHostName)) return Failure{DosError::BadFileName};
  auto loc = Locate(dosName);
  if (!loc) return Failure{loc.code()};
  if (!loc->exists) return Failure{DosError::FileNotFound};
  if (loc->comps.empty()) return Failure{DosError::AccessDenied};
  if (IsWriteProtected(loc->drive)) return Failure{DosError::WriteProtected};
  if (looked.directory && InUseByADrive(loc->Host())) return Failure{DosError::AccessDenied};
  const SeenPlace seen = loc->Seen();
  const std::string parent = loc->ParentText();
  auto dir = places_->OpenForWriting(parent, ErrorContext::FileService, &seen);
  if (!dir) return Failure{dir.code()};
  // The name looked at must still be the entry that was listed.
  const std::string& from = looked.hostName;
  struct stat st {};
  if (fstatat(dir->fd(), from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Failure{ServiceCode(errno)};
  if (!(IdentityOf(st) == looked.identity)) return Failure{DosError::AccessDenied};
  const std::string to(newHostName);
  if (renameat2(dir->fd(), from.c_str(), dir->fd(), to.c_str(), RENAME_NOREPLACE) != 0) {
    int err = errno;
    if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
      // The file system cannot refuse a replacement by itself: look first.
      struct stat there {};
      if (fstatat(dir->fd(), to.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
        return Failure{DosError::AccessDenied};
      if (renameat(dir->fd(), from.c_str(), dir->fd(), to.c_str()) != 0)
        err = errno;
      else
        err = 0;
    }
    if (err == EEXIST || err == ENOTEMPTY) return Failure{DosError::AccessDenied};
    if (err != 0) return Failure{ServiceCode(err)};
  }
  NamesChanged(parent);
  return true;
}

}  // namespace tolv::platform
