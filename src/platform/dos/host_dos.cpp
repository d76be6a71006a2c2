// Drives, current directories and name resolution.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include "platform/dos/dos_names.h"
#include "platform/dos/host_entries.h"
#include "platform/dos/host_located.h"
#include "platform/dos/host_name_component.h"
#include "platform/dos/name_cache.h"
#include "platform/dos/real_place.h"

namespace tolv::platform {

namespace fs = std::filesystem;

namespace {

// Empty pieces are dropped, so "\DOS\\UTIL\" gives DOS and UTIL. A leading separator leaves no
// trace in the result either, so the caller has to test for an absolute path itself. The parts are
// views into `path` and must not outlive its text.
std::vector<std::string_view> SplitDosPath(std::string_view path) {
  std::vector<std::string_view> parts;
  parts.reserve(8);
  std::size_t start = 0;
  // The index runs one past the end, so the last name is closed by the same branch that handles a
  // separator.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

HostDos::HostDos(std::vector<DriveMapping> drives) : names_(std::make_unique<NameCache>()) {
  for (auto& m : drives) {
    m.letter = UpperLetter(m.letter);
    // Held indexes its 26 slots by `letter - 'A'`, so nothing outside A to Z may become a drive.
    if (m.letter < 'A' || m.letter > 'Z') continue;
    auto same = std::find_if(drives_.begin(), drives_.end(),
                             [&](const Drive& d) { return d.mapping.letter == m.letter; });
    if (same != drives_.end()) {
      // The later mapping of a letter wins as a whole, root and read-only flag together: with C=/a
      // and then C=/b, C is /b.
      same->mapping = m;
    } else {
      drives_.push_back(Drive{m, {}});
    }
  }
  // The order by letter is relied on below: `front()` is the lowest mapped letter, and
  // StartInWorkingDirectory settles ties in favour of the earlier drive.
  std::sort(drives_.begin(), drives_.end(),
            [](const Drive& a, const Drive& b) { return a.mapping.letter < b.mapping.letter; });
  std::vector<DriveMapping> mappings;
  for (const auto& d : drives_) mappings.push_back(d.mapping);
  places_ = std::make_unique<WritePlaces>(mappings);
  // With no drives at all the current letter is still C, though unmapped; Locate then answers
  // InvalidDrive for a name without a drive.
  current_ = DriveOf('C') ? 'C' : (drives_.empty() ? 'C' : drives_.front().mapping.letter);
}

// These are defined here rather than in the header because the header merely declares NameCache
// and WritePlaces, and a unique_ptr needs the complete type to delete what it owns.
HostDos::~HostDos() = default;
HostDos::HostDos(HostDos&&) noexcept = default;
HostDos& HostDos::operator=(HostDos&&) noexcept = default;

// Takes either case. The pointer leads into `drives_` and holds as long as that vector is not
// changed.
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
  const HostPath cwd = fs::current_path(ec);
  StartIn(ec ? HostPath() : cwd);
}

bool HostDos::StartIn(const HostPath& cwd) {
  std::error_code ec;
  std::size_t best = 0;
  Drive* chosen = nullptr;
  std::vector<std::string> comps;
  if (!cwd.empty()) {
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
  return chosen != nullptr;
}

bool HostDos::IsMapped(char letter) const { return DriveOf(letter) != nullptr; }

bool HostDos::IsReady(char letter) const {
  const Drive* d = DriveOf(letter);
  if (!d || d->mapping.root.empty()) return false;
  // Outside a hold the host is asked at every call, so a disk that comes or goes is noticed; under
  // one, the first answer stands until the hold ends.
  return Held(&HeldFacts::ready, d->mapping.letter, [&] { return names_->Searchable(d->mapping.root); });
}

bool HostDos::IsWriteProtected(char letter) const {
  const Drive* d = DriveOf(letter);
  if (!d) return false;
  // The mapping's own flag settles the question without asking the host.
  if (d->mapping.readOnly) return true;
  // A root that is empty or that statvfs cannot examine counts as not write-protected; here false
  // also means "could not tell".
  return Held(&HeldFacts::writeProtected, d->mapping.letter, [&] {
    struct statvfs vfs {};
    return !d->mapping.root.empty() && statvfs(d->mapping.root.c_str(), &vfs) == 0 &&
           (vfs.f_flag & ST_RDONLY);
  });
}

char HostDos::CurrentDrive() const { return current_; }

Result<char> HostDos::SelectDrive(char letter) {
  letter = UpperLetter(letter);
  if (!DriveOf(letter)) return Failure{DosError::InvalidDrive};
  current_ = letter;
  // The process's working directory is moved along with the drive. Should that fail, the selection
  // stands all the same.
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
  // Works on a copy: the stored directory stays as it was, so one that reappears is current again.
  // With {"a","b","c"} and b removed, c and b are dropped and {"a"} is returned. An empty result
  // means the root, which is not checked here.
  std::vector<std::string> comps = drive.currentDir;
  while (!comps.empty() && !IsDirectoryPath(Join(drive.mapping.root.native(), comps))) comps.pop_back();
  return comps;
}

// Const because it changes the process, not this object. The working directory belongs to the
// whole process, so relative host paths elsewhere are affected as well.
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
  return Join(d->mapping.root.native(), ValidCurrent(*d));
}

// The DOS names of a chain of host names below a root, whose own names
// are at hand.
static std::vector<std::string> DosNamesOf(NameCache& cache, const HostListing& rootNames,
                                           const HostPath& root, const std::vector<std::string>& comps) {
  // Gives exactly one name per component, falling back to the upper-cased host name where a
  // directory cannot be listed. Locate relies on this, as it pops host and DOS names in pairs.
  std::vector<std::string> names;
  HostPath dir = root;
  for (std::size_t i = 0; i < comps.size(); ++i) {
    const std::string& c = comps[i];
    if (i == 0) {
      names.push_back(rootNames.AliasFor(c));
    } else {
      auto listing = cache.Listing(dir, false, false);
      names.push_back(listing ? listing->AliasFor(c) : UpperAscii(c));
    }
    // Moves down after the lookup, because a component's alias is found in the listing of its
    // parent.
    dir /= c;
  }
  return names;
}

// How many threads read ahead for a walk: two beside the walk itself where
// there are three cores, one where there are two. The looks at the entries
// are most of a walk's work: one helper alone falls behind a walk that
// writes its listing files in place, which then reads again a directory
// the helper is still reading.
static std::size_t ReadAheadThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 2 ? 2 : (cores > 1 ? 1 : 0);
}

// Holds do not nest: starting one empties the facts kept so far, and ending one drops them for
// everybody. The HostDos must outlive the hold, which keeps a reference to it.
HostDos::DriveFactsHold::DriveFactsHold(const HostDos& dos) : dos_(dos) {
  dos_.held_ = HeldFacts{};
  // The walk writes its own files in the current directory: that one is
  // always looked at by the walk itself.
  std::optional<DirIdentity> current;
  struct stat st {};
  if (stat(dos_.CurrentHostDir().c_str(), &st) == 0) current = IdentityOf(st);
  dos_.names_->StartReadAhead(ReadAheadThreads(), current);
}

HostDos::DriveFactsHold::~DriveFactsHold() {
  dos_.names_->StopReadAhead();
  dos_.held_.reset();
}

// Replaces the whole cache, so the names read so far are forgotten along with the old time limit.
void HostDos::TrustTimesAfter(std::time_t seconds) {
  names_ = std::make_unique<NameCache>(true, seconds);
  names_->ReadAheadWaits(true);
}

std::size_t HostDos::DirectoriesReadAhead() const { return names_->ReadAheadHanded(); }

HostDos::PlacesHold::PlacesHold(const HostDos& dos) : dos_(dos) { dos_.places_->HoldOpen(true); }
HostDos::PlacesHold::~PlacesHold() { dos_.places_->HoldOpen(false); }

// One name of a path as Locate looks at it in the listing `here` of its
// directory: whether it is the last, how that one is looked at, the host
// name it gives (a host-name component) and where the listing has it.
struct HostDos::LocateStep {
  const HostListing& here;
  std::string_view part;
  bool last;
  LastLook look;
  std::optional<std::string> byHost;
  std::optional<std::size_t> index;

