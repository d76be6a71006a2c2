// Drives, current directories and name resolution.
#include "platform/dos/host_dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dos_names.h"
#include "platform/dos/host_entries.h"

namespace tolv::platform {

namespace fs = std::filesystem;

namespace {

char UpperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

HostPath Join(const HostPath& root, const std::vector<std::string>& comps) {
  HostPath p = root;
  for (const auto& c : comps) p /= c;
  return p;
}

std::vector<std::string_view> SplitDosPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool IsDirectoryPath(const HostPath& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int Code(int err, bool pathComponent = false) {
  return FailureCodeForErrno(err, pathComponent, ErrorContext::FileService);
}

}  // namespace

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

HostDos::HostDos(std::vector<DriveMapping> drives) {
  for (auto& m : drives) {
    m.letter = UpperLetter(m.letter);
    if (m.letter < 'A' || m.letter > 'Z') continue;
    auto same = std::find_if(drives_.begin(), drives_.end(), [&](const Drive& d) { return d.mapping.letter == m.letter; });
    if (same != drives_.end()) {
      same->mapping = m;
    } else {
      drives_.push_back(Drive{m, {}});
    }
  }
  std::sort(drives_.begin(), drives_.end(),
            [](const Drive& a, const Drive& b) { return a.mapping.letter < b.mapping.letter; });
  current_ = DriveOf('C') ? 'C' : (drives_.empty() ? 'C' : drives_.front().mapping.letter);
}

HostDos::Drive* HostDos::DriveOf(char letter) {
  letter = UpperLetter(letter);
  for (auto& d : drives_)
    if (d.mapping.letter == letter) return &d;
  return nullptr;
}

const HostDos::Drive* HostDos::DriveOf(char letter) const {
  return const_cast<HostDos*>(this)->DriveOf(letter);
}

void HostDos::StartInWorkingDirectory() {
  std::error_code ec;
  HostPath cwd = fs::current_path(ec);
  std::size_t best = 0;
  Drive* chosen = nullptr;
  std::vector<std::string> comps;
  if (!ec) {
    for (auto& d : drives_) {
      if (!IsReady(d.mapping.letter)) continue;
      HostPath root = fs::canonical(d.mapping.root, ec);
      if (ec) continue;
      HostPath rel = cwd.lexically_relative(root);
      if (rel.empty() || *rel.begin() == "..") continue;
      std::size_t length = root.native().size();
      if (chosen && length <= best) continue;
      chosen = &d;
      best = length;
      comps.clear();
      for (const auto& part : rel)
        if (part != "." && !part.empty()) comps.push_back(part.string());
    }
  }
  if (chosen) {
    chosen->currentDir = comps;
    current_ = chosen->mapping.letter;
  } else if (DriveOf('C')) {
    current_ = 'C';
  } else if (!drives_.empty()) {
    current_ = drives_.front().mapping.letter;
  }
  FollowCurrentDir();
}

bool HostDos::IsMapped(char letter) const { return DriveOf(letter) != nullptr; }

bool HostDos::IsReady(char letter) const {
  const Drive* d = DriveOf(letter);
  if (!d || d->mapping.root.empty()) return false;
  return IsDirectoryPath(d->mapping.root) && access(d->mapping.root.c_str(), R_OK | X_OK) == 0;
}

bool HostDos::IsWriteProtected(char letter) const {
  const Drive* d = DriveOf(letter);
  if (!d) return false;
  if (d->mapping.readOnly) return true;
  struct statvfs vfs {};
  return !d->mapping.root.empty() && statvfs(d->mapping.root.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY);
}

char HostDos::CurrentDrive() const { return current_; }

Result<char> HostDos::SelectDrive(char letter) {
  letter = UpperLetter(letter);
  if (!DriveOf(letter)) return Failure{77};
  current_ = letter;
  FollowCurrentDir();
  return letter;
}

std::vector<char> HostDos::MappedDrives() const {
  std::vector<char> letters;
  for (const auto& d : drives_) letters.push_back(d.mapping.letter);
  return letters;
}

const DriveMapping* HostDos::Mapping(char letter) const {
  const Drive* d = DriveOf(letter);
  return d ? &d->mapping : nullptr;
}

std::vector<std::string> HostDos::ValidCurrent(const Drive& drive) const {
  std::vector<std::string> comps = drive.currentDir;
  while (!comps.empty() && !IsDirectoryPath(Join(drive.mapping.root, comps))) comps.pop_back();
  return comps;
}

void HostDos::FollowCurrentDir() const {
  if (!IsReady(current_)) return;
  HostPath dir = CurrentHostDir();
  if (chdir(dir.c_str()) != 0) {
    // Stay where we are: a directory that cannot be entered is reported
    // by the operation that uses it.
  }
}

HostPath HostDos::CurrentHostDir() const {
  const Drive* d = DriveOf(current_);
  if (!d) return HostPath("/");
  return Join(d->mapping.root, ValidCurrent(*d));
}

// The DOS names of a chain of host names below a root.
static std::vector<std::string> DosNamesOf(const HostPath& root, const std::vector<std::string>& comps) {
  std::vector<std::string> names;
  HostPath dir = root;
  for (const auto& c : comps) {
    auto listing = HostListing::Open(dir);
    names.push_back(listing ? listing->AliasFor(c) : UpperAscii(c));
    dir /= c;
  }
  return names;
}

Result<HostDos::Located> HostDos::Locate(std::string_view dosName) const {
  if (dosName.empty()) return Failure{64};
  std::string_view rest = dosName;
  char letter = current_;
  if (rest.size() >= 2 && rest[1] == ':') {
    letter = UpperLetter(rest[0]);
    rest.remove_prefix(2);
  }
  const Drive* d = DriveOf(letter);
  if (!d) return Failure{77};
  if (!IsReady(letter)) return Failure{71};

  Located loc;
  loc.drive = letter;
  loc.root = d->mapping.root;
  bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  if (!absolute) {
    loc.comps = ValidCurrent(*d);
    loc.dosComps = DosNamesOf(loc.root, loc.comps);
  }
  std::vector<std::string_view> parts = SplitDosPath(rest);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    std::string_view part = parts[i];
    if (part == ".") continue;
    if (part == "..") {
      if (!loc.comps.empty()) {
        loc.comps.pop_back();
        loc.dosComps.pop_back();
      }
      continue;
    }
    auto listing = HostListing::Open(loc.Host());
    if (!listing) return Failure{listing.code()};
    std::optional<DosEntry> entry;
    if (auto index = listing->Lookup(part)) entry = listing->Entry(*index);
    if (entry) {
      if (!last && !entry->IsDirectory()) return Failure{76};
      loc.comps.push_back(entry->hostName);
      loc.dosComps.push_back(entry->name);
      if (last) loc.attributes = entry->attributes;
      continue;
    }
    if (!last) return Failure{76};
    std::optional<std::string> name = NormaliseDosName(part);
    loc.exists = false;
    loc.validNew = name.has_value();
    loc.attributes = 0;
    loc.comps.push_back(name ? *name : std::string(part));
    loc.dosComps.push_back(UpperAscii(loc.comps.back()));
  }
  return loc;
}

Result<ResolvedName> HostDos::Resolve(std::string_view dosName) const {
  auto loc = Locate(dosName);
  if (!loc) return Failure{loc.code()};
  if (!loc->exists && !loc->validNew) return Failure{64};
  ResolvedName r;
  r.drive = loc->drive;
  r.host = loc->Host();
  r.exists = loc->exists;
  r.dosPath = loc->DosPath();
  r.attributes = loc->exists ? loc->attributes : 0;
  return r;
}

Result<std::string> HostDos::CurrentDir(char letter) const {
  const Drive* d = DriveOf(letter);
  if (!d) return Failure{77};
  if (!IsReady(letter)) return Failure{71};
  std::vector<std::string> names = DosNamesOf(d->mapping.root, ValidCurrent(*d));
  std::string path = "\\";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) path += '\\';
    path += names[i];
  }
  return path;
}

