/*
 * Keeps a set of normalized host paths, so DOS names that resolve to the same path share one
 * entry. Claim adds to the set, while IsOwn and Remove only look names up in it. Nothing takes a
 * path out again, so a deleted temporary stays claimed and its name can be claimed anew.
 */
#include "program/own_temporaries.h"

#include "fs/host_queries.h"

namespace tolv {

OwnTemporaries& OwnTemporaries::OfThisRun() {
  static OwnTemporaries record;
  return record;
}

std::optional<std::string> OwnTemporaries::HostKey(const DosServices& dos, std::string_view dosName) {
  auto resolved = ResolveName(dos, dosName);
  if (!resolved) return std::nullopt;
  return resolved->host.lexically_normal().native();
}

std::optional<OwnTemporaries::Claimed> OwnTemporaries::Claim(DosServices& dos, int tries,
                                                             const std::function<std::string(int)>& candidate) {
  for (int i = 0; i < tries; ++i) {
    std::string name = candidate(i);
    auto resolved = ResolveName(dos, name);
    if (!resolved) continue;
    std::string key = resolved->host.lexically_normal().native();
    // Anything under the name that the program did not make is the user's,
    // whatever it is (a file, a directory, a link).
    if (resolved->exists && !paths_.contains(key)) continue;
    paths_.insert(key);
    return Claimed{std::move(name), std::move(key)};
  }
  return std::nullopt;
}

bool OwnTemporaries::IsOwn(const DosServices& dos, std::string_view dosName) const {
  auto key = HostKey(dos, dosName);
  return key && paths_.contains(*key);
}

DosError OwnTemporaries::Remove(DosServices& dos, std::string_view dosName) {
  // None also comes back for a file that is not the program's own, so it does not prove a removal.
  if (!IsOwn(dos, dosName) || dos.FileExists(dosName) == 0) return DosError::None;
  dos.DeleteFile(dosName);
  return dos.DosErrorCode();
}

}  // namespace tolv
