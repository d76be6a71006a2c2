// Changes on the disk: directories made and removed, files deleted and
// moved, the write test, free space and the copy by DOS names.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/dos_names.h"
#include "platform/dos/host_entries.h"
#include "platform/dos/host_located.h"
#include "platform/dos/name_cache.h"

namespace tolv::platform {

namespace fs = std::filesystem;

Result<bool> HostDos::MakeDir(std::string_view dosName) {
  auto loc = Locate(dosName);
  if (!loc) return Failure{loc.code()};
  if (loc->exists) return Failure{(loc->attributes & attr::ReadOnly) ? 87 : 75};
  if (!loc->validNew) return Failure{64};
  if (IsWriteProtected(loc->drive)) return Failure{70};
  HostPath host = loc->Host();
  if (mkdir(host.c_str(), 0777) != 0) {
    int err = errno;
    if (err == EACCES || err == EPERM) return Failure{RefineCreateError(host)};
    return Failure{ServiceCode(err, true)};
  }
  names_->Changed(loc->Parent());
  return true;
}

// Whether `inner` is `outer` or lies below it.
static bool Within(const HostPath& inner, const HostPath& outer) {
  const std::string& i = inner.native();
  const std::string& o = outer.native();
  if (i.size() < o.size() || i.compare(0, o.size(), o) != 0) return false;
  return i.size() == o.size() || o.back() == '/' || i[o.size()] == '/';
}

bool HostDos::InUseByADrive(const HostPath& dir) const {
  std::error_code ec;
  HostPath real = fs::canonical(dir, ec);
  for (const auto& d : drives_) {
    if (!IsReady(d.mapping.letter)) continue;
    HostPath cur = Join(d.mapping.root, ValidCurrent(d));
    if (Within(cur, dir) || Within(d.mapping.root, dir)) return true;
    if (ec) continue;
    std::error_code ec2;
    HostPath realCur = fs::canonical(cur, ec2);
    if (!ec2 && Within(realCur, real)) return true;
    HostPath realRoot = fs::canonical(d.mapping.root, ec2);
    if (!ec2 && Within(realRoot, real)) return true;
  }
  return false;
}

Result<bool> HostDos::RemoveDir(std::string_view dosName) {
  auto loc = Locate(dosName);
  if (!loc) return Failure{loc.code()};
  if (!loc->exists || !(loc->attributes & attr::Directory)) return Failure{76};
  HostPath host = loc->Host();
  if (loc->comps.empty() || InUseByADrive(host)) return Failure{75};
  if (IsWriteProtected(loc->drive)) return Failure{70};
  struct stat own {};
  if (lstat(host.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
    // A link to a directory goes like an empty directory: the link only.
    auto listing = HostListing::Open(host);
    if (!listing) return Failure{listing.code()};
    if (listing->Size() != 0) return Failure{75};
    if (unlink(host.c_str()) != 0) return Failure{ServiceCode(errno, true)};
    names_->Changed(loc->Parent());
    return true;
  }
  if (rmdir(host.c_str()) != 0) return Failure{ServiceCode(errno, true)};
  names_->Changed(loc->Parent());
  return true;
}

Result<bool> HostDos::DeleteFile(std::string_view dosName) {
  auto loc = Locate(dosName);
  if (!loc) return Failure{loc.code()};
  if (!loc->exists) return Failure{53};
  if (loc->attributes & (attr::Directory | attr::ReadOnly)) return Failure{75};
  if (IsWriteProtected(loc->drive)) return Failure{70};
  HostPath host = loc->Host();
  if (unlink(host.c_str()) != 0) return Failure{ServiceCode(errno)};
  names_->Changed(loc->Parent());
  return true;
}

Result<std::uint64_t> HostDos::DiskFree(char letter) const {
  const Drive* d = DriveOf(letter);
  if (!d) return Failure{77};
  if (!IsReady(letter)) return Failure{71};
  struct statvfs vfs {};
  HostPath dir = Join(d->mapping.root, ValidCurrent(*d));
  if (statvfs(dir.c_str(), &vfs) != 0) return Failure{ServiceCode(errno, true)};
  return static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
}

Result<bool> HostDos::WriteTest(char letter, std::string_view probeName) {
  const Drive* d = DriveOf(letter);
  if (!d) return Failure{77};
  if (!IsReady(letter)) return Failure{71};
  if (IsWriteProtected(letter)) return Failure{70};
  HostPath dir = Join(d->mapping.root, ValidCurrent(*d));
  HostPath probe = dir / std::string(probeName);
  int fd = open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) {
    close(fd);
    unlink(probe.c_str());
    names_->Changed(dir);
    return true;
  }
  int err = errno;
  if (err == EEXIST) {
    // Something of the probe's name is there: leave it alone and try a
    // name of our own.
    std::string tmpl = (dir / ".tolv-probe-XXXXXX").string();
    fd = mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd >= 0) {
      close(fd);
      unlink(tmpl.c_str());
      names_->Changed(dir);
      return true;
    }
    err = errno;
    if (err == EACCES || err == EPERM) return Failure{75};
    return Failure{ServiceCode(err, true)};
  }
  if (err == EACCES || err == EPERM) return Failure{RefineCreateError(probe)};
  return Failure{ServiceCode(err, true)};
}