Result<bool> HostDos::ChangeDir(std::string_view dosName) {
  auto loc = Locate(dosName);
  if (!loc) return Failure{loc.code()};
  if (!loc->exists || !(loc->attributes & attr::Directory)) return Failure{76};
  HostPath host = loc->Host();
  if (access(host.c_str(), X_OK) != 0) return Failure{Code(errno, true)};
  Drive* d = DriveOf(loc->drive);
  d->currentDir = loc->comps;
  if (loc->drive == current_) FollowCurrentDir();
  return true;
}

Result<std::vector<DosEntry>> HostDos::ListDirectory(const HostPath& hostDir) const {
  auto listing = HostListing::Open(hostDir);
  if (!listing) return Failure{listing.code()};
  std::vector<DosEntry> entries;
  entries.reserve(listing->Size());
  for (std::size_t i = 0; i < listing->Size(); ++i)
    if (auto e = listing->Entry(i)) entries.push_back(std::move(*e));
  return entries;
}

Result<std::vector<DosEntry>> HostDos::Find(std::string_view spec, std::uint8_t mask) const {
  return Search(spec, mask, false);
}

Result<std::vector<DosEntry>> HostDos::FindDirectories(std::string_view spec, std::uint8_t mask) const {
  return Search(spec, mask | attr::Directory, true);
}

// Whether the host's own word on an entry's type already rules it out.
static bool RuledOut(unsigned char hostType, std::uint8_t mask, bool directoriesOnly) {
  switch (hostType) {
    case DT_REG:
      return directoriesOnly;
    case DT_DIR:
      return !(mask & attr::Directory);
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
      return directoriesOnly || !(mask & attr::System);
    default:
      return false;  // links and unknown types are looked at
  }
}