  std::string DosNameOf(std::size_t i) const { return byHost ? UpperAscii(here.HostName(i)) : here.Alias(i); }
};

std::size_t HostDos::TakeUpHeldWay(Located& loc, const std::vector<std::string_view>& parts,
                                   std::string& dosKey) const {
  dosKey.assign(1, loc.drive);
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) (dosKey += '\\') += parts[i];
  const std::size_t depth = parts.empty() ? 0 : parts.size() - 1;
  if (depth > 0 && depth < held_->way.size() && held_->way[depth].dosKey == dosKey) {
    loc.comps = held_->way[depth].comps;
    loc.dosComps = held_->way[depth].dosComps;
    return depth;
  }
  return 0;
}

std::optional<DosError> HostDos::LocateRoot(Located& loc, const Drive& d, const Located* sibling,
                                            bool absolute, std::optional<HostListing>& sharedRoot) const {
  if (sibling && sibling->drive == loc.drive && sibling->rootNames) {
    sharedRoot.emplace(sibling->rootNames, d.mapping.root, -1, sibling->rootIdentity);
  } else {
    bool searchable = false;
    auto listed = names_->SearchableListing(d.mapping.root, searchable);
    if (!listed) return IsReady(loc.drive) ? listed.code() : DosError::DriveNotReady;
    if (!searchable) return DosError::DriveNotReady;
    sharedRoot.emplace(std::move(*listed));
  }
  loc.rootNames = sharedRoot->Names();
  loc.rootIdentity = sharedRoot->Identity();
  if (!absolute) {
    loc.comps = ValidCurrent(d);
    loc.dosComps = DosNamesOf(*names_, *sharedRoot, d.mapping.root, loc.comps);
  }
  return std::nullopt;
}

