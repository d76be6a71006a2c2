#pragma once
// The temporary files the program made in this run of the process (the
// search's listing files, the captured tree), kept across restarts of the
// program state. A temporary name that a file of the user's already holds
// is never written or removed: another free name is taken.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "fs/dos_services.h"

namespace tolv {

class OwnTemporaries {
 public:
  // The one record of this process.
  static OwnTemporaries& OfThisRun();

  // A name claimed, and the host file it stands for as the DOS layer
  // resolved it.
  struct Claimed {
    std::string name;
    std::string hostPath;
  };
  // The first of `candidate(0)`, `candidate(1)` ... (DOS names, `tries` of
  // them) that names nothing, or a file of the program's own; it is
  // recorded as the program's own from now on. Nothing when every candidate
  // is taken.
  std::optional<Claimed> Claim(DosServices& dos, int tries, const std::function<std::string(int)>& candidate);
  // Whether a DOS name is one of the program's own temporaries.
  bool IsOwn(const DosServices& dos, std::string_view dosName) const;
  // Removes the file when it is one of the program's own and exists; the
  // DOS failure code (None when removed or not there).
  DosError Remove(DosServices& dos, std::string_view dosName);

 private:
  // Host paths, as the DOS layer resolves the names.
  std::set<std::string> paths_;
  static std::optional<std::string> HostKey(const DosServices& dos, std::string_view dosName);
};

}  // namespace tolv
