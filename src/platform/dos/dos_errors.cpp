// Host errors as failure codes.
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

DosError FailureCodeForErrno(int err, bool pathComponent, ErrorContext context) {
  const bool statement = context == ErrorContext::FileStatement;
  switch (err) {
    case 0: return DosError::None;
    case ENOENT:
    case ELOOP: return pathComponent ? DosError::PathNotFound : DosError::FileNotFound;
    case ENOTDIR: return DosError::PathNotFound;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
    case EISDIR:
    case ETXTBSY:
    case EINVAL:
    case EAGAIN:  // a file that cannot be read now without waiting
      return DosError::AccessDenied;
    case EROFS: return DosError::WriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DosError::DiskFull;
    case EIO:
    case ENXIO:
    case ENODEV: return DosError::DeviceIoError;
    case ENAMETOOLONG: return DosError::BadFileName;
    case EMFILE:
    case ENFILE: return statement ? DosError::DirectoryFull : DosError::TooManyOpenFiles;
    case EMLINK: return DosError::DirectoryFull;  // the directory can take no more entries
    case EXDEV: return DosError::NotSameDevice;   // not the same device
    case ESTALE:
    case ENOTCONN:
    case ENOMEDIUM: return DosError::DriveNotReady;  // the medium went away
    default: return statement ? DosError::AccessDenied : DosError::Unknown;
  }
}

DosError RefineCreateError(const HostPath& name) {
  struct stat st {};
  if (lstat(name.c_str(), &st) != 0) return DosError::DirectoryFull;
  if (stat(name.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) return DosError::ReadOnlyExists;
  return DosError::AccessDenied;
}

}  // namespace tolv::platform