bool HostDos::LocateByType(Located& loc, const LocateStep& step) {
  if (!step.index || !step.last || step.look == LastLook::Full) return false;
  const HostListing& here = step.here;
  const unsigned char type = here.HostType(*step.index);
  if ((step.look == LastLook::DirectoryByType && type == DT_DIR) ||
      (step.look == LastLook::FileByType && type == DT_REG)) {
    loc.comps.push_back(here.HostName(*step.index));
    loc.dosComps.push_back(step.DosNameOf(*step.index));
    loc.attributes = type == DT_DIR ? attr::Directory : attr::Archive;
    return true;
  }
  return false;
}

bool HostDos::LocateAttributes(Located& loc, const LocateStep& step) {
  if (!step.index || !step.last || step.look != LastLook::Attributes) return false;
  loc.comps.push_back(step.here.HostName(*step.index));
  const std::string path = loc.HostText();
  struct stat own {};
  if (lstat(path.c_str(), &own) == 0) {
    // A link is described by what it leads to, where that is there.
    struct stat target {};
    const bool link = S_ISLNK(own.st_mode);
    const bool followed = link && stat(path.c_str(), &target) == 0;
    loc.dosComps.push_back(step.DosNameOf(*step.index));
    loc.attributes = AttributesOf(loc.comps.back(), own, followed ? &target : nullptr);
    loc.symlink = link;
    loc.identity =
        FileIdentity{static_cast<std::uint64_t>(own.st_dev), static_cast<std::uint64_t>(own.st_ino)};
    return true;
  }
  // Gone, or not to be looked at: the full look below tells which.
  loc.comps.pop_back();
  return false;
}

void HostDos::LocateNew(Located& loc, const LocateStep& step) {
  loc.exists = false;
  loc.attributes = 0;
  if (step.byHost) {
    loc.validNew = IsHostNameAllowed(*step.byHost);
    loc.comps.push_back(*step.byHost);
    loc.dosComps.push_back(UpperAscii(*step.byHost));
    return;
  }
  std::optional<std::string> name = NormaliseDosName(step.part);
  loc.validNew = name.has_value();
  loc.comps.push_back(name ? *name : std::string(step.part));
  loc.dosComps.push_back(UpperAscii(loc.comps.back()));
}

std::optional<DosError> HostDos::LocateFull(Located& loc, const LocateStep& step) {
  const HostListing& here = step.here;
  std::optional<DosEntry> entry;
  if (step.index) entry = here.Entry(*step.index, !step.byHost);
  if (step.index && !entry) {
    // Named, yet not to be looked at: a directory on the way that may
    // not be searched is an access error, not a missing name.
    struct stat st {};
    if (lstat((loc.Host() / here.HostName(*step.index)).c_str(), &st) != 0 &&
        (errno == EACCES || errno == EPERM))
      return DosError::AccessDenied;
  }
  if (entry) {
    if (!step.last && !entry->IsDirectory()) return DosError::PathNotFound;
    loc.comps.push_back(entry->hostName);
    loc.dosComps.push_back(entry->name);
    if (step.last) {
      loc.attributes = entry->attributes;
      loc.symlink = entry->symlink;
    }
    return std::nullopt;
  }
  if (!step.last) return DosError::PathNotFound;
  LocateNew(loc, step);
  return std::nullopt;
}

