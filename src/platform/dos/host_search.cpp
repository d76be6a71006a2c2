// Directory listings and DOS searches.
#include <dirent.h>
#include <sys/stat.h>

#include "platform/dos/dos_names.h"
#include "platform/dos/host_entries.h"
#include "platform/dos/host_located.h"
#include "platform/dos/host_name_component.h"
#include "platform/dos/name_cache.h"
#include "platform/dos/own_temporaries.h"
#include "platform/dos/real_place.h"

namespace tolv::platform {

// Own temporaries are left out of the entries and swept only once the loop has gathered their
// names, so one directory is opened for writing at most once per listing.
Result<std::vector<DosEntry>> HostDos::ListDirectory(const HostPath& hostDir) const {
  auto listing = names_->Listing(hostDir, true);
  if (!listing) return Failure{listing.code()};
  listing->OpenForEntries();
  std::vector<std::size_t> all;
  all.reserve(listing->Size());
  std::vector<std::string> own;
  for (std::size_t i = 0; i < listing->Size(); ++i)
    if (!OwnTemporary(listing->HostName(i), own)) all.push_back(i);
  SweepOwnTemporaries(hostDir, own);
  return listing->Entries(all);
}

// Tests and collects in one step: a true result means the caller must skip the name, which is now
// in `own` for the sweep. The test of the first character spares ordinary names the full check.
bool HostDos::OwnTemporary(const std::string& hostName, std::vector<std::string>& own) {
  if (hostName.empty() || hostName[0] != '.' || !IsOwnTemporaryName(hostName)) return false;
  own.push_back(hostName);
  return true;
}

// Failure here is silent: when the directory cannot be opened for writing, nothing is removed and
// the listing goes on. The names are reported as changed only if the removal returns true.
void HostDos::SweepOwnTemporaries(const std::string& dir, const std::vector<std::string>& own) const {
  if (own.empty()) return;
  auto place = places_->OpenForWriting(dir);
  if (place && RemoveStaleTemporaries(place->fd(), own)) NamesChanged(dir);
}

// Drops just the types the host reports as something other than a directory or link. Links and
// unknown types go on to Entries and are not filtered again here, so a caller that needs
// directories alone must check each entry.
Result<std::vector<DosEntry>> HostDos::ListSubdirectories(const HostPath& hostDir) const {
  auto listing = names_->Listing(hostDir, true);
  if (!listing) return Failure{listing.code()};
  listing->OpenForEntries();
  std::vector<std::size_t> maybe;
  std::vector<std::string> own;
  for (std::size_t i = 0; i < listing->Size(); ++i) {
    if (OwnTemporary(listing->HostName(i), own)) continue;
    switch (listing->HostType(i)) {
      case DT_REG:
      case DT_FIFO:
      case DT_SOCK:
      case DT_CHR:
      case DT_BLK: break;
      default: maybe.push_back(i);  // directories, links and unknown types
    }
  }
  SweepOwnTemporaries(hostDir, own);
  return listing->Entries(maybe);
}

Result<std::vector<DosEntry>> HostDos::Find(std::string_view spec, std::uint8_t mask) const {
  return Search(spec, mask, false);
}

Result<std::vector<DosEntry>> HostDos::FindDirectories(std::string_view spec, std::uint8_t mask) const {
  // Without the added bit a mask lacking Directory would make both RuledOut and the final filter
  // in SearchEachIn reject what is searched for.
  return Search(spec, mask | attr::Directory, true);
}

// Whether the host's own word on an entry's type already rules it out.
static bool RuledOut(unsigned char hostType, std::uint8_t mask, bool directoriesOnly) {
  // A regular file is not judged by the mask here, because its type does not tell whether it is
  // hidden; SearchEachIn checks that once the attributes are known.
  switch (hostType) {
    case DT_REG: return directoriesOnly;
    case DT_DIR: return !(mask & attr::Directory);
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK: return directoriesOnly || !(mask & attr::System);
    default: return false;  // links and unknown types are looked at
  }
}

SearchSpec SplitSearchSpec(std::string_view spec) {
  SearchSpec cut;
  std::size_t slash = spec.find_last_of("\\/");
  if (slash != std::string_view::npos) {
    // Keep the separator when it is the root's: "\X", "C:\X".
    bool rootSlash = slash == 0 || (slash == 2 && spec[1] == ':');
    cut.directory = spec.substr(0, rootSlash ? slash + 1 : slash);
    // A spec that ends in a separator leaves an empty pattern, which SearchEachIn answers with
    // FileNotFound if the directory exists.
    cut.pattern = spec.substr(slash + 1);
  } else if (spec.size() >= 2 && spec[1] == ':') {
    cut.directory = spec.substr(0, 2);
    cut.pattern = spec.substr(2);
  } else {
    cut.pattern = spec;
  }
  return cut;
}

// The entries a search hands over one by one, gathered.
template <class Each>
static Result<std::vector<DosEntry>> Gathered(Each each) {
  // Both callbacks refer to this local vector, so `each` may use them only until it returns. On
  // failure, entries already gathered are dropped.
  std::vector<DosEntry> found;
  auto taken =
      each([&](const DosEntry& e) { found.push_back(e); }, [&](std::size_t most) { found.reserve(most); });
  if (!taken) return Failure{taken.code()};
  // The reservation was made for the number of candidates, and the attribute filter may have let
  // fewer through.
  found.shrink_to_fit();
  return found;
}

// `expect` gets an upper bound before the first entry is taken. With three candidates that the
// mask then hides, it is told 3, `take` is not called and the result is FileNotFound.
Result<std::size_t> HostDos::FindEach(std::string_view spec, std::uint8_t mask, const EntryTaker& take,
                                      const std::function<void(std::size_t)>& expect) const {
  return SearchEach(spec, mask, false, take, expect);
}

Result<std::vector<DosEntry>> HostDos::Search(std::string_view spec, std::uint8_t mask,
                                              bool directoriesOnly) const {
  return Gathered([&](const EntryTaker& take, const std::function<void(std::size_t)>& expect) {
    return SearchEach(spec, mask, directoriesOnly, take, expect);
  });
}

// Searches a directory that is already resolved, so no Locate is done. `times` is filled only by a
// pattern search; for a single name or a dot entry it stays as the caller left it.
Result<std::vector<DosEntry>> HostDos::FindIn(const ResolvedName& dir, std::string_view pattern,
                                              std::uint8_t mask, std::optional<DirectoryTimes>* times) const {
  // The root's DOS path is the drive and its separator alone: "C:\".
  return Gathered([&](const EntryTaker& take, const std::function<void(std::size_t)>& expect) {
    return SearchEachIn({dir.host.native(), dir.dosPath.size() <= 3, dir.exists, dir.attributes},
                        {pattern, mask, false}, take, expect, times);
  });
}

Result<std::size_t> HostDos::SearchEach(std::string_view spec, std::uint8_t mask, bool directoriesOnly,
                                        const EntryTaker& take,
                                        const std::function<void(std::size_t)>& expect) const {
  if (spec.empty()) return Failure{DosError::BadFileName};
  const SearchSpec cut = SplitSearchSpec(spec);
  // The directory is looked at as the names are taken from it below.
  auto dir = Locate(cut.directory.empty() ? std::string_view(".") : cut.directory, nullptr,
                    LastLook::DirectoryByType);
  if (!dir) return Failure{dir.code()};
  const std::string host = dir->HostText();
  return SearchEachIn({host, dir->comps.empty(), dir->exists, dir->attributes},
                      {cut.pattern, mask, directoriesOnly}, take, expect);
}

// Answers for the dot names without a listing. They count as directories, so the mask must include
// Directory, and the root has none. If stat fails the entry is still handed over, without a time
// set here.
Result<std::size_t> HostDos::SearchDotEntry(const SearchedDir& dir, const SearchFor& what,
                                            const EntryTaker& take,
                                            const std::function<void(std::size_t)>& expect) {
  if (dir.atRoot || !(what.mask & attr::Directory)) return Failure{DosError::FileNotFound};
  struct stat st {};
  DosEntry e;
  e.name = e.hostName = std::string(what.pattern);
  e.attributes = attr::Directory;
  if (stat(dir.host.c_str(), &st) == 0) SetDosTime(e, st.st_mtim.tv_sec);
  if (expect) expect(1);
  take(e);
  return std::size_t{1};
}

// Patterns match the alias. One without wildcards that is no valid DOS name also comes here, and
// may then equal a host name exactly, case included. Own temporaries are skipped before matching,
// so even a pattern for everything does not return them.
std::vector<std::size_t> HostDos::PatternCandidates(const HostListing& names, const SearchedDir& dir,
                                                    const SearchFor& what) const {
  std::vector<std::size_t> candidates;
  const bool everything = MatchesEverything(what.pattern);
  const bool wild = HasWildcards(what.pattern);
  std::vector<std::string> own;
  for (std::size_t i = 0; i < names.Size(); ++i) {
    if (OwnTemporary(names.HostName(i), own)) continue;
    if ((everything || MatchPattern(what.pattern, names.Alias(i)) ||
         (!wild && names.HostName(i) == what.pattern)) &&
        !RuledOut(names.HostType(i), what.mask, what.directoriesOnly))
      candidates.push_back(i);
  }
  SweepOwnTemporaries(dir.host, own);
  return candidates;
}

Result<std::size_t> HostDos::SearchEachIn(const SearchedDir& dir, const SearchFor& what,
                                          const EntryTaker& take,
                                          const std::function<void(std::size_t)>& expect,
                                          std::optional<DirectoryTimes>* times) const {
  // The order of these checks decides the error: a missing directory gives PathNotFound even when
  // the pattern is empty too.
  if (!dir.exists || !(dir.attributes & attr::Directory)) return Failure{DosError::PathNotFound};
  const std::string_view pattern = what.pattern;
  if (pattern.empty()) return Failure{DosError::FileNotFound};
  if (pattern == "." || pattern == "..") return SearchDotEntry(dir, what, take, expect);
  // One name needs no listing in host order, a pattern does.
  // A host-name component names one entry by its host name.
  const std::optional<std::string> byHost = HostNameOfComponent(pattern);
  // A component naming a host name must be recognised first, since it is looked up by that name
  // and not by alias.
  const bool oneName = byHost || (!HasWildcards(pattern) && NormaliseDosName(pattern));
  // The walk has just taken in what the watches reported.
  auto listing = names_->Listing(dir.host, !oneName, false);
  if (!listing) return Failure{listing.code()};
  // Only these three attributes can hide an entry. A hidden file searched for with a mask of
  // System alone is skipped, as Hidden remains after the mask is taken away; other attributes do
  // not matter.
  const std::uint8_t hiding = attr::Hidden | attr::System | attr::Directory;
  // The entries whose name matches and whose host type does not already
  // rule them out, in host order; each is looked at once.
  std::vector<std::size_t> candidates;
  if (oneName) {
    // At most one entry has it.
    if (auto i = byHost ? listing->IndexOfHostName(*byHost) : listing->Lookup(pattern))
      if (!RuledOut(listing->HostType(*i), what.mask, what.directoriesOnly)) candidates.push_back(*i);
  } else {
    listing->OpenForEntries();
    if (times) *times = listing->Times();
    candidates = PatternCandidates(*listing, dir, what);
  }
  candidates.shrink_to_fit();
  if (expect) expect(candidates.size());
  // A walk that lists every entry goes down into the directories among
  // them next, in this order: they are read ahead meanwhile.
  const bool ahead = !oneName && held_ && names_->ReadingAhead() && MatchesEverything(pattern);
  std::vector<std::pair<std::string, std::uint32_t>> below;
  std::size_t taken = 0;
  listing->EachEntry(candidates, [&](const DosEntry& e) {
    // RuledOut let links and unknown types pass, and it knows nothing of hidden files, so the real
    // attributes are checked here.
    if ((e.attributes & hiding & ~what.mask) || (what.directoriesOnly && !e.IsDirectory())) return;
    take(e);
    // `taken` is read before it is raised, so each directory is stored with its position, from 0,
    // among the entries handed over, not among the candidates. Links are not read ahead.
    if (ahead && e.IsDirectory() && !e.symlink)
      below.emplace_back(e.hostName, static_cast<std::uint32_t>(taken));
    ++taken;
  });
  if (ahead) names_->ReadBelow(dir.host, below);
  // An empty outcome is a failure, so a successful count is at least 1.
  if (taken == 0) return Failure{DosError::FileNotFound};
  return taken;
}

}  // namespace tolv::platform
