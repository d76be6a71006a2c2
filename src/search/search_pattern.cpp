// The search pattern, the candidate built from a listed name, and their
// comparison.
#include <cstddef>

#include "search/search_files.h"

namespace tolv {
namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;

// A part that holds a "*" is filled up with "?" to its full length and its
// first "*" becomes a single "?". Whether the part was wild.
bool FillWildPart(std::string& part, std::size_t length) {
  const std::size_t star = part.find('*');
  if (star == std::string::npos) return false;
  if (part.size() < length) part.append(length - part.size(), '?');
  part[star] = '?';
  return true;
}

}  // namespace

SearchPattern PrepareSearchPattern(std::string_view name) {
  const std::size_t dot = name.find('.');
  std::string base(name.substr(0, dot));
  std::string extension;
  if (dot != std::string_view::npos) extension = std::string(name.substr(dot + 1, kExtensionLength));

  SearchPattern prepared;
  prepared.extWild = FillWildPart(extension, kExtensionLength);
  if (base.find('*') != std::string::npos) {
    // A wild base longer than a DOS base name is cut to 8 characters first,
    // as DOS itself reads such a name; the "*" may fall away with the cut.
    if (base.size() > kBaseLength) base.resize(kBaseLength);
    FillWildPart(base, kBaseLength);
    prepared.nameWild = true;
  }
  prepared.pattern = base + "." + extension;
  return prepared;
}

std::string BuildCandidate(std::string_view entryName, bool nameWild, bool extWild) {
  const std::size_t dot = entryName.find('.');
  std::string name(entryName.substr(0, dot).substr(0, kBaseLength));
  std::string extension;
  if (dot != std::string_view::npos) extension = std::string(entryName.substr(dot + 1, kExtensionLength));
  if (nameWild && name.size() < kBaseLength) name.append(kBaseLength - name.size(), '?');
  if (extWild && extension.size() < kExtensionLength)
    extension.append(kExtensionLength - extension.size(), '?');
  return name + "." + extension;
}

bool MatchesPattern(std::string_view candidate, std::string_view searchPattern) {
  for (std::size_t i = 0; i < searchPattern.size(); ++i) {
    const char p = searchPattern[i];
    if (p == '?') continue;
    if (i >= candidate.size() || candidate[i] != p) return false;
  }
  return true;
}

}  // namespace tolv