std::optional<DosError> HostDos::LocateComponent(Located& loc, std::string_view part, bool last,
                                                 LastLook look, const HostListing* rootNames) const {
  std::optional<HostListing> below;
  if (!loc.comps.empty()) {
    auto listing = names_->Listing(loc.HostText(), false, false);
    if (!listing) return listing.code();
    below.emplace(std::move(*listing));
  }
  const HostListing& here = below ? *below : *rootNames;
  if (last) {
    loc.parentNames = here.Names();
    loc.parentIdentity = here.Identity();
  }
  // A last component given as a host name names exactly that name; its
  // DOS name is then only shown, so the directory's aliases are not made
  // for it (a command on many files of one directory would make them
  // again after every change).
  LocateStep step{here, part, last, look, last ? HostNameOfComponent(part) : std::nullopt, std::nullopt};
  if (step.byHost) loc.byHostName = true;
  step.index = step.byHost ? here.IndexOfHostName(*step.byHost) : here.Lookup(part);
  if (LocateByType(loc, step) || LocateAttributes(loc, step)) return std::nullopt;
  if (step.index && !last && here.HostType(*step.index) == DT_DIR) {
    // A directory on the way: the next step looks at it anyway.
    loc.comps.push_back(here.HostName(*step.index));
    loc.dosComps.push_back(here.Alias(*step.index));
    return std::nullopt;
  }
  // A name on the way that its listing does not report as a directory may
  // be a link to one.
  if (!last) loc.wayWithoutLinks = false;
  return LocateFull(loc, step);
}

std::optional<DosError> HostDos::WalkParts(Located& loc, const std::vector<std::string_view>& parts,
                                           std::size_t first, LastLook look,
                                           const HostListing* rootNames) const {
  for (std::size_t i = first; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    if (part == ".") continue;
    if (part == "..") {
      if (!loc.comps.empty()) {
        loc.comps.pop_back();
        loc.dosComps.pop_back();
      }
      continue;
    }
    if (auto err = LocateComponent(loc, part, i + 1 == parts.size(), look, rootNames)) return err;
  }
  return std::nullopt;
}

Result<HostDos::Located> HostDos::Locate(std::string_view dosName, const Located* sibling,
                                         LastLook look) const {
  if (dosName.empty()) return Failure{DosError::BadFileName};
  std::string_view rest = dosName;
  char letter = current_;
  if (rest.size() >= 2 && rest[1] == ':') {
    letter = UpperLetter(rest[0]);
    rest.remove_prefix(2);
  }
  const Drive* d = DriveOf(letter);
  if (!d) return Failure{DosError::InvalidDrive};
  // The root's names are where every walk starts; a root that is not a
  // directory that can be read and searched is a drive without a disk.
  if (d->mapping.root.empty()) return Failure{DosError::DriveNotReady};
  bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  std::vector<std::string_view> parts = SplitDosPath(rest);

  // Under a walk's hold, a full path whose directory (all names but the
  // last) was located last at its depth goes on from there.
  Located loc;
  loc.drive = letter;
  loc.root = d->mapping.root.native();
  std::string dosKey;
  const bool walked = held_ && absolute && std::none_of(parts.begin(), parts.end(), [](std::string_view p) {
                        return p == "." || p == "..";
                      });
  const std::size_t first = walked ? TakeUpHeldWay(loc, parts, dosKey) : 0;
  // From the root otherwise (its names as a sibling found them, or looked
  // at now); a name found from its parent tells nothing of the root.
  std::optional<HostListing> sharedRoot;
  if (first == 0) {
    if (auto err = LocateRoot(loc, *d, sibling, absolute, sharedRoot)) return Failure{*err};
  }
  const HostListing* rootNames = sharedRoot ? &*sharedRoot : nullptr;
  loc.wayWithoutLinks = absolute && first == 0;
  loc.comps.reserve(loc.comps.size() + parts.size());
  loc.dosComps.reserve(loc.dosComps.size() + parts.size());
  if (auto err = WalkParts(loc, parts, first, look, rootNames)) return Failure{*err};
  if (walked && loc.exists && (loc.attributes & attr::Directory) && !parts.empty()) {
    // This directory is the way on for the names below it; what lay below
    // its depth belongs to another way.
    (dosKey += '\\') += parts.back();
    auto& way = held_->way;
    way.resize(parts.size() + 1);
    way[parts.size()] = HeldFacts::Walked{std::move(dosKey), loc.comps, loc.dosComps};
  }
  return loc;
}

std::optional<std::string> HostDos::DosNameOf(const HostPath& hostPath) const {
  // The alias depends on the other names in the directory, so it is taken from the parent's
  // listing rather than worked out from this name alone.
  auto listing = names_->Listing(hostPath.parent_path(), false);
  if (!listing) return std::nullopt;
  const auto index = listing->IndexOfHostName(hostPath.filename().native());
  if (!index) return std::nullopt;
  return listing->Alias(*index);
}

