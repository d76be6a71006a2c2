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

std::optional<OwnTemporaries::Claimed> OwnTemporaries::Claim(
    DosServices& dos, int tries, const std::function<std::string(int)>& candidate) {
  for (int i = 0; i < tries; ++i) {
    std::string name = candidate(i);
    auto resolved = ResolveName(dos, name);
    if (!resolved) continue;
    std::string key = resolved->host.lexically_normal().native();
    // What a killed run of the program left there goes first.
    if (resolved->exists && !paths_.contains(key)) {
      SweepClaimedIn(dos, resolved->host.lexically_normal().parent_path().native());
      resolved = ResolveName(dos, name);
      if (!resolved) continue;
    }
    // Anything under the name that the program did not make is the user's,
    // whatever it is (a file, a directory, a link).
    if (resolved->exists && !paths_.contains(key)) continue;
    paths_.insert(key);
    // Removed by a signal that ends the program, or recognised by a later
    // run after a kill (see claimed_temporaries.h).
    ClaimTemporary(dos, key);
    return Claimed{std::move(name), std::move(key)};
  }
  return std::nullopt;
}

bool OwnTemporaries::IsOwn(const DosServices& dos, std::string_view dosName) const {
  auto key = HostKey(dos, dosName);
  return key && paths_.contains(*key);
}

DosError OwnTemporaries::Remove(DosServices& dos, std::string_view dosName) {
  const std::optional<std::string> key = HostKey(dos, dosName);
  if (!key || !paths_.contains(*key)) return DosError::None;
  DosError code = DosError::None;
  if (dos.FileExists(dosName)) {
    dos.DeleteFile(dosName);
    code = dos.DosErrorCode();
  }
  // Gone: its record goes too. One that could not be removed stays claimed.
  if (code == DosError::None) ReleaseTemporary(*key);
  return code;
}

}  // namespace tolv
