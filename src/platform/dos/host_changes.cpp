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
#include "platform/dos/own_temporaries.h"
#include "platform/dos/real_place.h"

namespace tolv::platform {

namespace fs = std::filesystem;

Result<bool> HostDos::MakeDir(std::string_view dosName) {
  auto loc = Locate(dosName);
  if (!loc) return Failure{loc.code()};
  if (loc->exists)
    return Failure{(loc->attributes & attr::ReadOnly) ? DosError::ReadOnlyExists : DosError::AccessDenied};
  if (!loc->validNew) return Failure{DosError::BadFileName};
  if (IsWriteProtected(loc->drive)) return Failure{DosError::WriteProtected};
  HostPath host = loc->Host();
  auto dir = places_->OpenForWriting(loc->ParentText());
  if (!dir) return Failure{dir.code()};
  if (mkdirat(dir->fd(), loc->comps.back().c_str(), 0777) != 0) {
    int err = errno;
    if (err == EACCES || err == EPERM) return Failure{RefineCreateError(host)};
    return Failure{ServiceCode(err, true)};
  }
  NamesChanged(loc->ParentText());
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
    HostPath cur = Join(d.mapping.root.native(), ValidCurrent(d));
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
  if (!loc->exists || !(loc->attributes & attr::Directory)) return Failure{DosError::PathNotFound};
  HostPath host = loc->Host();
  if (loc->comps.empty() || InUseByADrive(host)) return Failure{DosError::AccessDenied};
  if (IsWriteProtected(loc->drive)) return Failure{DosError::WriteProtected};
  auto dir = places_->OpenForWriting(loc->ParentText());
  if (!dir) return Failure{dir.code()};
  const char* name = loc->comps.back().c_str();
  struct stat own {};
  if (fstatat(dir->fd(), name, &own, AT_SYMLINK_NOFOLLOW) != 0) return Failure{ServiceCode(errno, true)};
  if (S_ISLNK(own.st_mode)) {
    // A link to a directory goes like an empty directory: the link only,
    // never anything it leads to.
    auto listing = HostListing::Open(host);
    if (!listing) return Failure{listing.code()};
    if (listing->Size() != 0) return Failure{DosError::AccessDenied};
    if (unlinkat(dir->fd(), name, 0) != 0) return Failure{ServiceCode(errno, true)};
    NamesChanged(loc->ParentText());
    return true;
  }
  if (unlinkat(dir->fd(), name, AT_REMOVEDIR) != 0) return Failure{ServiceCode(errno, true)};
  NamesChanged(loc->ParentText());
  return true;
}

Result<bool> HostDos::DeleteFile(std::string_view dosName) {
  auto loc = Locate(dosName);
  if (!loc) return Failure{loc.code()};
  if (!loc->exists) return Failure{DosError::FileNotFound};
  if (loc->attributes & (attr::Directory | attr::ReadOnly)) return Failure{DosError::AccessDenied};
  if (IsWriteProtected(loc->drive)) return Failure{DosError::WriteProtected};
  const SeenPlace seen = loc->Seen();
  auto dir = places_->OpenForWriting(loc->ParentText(), ErrorContext::FileService, &seen);
  if (!dir) return Failure{dir.code()};
  // A link goes itself; what it leads to stays.
  if (unlinkat(dir->fd(), loc->comps.back().c_str(), 0) != 0) return Failure{ServiceCode(errno)};
  NamesChanged(loc->ParentText());
  return true;
}

Result<std::uint64_t> HostDos::DiskFree(char letter) const {
  const Drive* d = DriveOf(letter);
  if (!d) return Failure{DosError::InvalidDrive};
  if (!IsReady(letter)) return Failure{DosError::DriveNotReady};
  return Held(&HeldFacts::freeBytes, d->mapping.letter, [&]() -> Result<std::uint64_t> {
    struct statvfs vfs {};
    HostPath dir = Join(d->mapping.root.native(), ValidCurrent(*d));
    if (statvfs(dir.c_str(), &vfs) != 0) return Failure{ServiceCode(errno, true)};
    return static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
  });
}

Result<bool> HostDos::WriteTest(char letter, std::string_view probeName) {
  const Drive* d = DriveOf(letter);
  if (!d) return Failure{DosError::InvalidDrive};
  if (!IsReady(letter)) return Failure{DosError::DriveNotReady};
  if (IsWriteProtected(letter)) return Failure{DosError::WriteProtected};
  HostPath dir = Join(d->mapping.root.native(), ValidCurrent(*d));
  auto place = places_->OpenForWriting(dir);
  if (!place) return Failure{place.code()};
  const int at = place->fd();
  // A file without a name says as much as a named probe, and leaves
  // nothing behind whatever happens.
  int fd = OpenAnonymous(at);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  int err = errno;
  if (AnonymousUnsupported(err)) {
    const std::string probe(probeName);
    fd = openat(at, probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      unlinkat(at, probe.c_str(), 0);
      NamesChanged(dir);
      return true;
    }
    err = errno;
    if (err == EEXIST) {
      // Something of the probe's name is there: leave it alone and try a
      // name of our own.
      std::string own;
      fd = CreateNamedTemporary(at, TempKind::Probe, own);
      if (fd >= 0) {
        unlinkat(at, own.c_str(), 0);
        close(fd);
        NamesChanged(dir);
        return true;
      }
      err = errno;
      if (err == EACCES || err == EPERM) return Failure{DosError::AccessDenied};
      return Failure{ServiceCode(err, true)};
    }
  }
  if (err == EACCES || err == EPERM) return Failure{RefineCreateError(dir / std::string(probeName))};
  return Failure{ServiceCode(err, true)};
}

Result<bool> HostDos::Rename(std::string_view fromDos, std::string_view toDos) {
  auto src = Locate(fromDos);
  if (!src) return Failure{src.code()};
  if (!src->exists) return Failure{DosError::FileNotFound};
  if (src->comps.empty()) return Failure{DosError::AccessDenied};
  auto dst = Locate(toDos, &*src);
  if (!dst) return Failure{dst.code()};
  if (!dst->exists && !dst->validNew) return Failure{DosError::BadFileName};
  return RenameLocated(*src, *dst);
}

struct HostDos::FileMove::Names {
  std::optional<Located> src;
  std::optional<Located> dst;  // located only where the source was
};

HostDos::FileMove::FileMove() = default;
HostDos::FileMove::~FileMove() = default;
HostDos::FileMove::FileMove(FileMove&&) noexcept = default;
HostDos::FileMove& HostDos::FileMove::operator=(FileMove&&) noexcept = default;

bool HostDos::FileMove::TargetFree() const {
  if (!names_ || !names_->dst) return false;
  const Located& dst = *names_->dst;
  return !dst.exists && dst.validNew && !dst.dosComps.empty() && !HasWildcards(dst.dosComps.back());
}

std::optional<FileIdentity> HostDos::FileMove::SourceIdentity() const {
  if (!names_ || !names_->src || !names_->src->exists) return std::nullopt;
  return names_->src->identity;
}

HostDos::FileMove HostDos::LocateFileMove(std::string_view fromDos, std::string_view toDos) const {
  FileMove move;
  move.names_ = std::make_unique<FileMove::Names>();
  FileMove::Names& names = *move.names_;
  // The source's size, date and time play no part in a rename.
  if (auto src = Locate(fromDos, nullptr, LastLook::Attributes)) {
    names.src.emplace(std::move(*src));
    if (auto dst = Locate(toDos, &*names.src)) names.dst.emplace(std::move(*dst));
  }
  return move;
}

RenameOutcome HostDos::RenameFile(std::string_view fromDos, std::string_view toDos) {
  FileMove move = LocateFileMove(fromDos, toDos);
  return RenameFile(move);
}

RenameOutcome HostDos::RenameFile(FileMove& move) {
  constexpr RenameOutcome kMustCopy{.kind = RenameKind::MustCopy};
  if (!move.names_ || !move.names_->src || !move.names_->dst) return kMustCopy;
  Located& src = *move.names_->src;
  Located& dst = *move.names_->dst;
  if (!dst.exists && !dst.validNew) return kMustCopy;
  if (!src.exists || dst.exists || src.symlink) return kMustCopy;
  if (src.attributes & (attr::ReadOnly | attr::Directory | attr::System)) return kMustCopy;
  const Result<bool> renamed = RenameLocated(src, dst);
  if (renamed) return RenameOutcome{.kind = RenameKind::Renamed};
  // Across file systems the data has to be copied.
  if (renamed.code() == DosError::NotSameDevice) return kMustCopy;
  return RenameOutcome{.kind = RenameKind::Failed, .code = renamed.code()};
}

Result<bool> HostDos::RenameLocated(Located& src, Located& dst) {
  if (dst.exists) return Failure{DosError::AccessDenied};
  auto writeProtected = [&]() {
    return IsWriteProtected(src.drive) || (dst.drive != src.drive && IsWriteProtected(dst.drive));
  };
  // A drive mapped read-only is refused at once. A file system mounted
  // read-only refuses the rename itself (EROFS, the same 70); only across
  // file systems, where the caller would copy instead, must it be asked.
  // Directories keep the old order of refusals: write protection first.
  if (DriveOf(src.drive)->mapping.readOnly || DriveOf(dst.drive)->mapping.readOnly ||
      ((src.attributes & attr::Directory) && writeProtected())) {
    return Failure{DosError::WriteProtected};
  }
  // A directory in use as some drive's current directory or root stays.
  if ((src.attributes & attr::Directory) && InUseByADrive(src.Host())) return Failure{DosError::AccessDenied};
  // A target named with the source's alias keeps the source's host name.
  if (!dst.byHostName && dst.dosComps.back() == src.dosComps.back() && dst.KeepsHostName(src.comps.back())) {
    dst.comps.back() = src.comps.back();
  }
  // Both directories are written: each where it really is.
  const SeenPlace fromSeen = src.Seen(), toSeen = dst.Seen();
  const std::string fromParent = src.ParentText(), toParent = dst.ParentText();
  auto fromDir = places_->OpenForWriting(fromParent, ErrorContext::FileService, &fromSeen);
  if (!fromDir) return Failure{fromDir.code()};
  auto toDir = places_->OpenForWriting(toParent, ErrorContext::FileService, &toSeen);
  if (!toDir) return Failure{toDir.code()};
  const char* fromName = src.comps.back().c_str();
  const char* toName = dst.comps.back().c_str();
  auto moved = [&]() {
    NamesChanged(fromParent);
    NamesChanged(toParent);
    return true;
  };
  if (renameat2(fromDir->fd(), fromName, toDir->fd(), toName, RENAME_NOREPLACE) == 0) return moved();
  int err = errno;
  if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
    // The file system cannot refuse a replacement by itself: look first.
    struct stat st {};
    if (fstatat(toDir->fd(), toName, &st, AT_SYMLINK_NOFOLLOW) == 0) return Failure{DosError::AccessDenied};
    if (renameat(fromDir->fd(), fromName, toDir->fd(), toName) == 0) return moved();
    err = errno;
  }
  if (err == EXDEV && writeProtected()) return Failure{DosError::WriteProtected};
  return Failure{ServiceCode(err, true)};
}

