// Host errors as failure codes.
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

int FailureCodeForErrno(int err, bool pathComponent, ErrorContext context) {
  const bool statement = context == ErrorContext::FileStatement;
  switch (err) {
    case 0:
      return 0;
    case ENOENT:
    case ELOOP:
      return pathComponent ? 76 : 53;
    case ENOTDIR:
      return 76;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
    case EISDIR:
    case ETXTBSY:
    case EINVAL:
    case EAGAIN:  // a file that cannot be read now without waiting
      return 75;
    case EROFS:
      return 70;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 61;
    case EIO:
    case ENXIO:
    case ENODEV:
      return 57;
    case ENAMETOOLONG:
      return 64;
    case EMFILE:
    case ENFILE:
      return statement ? 67 : 78;
    case EMLINK:
      return 67;  // the directory can take no more entries
    case EXDEV:
      return 74;  // not the same device
    case ESTALE:
    case ENOTCONN:
    case ENOMEDIUM:
      return 71;  // the medium went away
    default:
      return statement ? 75 : 127;
  }
}

int RefineCreateError(const HostPath& name) {
  struct stat st {};
  if (lstat(name.c_str(), &st) != 0) return 67;
  if (stat(name.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) return 87;
  return 75;
}

}  // namespace tolv::platform
