// Directory searches turned into counts, names and file lines; file facts;
// the file copy.
#include <algorithm>

#include "fs/dos_services.h"
#include "platform/dos/host_dos.h"
#include "platform/dos/host_name_component.h"

namespace tolv {

namespace {

constexpr std::uint8_t kDirectoryMask = 0x13;  // directory, hidden, read-only
constexpr std::uint8_t kFileMask = 0x27;       // archive, system, hidden, read-only

bool CountsAsDirectory(const DosEntry& e) { return e.IsDirectory() && !e.name.empty() && e.name[0] != '.'; }

}  // namespace

std::optional<std::vector<DosEntry>> DosServices::Search(std::string_view spec, std::uint8_t mask,
                                                         bool nothingIsFailure, bool directoriesOnly) {
  if (!NameAccepted(spec)) return std::nullopt;
  auto found = directoriesOnly ? host_.FindDirectories(spec, mask) : host_.Find(spec, mask);
  if (!found) {
    if (found.code() != DosError::FileNotFound || nothingIsFailure) Fail(found.code());
    return std::nullopt;
  }
  return std::move(*found);
}

std::optional<std::vector<DosEntry>> DosServices::CountedOrSearch(std::string_view spec, std::uint8_t mask,
                                                                  bool directoriesOnly) {
  std::optional<Counted> counted = std::move(counted_);
  Clear();
  if (counted && counted->spec == spec && counted->directoriesOnly == directoriesOnly)
    return std::move(counted->entries);
  return Search(spec, mask, true, directoriesOnly);
}

int DosServices::CountDirs(std::string_view spec) {
  Clear();
  auto found = Search(spec, kDirectoryMask, false, true);
  if (!found) return 0;
  const auto count = std::count_if(found->begin(), found->end(), CountsAsDirectory);
  // The entries are kept unfiltered, and ReadDirNames applies the test again. With ".", ".." and
  // three directories found, five entries are held and 3 is returned.
  counted_ = Counted{std::string(spec), true, std::move(*found), {}};
  return static_cast<int>(count);
}

void DosServices::ReadDirNames(std::span<std::string> elements) {
  if (elements.empty()) {
    Clear();
    Fail(DosError::BadFileName);
    return;
  }
  auto found = CountedOrSearch(elements[0], kDirectoryMask, true);
  if (!found) return;
  std::size_t at = 0;
  bool any = false;
  for (const auto& e : *found) {
    if (!CountsAsDirectory(e)) continue;
    any = true;
    // The increment comes first because element 0 holds the specification. Four elements take at
    // most three names, and further directories are dropped without a failure.
    if (++at >= elements.size()) break;
    std::string& element = elements[at];
    // Names are written over existing text, so an element must already be 12 characters long.
    // Elements filled before a short one keep their new names.
    if (element.size() < kDirNameWidth) {
      Fail(DosError::BufferTooShort);
      return;
    }
    std::string name = e.name.substr(0, kDirNameWidth);
    name.resize(kDirNameWidth, ' ');
    element.replace(0, kDirNameWidth, name);
  }
  // A search that matched only dot names succeeded, yet it gives no directory to return, so it is
  // reported like an empty one.
  if (!any) Fail(DosError::FileNotFound);
}

int DosServices::CountFiles(std::string_view spec) {
  Clear();
  if (!NameAccepted(spec)) return 0;
  // Each entry becomes its file line as it comes: the entries themselves
  // are never all held at once.
  std::string lines;
  // The room for the lines is taken when the first entry comes, not when
  // their number is told: the directory's names and aliases are made in
  // between, and what that needs on the way is given back by then.
  std::size_t expected = 0;
  auto found = host_.FindEach(
      spec, kFileMask,
      [&](const DosEntry& e) {
        if (expected != 0) {
          lines.reserve(expected * kFileLineWidth);
          expected = 0;
        }
        AppendFileLine(e, lines);
      },
      [&](std::size_t most) { expected = most; });
  if (!found) {
    if (found.code() != DosError::FileNotFound) Fail(found.code());
    return 0;
  }
  lines.shrink_to_fit();
  counted_ = Counted{std::string(spec), false, {}, std::move(lines)};
  return static_cast<int>(*found);
}

std::size_t DosServices::ListFiles(std::string_view spec, HostNameStore& names,
                                   const std::function<void(std::size_t)>& expect,
                                   const FileLineTaker& take) {
  Clear();
  if (!NameAccepted(spec)) return 0;
  std::size_t taken = 0;
  std::string line;
  auto found = host_.FindEach(
      spec, kFileMask,
      [&](const platform::DosEntry& e) {
        line.clear();
        AppendFileLine(e, line);
        take(line, ListFile(e, names));
        ++taken;
      },
      expect);
  if (!found) {
    if (found.code() != DosError::FileNotFound) Fail(found.code());
  }
  return taken;
}

void DosServices::ReadFileEntries(std::span<std::string> elements) {
  if (elements.empty()) {
    Clear();
    Fail(DosError::BadFileName);
    return;
  }
  std::optional<Counted> counted = std::move(counted_);
  Clear();
  std::string lines;
  // The specification must match character for character; the same path in another case leads to a
  // new search.
  if (counted && counted->spec == elements[0] && !counted->directoriesOnly) {
    lines = std::move(counted->fileLines);
  } else {
    counted.reset();
    auto found = Search(elements[0], kFileMask, true);
    if (!found) return;
    for (const auto& e : *found) AppendFileLine(e, lines);
  }
  std::size_t at = 0;
  // Each line is cut out by position alone: characters 0 to 36, then 37 to 73. This holds only
  // while AppendFileLine adds exactly kFileLineWidth characters for an entry.
  for (std::size_t from = 0; from < lines.size(); from += kFileLineWidth) {
    if (++at >= elements.size()) break;
    std::string& element = elements[at];
    if (element.size() < kFileLineWidth) {
      Fail(DosError::BufferTooShort);
      return;
    }
    element.replace(0, kFileLineWidth, lines, from, kFileLineWidth);
  }
}

bool DosServices::FileExists(std::string_view name) {
  Clear();
  return Search(name, kFileMask, false).has_value();
}

std::int64_t DosServices::FileSize(std::string_view name) {
  Clear();
  auto found = Search(name, kFileMask, true);
  if (!found) return -1;
  // With wildcards this is the size of the first match, not a total.
  return static_cast<std::int64_t>(found->front().size);
}

void DosServices::CopyFile(std::string_view source, std::string_view destination, std::string& buffer,
                           int& copyStage) {
  Clear();
  copyStage = 0;
  if (buffer.size() <= kMaxCopyNameLength) {
    Fail(DosError::BufferTooShort);
    return;
  }
  copyStage = 1;
  if (!NameAccepted(source, kMaxCopyNameLength)) return;
  if (destination.empty() || platform::DosNameLength(destination) > kMaxCopyNameLength) {
    // The source is opened before the destination's name is looked at, so
    // a source that fails keeps its own code.
    auto src = host_.Resolve(source);
    if (!src) {
      Fail(src.code());
    } else if (!src->exists) {
      Fail(DosError::FileNotFound);
    } else if (src->attributes & (platform::attr::Directory | platform::attr::System)) {
      Fail(DosError::AccessDenied);
    } else {
      copyStage = 2;
      Fail(DosError::BadFileName);
    }
    return;
  }
  platform::CopyOutcome outcome = host_.CopyFile(source, destination, buffer.size());
  copyStage = outcome.stage;
  if (outcome.code != DosError::None) Fail(outcome.code);
}

}  // namespace tolv