CopyOutcome HostDos::CopyFile(std::string_view fromDos, std::string_view toDos, std::size_t chunkSize) {
  // A source the host reports as a regular file is not looked at here: the
  // copy opens it and looks at what it opened.
  auto src = Locate(fromDos, nullptr, LastLook::FileByType);
  if (!src) return {src.code(), 1};
  if (!src->exists) return {DosError::FileNotFound, 1};
  if (src->attributes & (attr::Directory | attr::System)) return {DosError::AccessDenied, 1};
  auto dst = Locate(toDos, &*src);
  if (!dst) return {dst.code(), 2};
  if (!dst->exists && !dst->validNew) return {DosError::BadFileName, 2};
  if (dst->exists && (dst->attributes & attr::Directory)) return {DosError::AccessDenied, 2};
  if (dst->exists && (dst->attributes & attr::ReadOnly)) return {DosError::ReadOnlyExists, 2};
  // A drive mapped read-only is refused here; a file system mounted
  // read-only refuses the new file itself (EROFS, the same 70), so the
  // mount need not be asked about before every file.
  if (DriveOf(dst->drive)->mapping.readOnly) return {DosError::WriteProtected, 2};
  if (!dst->exists && !dst->byHostName && dst->dosComps.back() == src->dosComps.back() &&
      dst->KeepsHostName(src->comps.back())) {
    dst->comps.back() = src->comps.back();
  }
  const SeenPlace seen = dst->Seen();
  const std::string parent = dst->ParentText();
  auto dir = places_->OpenForWriting(parent, ErrorContext::FileService, &seen);
  if (!dir) return {dir.code(), 2};
  CopyOutcome outcome =
      CopyToName(src->HostText(), {.dir = dir->fd(), .name = dst->comps.back(), .absent = !dst->exists},
                 chunkSize, diskFullAfter_);
  // A temporary file came and went in the target's directory, whatever the
  // outcome.
  if (outcome.stage >= 2) NamesChanged(parent);
  return outcome;
}

}  // namespace tolv::platform