Result<bool> HostDos::Rename(std::string_view fromDos, std::string_view toDos) {
  auto src = Locate(fromDos);
  if (!src) return Failure{src.code()};
  if (!src->exists) return Failure{53};
  if (src->comps.empty()) return Failure{75};
  auto dst = Locate(toDos);
  if (!dst) return Failure{dst.code()};
  if (!dst->exists && !dst->validNew) return Failure{64};
  if (dst->exists) return Failure{75};
  auto writeProtected = [&]() {
    return IsWriteProtected(src->drive) || (dst->drive != src->drive && IsWriteProtected(dst->drive));
  };
  // A drive mapped read-only is refused at once. A file system mounted
  // read-only refuses the rename itself (EROFS, the same 70); only across
  // file systems, where the caller would copy instead, must it be asked.
  // Directories keep the old order of refusals: write protection first.
  if (DriveOf(src->drive)->mapping.readOnly || DriveOf(dst->drive)->mapping.readOnly ||
      ((src->attributes & attr::Directory) && writeProtected())) {
    return Failure{70};
  }
  HostPath from = src->Host();
  // A directory in use as some drive's current directory or root stays.
  if ((src->attributes & attr::Directory) && InUseByADrive(from)) return Failure{75};
  // A target named with the source's alias keeps the source's host name.
  if (dst->dosComps.back() == src->dosComps.back() && dst->FreeInParent(src->comps.back())) {
    dst->comps.back() = src->comps.back();
  }
  HostPath to = dst->Host();
  auto moved = [&]() {
    names_->Changed(src->Parent());
    names_->Changed(dst->Parent());
    return true;
  };
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return moved();
  int err = errno;
  if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
    // The file system cannot refuse a replacement by itself: look first.
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0) return Failure{75};
    if (rename(from.c_str(), to.c_str()) == 0) return moved();
    err = errno;
  }
  if (err == EXDEV && writeProtected()) return Failure{70};
  return Failure{ServiceCode(err, true)};
}

CopyOutcome HostDos::CopyFile(std::string_view fromDos, std::string_view toDos, std::size_t chunkSize) {
  auto src = Locate(fromDos);
  if (!src) return {src.code(), 1};
  if (!src->exists) return {53, 1};
  if (src->attributes & (attr::Directory | attr::System)) return {75, 1};
  auto dst = Locate(toDos);
  if (!dst) return {dst.code(), 2};
  if (!dst->exists && !dst->validNew) return {64, 2};
  if (dst->exists && (dst->attributes & attr::Directory)) return {75, 2};
  if (dst->exists && (dst->attributes & attr::ReadOnly)) return {87, 2};
  // A drive mapped read-only is refused here; a file system mounted
  // read-only refuses the new file itself (EROFS, the same 70), so the
  // mount need not be asked about before every file.
  if (DriveOf(dst->drive)->mapping.readOnly) return {70, 2};
  if (!dst->exists && dst->dosComps.back() == src->dosComps.back() && dst->FreeInParent(src->comps.back())) {
    dst->comps.back() = src->comps.back();
  }
  CopyOutcome outcome = CopyToName(src->Host(), dst->Host(), chunkSize, !dst->exists);
  // A temporary file came and went in the target's directory, whatever the
  // outcome.
  if (outcome.stage >= 2) names_->Changed(dst->Parent());
  return outcome;
}

}  // namespace tolv::platform
