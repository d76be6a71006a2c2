#pragma once
// The listing files a walk writes again and again (a search writes one per
// level of the tree, over and over), kept open between its DIR runs while
// the interpreter keeps listings: each run rewrites the file in place from
// its start instead of looking the name up from the drive's root, opening
// the file and checking it and its directory anew.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_dos.h"
#include "platform/dos/real_place.h"
#include "platform/interpreter/redirect.h"

namespace tolv::platform {

// One redirection file kept open: the target as the command line named it
// and the drive that was current then; the file, the directory it lies in
// and its name there; which file it is, the drive it is on, the directory
// holding it (its identity where the lookup told it, and its host path),
// and how many bytes it holds now.
struct KeptListingFile {
  std::string target;
  char currentDrive = 0;
  UniqueFd file;
  DirHandle directory;
  std::string hostName;
  FileIdentity identity;
  char drive = 0;
  std::optional<DirIdentity> parentIdentity;
  HostPath parentHost;
  std::uint64_t size = 0;

  // Whether the name in the directory still leads to this very file, a
  // regular file its owner may write (not through a link): otherwise the
  // file is opened anew by its name, as any redirection is.
  bool StillNamed() const;
};

class KeptListingFiles {
 public:
  // As many files as a search has levels that are kept at most; a deeper
  // level's file is opened at every run.
  static constexpr std::size_t kMaxKept = 64;

  // The file kept for `target` while `currentDrive` is current; nothing
  // when none is.
  KeptListingFile* Find(std::string_view target, char currentDrive);
  // Keeps the file just written for a redirection (while there is room).
  void Keep(KeptListingFile file);
  // Closes one kept file, or all of them.
  void Drop(const KeptListingFile& file);
  void Clear() { files_.clear(); }

 private:
  std::vector<KeptListingFile> files_;
};

// Writes all of `bytes` at the start of the file open as `fd`, whatever
// its offset; false on a failure.
bool WriteAllAtStart(int fd, std::string_view bytes);

}  // namespace tolv::platform