Result<std::vector<DosEntry>> HostDos::Search(std::string_view spec, std::uint8_t mask, bool directoriesOnly) const {
  if (spec.empty()) return Failure{64};
  std::size_t cut = spec.find_last_of("\\/");
  std::string_view dirPart, pattern;
  if (cut != std::string_view::npos) {
    // Keep the separator when it is the root's: "\X", "C:\X".
    bool rootSlash = cut == 0 || (cut == 2 && spec[1] == ':');
    dirPart = spec.substr(0, rootSlash ? cut + 1 : cut);
    pattern = spec.substr(cut + 1);
  } else if (spec.size() >= 2 && spec[1] == ':') {
    dirPart = spec.substr(0, 2);
    pattern = spec.substr(2);
  } else {
    pattern = spec;
  }
  auto dir = Locate(dirPart.empty() ? std::string_view(".") : dirPart);
  if (!dir) return Failure{dir.code()};
  if (!dir->exists || !(dir->attributes & attr::Directory)) return Failure{76};
  if (pattern.empty()) return Failure{53};
  HostPath host = dir->Host();

  std::vector<DosEntry> found;
  if (pattern == "." || pattern == "..") {
    // The directory entries that DOS keeps in every subdirectory.
    if (dir->comps.empty() || !(mask & attr::Directory)) return Failure{53};
    struct stat st {};
    DosEntry e;
    e.name = e.hostName = std::string(pattern);
    e.attributes = attr::Directory;
    if (stat(host.c_str(), &st) == 0) SetDosTime(e, st.st_mtim.tv_sec);
    found.push_back(std::move(e));
    return found;
  }
  auto listing = HostListing::Open(host);
  if (!listing) return Failure{listing.code()};
  const std::uint8_t hiding = attr::Hidden | attr::System | attr::Directory;
  auto take = [&](std::size_t i) {
    if (RuledOut(listing->HostType(i), mask, directoriesOnly)) return;
    std::optional<DosEntry> e = listing->Entry(i);
    if (!e || (e->attributes & hiding & ~mask)) return;
    if (directoriesOnly && !e->IsDirectory()) return;
    found.push_back(std::move(*e));
  };
  if (!HasWildcards(pattern) && NormaliseDosName(pattern)) {
    // One name: at most one entry has it.
    if (auto i = listing->Lookup(pattern)) take(*i);
  } else {
    const bool everything = MatchesEverything(pattern);
    const bool wild = HasWildcards(pattern);
    for (std::size_t i = 0; i < listing->Size(); ++i) {
      if (everything || MatchPattern(pattern, listing->Alias(i)) || (!wild && listing->HostName(i) == pattern))
        take(i);
    }
  }
  if (found.empty()) return Failure{53};
  return found;
}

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
    return Failure{Code(err, true)};
  }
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
    if (unlink(host.c_str()) != 0) return Failure{Code(errno, true)};
    return true;
  }
  if (rmdir(host.c_str()) != 0) return Failure{Code(errno, true)};
  return true;
}

Result<bool> HostDos::DeleteFile(std::string_view dosName) {
  auto loc = Locate(dosName);
  if (!loc) return Failure{loc.code()};
  if (!loc->exists) return Failure{53};
  if (loc->attributes & (attr::Directory | attr::ReadOnly)) return Failure{75};
  if (IsWriteProtected(loc->drive)) return Failure{70};
  HostPath host = loc->Host();
  if (unlink(host.c_str()) != 0) return Failure{Code(errno)};
  return true;
}

Result<std::uint64_t> HostDos::DiskFree(char letter) const {
  const Drive* d = DriveOf(letter);
  if (!d) return Failure{77};
  if (!IsReady(letter)) return Failure{71};
  struct statvfs vfs {};
  HostPath dir = Join(d->mapping.root, ValidCurrent(*d));
  if (statvfs(dir.c_str(), &vfs) != 0) return Failure{Code(errno, true)};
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
      return true;
    }
    err = errno;
    if (err == EACCES || err == EPERM) return Failure{75};
    return Failure{Code(err, true)};
  }
  if (err == EACCES || err == EPERM) return Failure{RefineCreateError(probe)};
  return Failure{Code(err, true)};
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
  if (IsWriteProtected(src->drive) || IsWriteProtected(dst->drive)) return Failure{70};
  HostPath from = src->Host();
  // A directory in use as some drive's current directory or root stays.
  if ((src->attributes & attr::Directory) && InUseByADrive(from)) return Failure{75};
  // A target named with the source's alias keeps the source's host name.
  if (dst->dosComps.back() == src->dosComps.back()) {
    HostPath kept = dst->Parent() / src->comps.back();
    struct stat st {};
    if (lstat(kept.c_str(), &st) != 0 && errno == ENOENT) dst->comps.back() = src->comps.back();
  }
  HostPath to = dst->Host();
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  int err = errno;
  if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
    // The file system cannot refuse a replacement by itself: look first.
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0) return Failure{75};
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
  }
  return Failure{Code(err, true)};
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
  if (IsWriteProtected(dst->drive)) return {70, 2};
  if (!dst->exists && dst->dosComps.back() == src->dosComps.back()) {
    HostPath kept = dst->Parent() / src->comps.back();
    struct stat st {};
    if (lstat(kept.c_str(), &st) != 0 && errno == ENOENT) dst->comps.back() = src->comps.back();
  }
  return CopyHostFile(src->Host(), dst->Host(), chunkSize);
}

}  // namespace tolv::platform