// The whole way is dropped, not just `dir`, since any directory kept there may have been reached
// through a changed name. The drive facts in `held_` stay.
void HostDos::NamesChanged(const std::string& dir) const {
  names_->Changed(dir);
  if (held_) held_->way.clear();
}

std::optional<FileIdentity> HostDos::IdentityNow(std::string_view dosName) const {
  // The entry itself is looked at once, here; the walk need not.
  auto loc = Locate(dosName, nullptr, LastLook::FileByType);
  if (!loc || !loc->exists) return std::nullopt;
  struct stat st {};
  if (lstat(loc->HostText().c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<std::string> HostDos::RealCurrentDirName() const {
  const HostPath dir = CurrentHostDir();
  char* resolved = realpath(dir.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  // A bind mount leads to its directory as a link does.
  const HostPath real(places_->UnderMounts(resolved));
  free(resolved);
  if (real == dir.lexically_normal() || !real.has_parent_path() || real.filename().empty() ||
      real == real.root_path())
    return std::nullopt;
  auto listing = names_->Listing(real.parent_path(), false);
  if (!listing) return std::nullopt;
  const auto index = listing->IndexOfHostName(real.filename().native());
  if (!index) return std::nullopt;
  return listing->Alias(*index);
}

Result<ResolvedName> HostDos::Resolve(std::string_view dosName) const {
  return ResolveLooking(dosName, LastLook::Full);
}

Result<ResolvedName> HostDos::ResolveDirectory(std::string_view dosName) const {
  return ResolveLooking(dosName, LastLook::DirectoryByType);
}

Result<ResolvedName> HostDos::ResolveFile(std::string_view dosName) const {
  return ResolveLooking(dosName, LastLook::FileByType);
}

Result<ResolvedName> HostDos::ResolveLooking(std::string_view dosName, LastLook look) const {
  auto loc = Locate(dosName, nullptr, look);
  if (!loc) return Failure{loc.code()};
  if (!loc->exists && !loc->validNew) return Failure{DosError::BadFileName};
  // An entry named by its host name is resolved to the DOS name it goes by.
  if (loc->byHostName && loc->exists && loc->parentNames && !loc->dosComps.empty()) {
    if (auto index = loc->parentNames->IndexOfHostName(loc->comps.back()))
      loc->dosComps.back() = loc->parentNames->Alias(*index);
  }
  ResolvedName r;
  r.drive = loc->drive;
  r.host = loc->Host();
  r.exists = loc->exists;
  r.dosPath = loc->DosPath();
  r.attributes = loc->exists ? loc->attributes : 0;
  // A directory a mount is made on (a bind mount) is a link too.
  r.symlink =
      loc->exists &&
      (loc->symlink || ((r.attributes & attr::Directory) && IsMountPoint(r.host.native(), &r.dirIdentity)));
  if (r.symlink) r.dirIdentity.reset();
  r.parentIdentity = loc->parentIdentity;
  r.rootIdentity = loc->rootIdentity;
  return r;
}

Result<std::string> HostDos::CurrentDir(char letter) const {
  const Drive* d = DriveOf(letter);
  if (!d) return Failure{DosError::InvalidDrive};
  if (!IsReady(letter)) return Failure{DosError::DriveNotReady};
  auto rootNames = names_->Listing(d->mapping.root, false);
  std::vector<std::string> comps = ValidCurrent(*d);
  std::vector<std::string> names;
  if (rootNames) {
    names = DosNamesOf(*names_, *rootNames, d->mapping.root, comps);
  } else {
    for (const auto& c : comps) names.push_back(UpperAscii(c));
  }
  // The root is the lone separator, and later separators go between names: no names give "\", DOS
  // and UTIL give "\DOS\UTIL".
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
  // All checks come before the drive is touched, so a refused change leaves the old current
  // directory in place.
  if (!loc->exists || !(loc->attributes & attr::Directory)) return Failure{DosError::PathNotFound};
  HostPath host = loc->Host();
  if (access(host.c_str(), X_OK) != 0) return Failure{ServiceCode(errno, true)};
  Drive* d = DriveOf(loc->drive);
  // Host names are stored, not the DOS names the caller used, because an alias can pass to another
  // entry when the directory changes.
  d->currentDir = loc->comps;
  // Changing the directory of a drive that is not selected leaves the process where it is;
  // SelectDrive catches up later.
  if (loc->drive == current_) FollowCurrentDir();
  return true;
}

}  // namespace tolv::platform
