#include "platform/dos/claimed_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "platform/dos/own_temporaries.h"
#include "platform/dos/real_place.h"

namespace tolv::platform {

namespace {

// One claimed file: its path, its record's path and open record, and the
// file's identity once it was made. `used` is set last and cleared first,
// so that a signal arriving meanwhile sees a whole slot or none.
struct Slot {
  char path[PATH_MAX];
  char record[PATH_MAX];
  int recordFd = -1;
  FileMark mark{};
  volatile sig_atomic_t known = 0;
  volatile sig_atomic_t used = 0;
  bool recorded = false;  // the record holds `mark`
};
// A search claims one file per level of the tree it walks.
constexpr int kSlots = 64;
Slot gSlots[kSlots];
pid_t gOwner = 0;
bool gAtExitSet = false;

void Fence() { std::atomic_signal_fence(std::memory_order_seq_cst); }

Slot* Find(const std::string& path) {
  for (Slot& s : gSlots)
    if (s.used && path == s.path) return &s;
  return nullptr;
}

// The record's text: the name, then the identity where it is known.
// Whether the record holds it now.
bool WriteRecord(const Slot& s, const std::string& name) {
  std::string text = name + "\n";
  if (s.known) text += MarkText(s.mark) + "\n";
  return pwrite(s.recordFd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
         ftruncate(s.recordFd, static_cast<off_t>(text.size())) == 0;
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string DirOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void ClaimTemporary(const WritePlaces& places, const std::string& path) {
  if (path.size() >= PATH_MAX || Find(path)) return;
  Slot* free = nullptr;
  for (Slot& s : gSlots)
    if (!s.used) {
      free = &s;
      break;
    }
  if (!free) return;
  const std::string dir = DirOf(path), name = NameOf(path);
  auto place = places.OpenForWriting(dir);
  if (!place) return;
  std::string recordName;
  const int fd = CreateNamedTemporary(place->fd(), TempKind::Record, recordName);
  if (fd < 0) return;
  const std::string record = (dir == "/" ? "" : dir) + "/" + recordName;
  if (record.size() >= PATH_MAX) {
    unlink(record.c_str());
    close(fd);
    return;
  }
  std::memcpy(free->path, path.c_str(), path.size() + 1);
  std::memcpy(free->record, record.c_str(), record.size() + 1);
  free->recordFd = fd;
  free->known = 0;
  free->recorded = false;
  WriteRecord(*free, name);
  Fence();
  free->used = 1;
  gOwner = getpid();
  if (!gAtExitSet) {
    gAtExitSet = true;
    std::atexit(RemoveClaimedAtEnd);
  }
}

void ClaimedFileOpened(const std::string& path, int fd) {
  Slot* s = Find(path);
  if (!s) return;
  std::optional<FileMark> mark = MarkOf(fd);
  if (!mark) return;
  // The file written again (a search writes one per level over and over):
  // its record already says so.
  if (s->known && s->mark == *mark && s->recorded) return;
  s->known = 0;
  Fence();
  s->mark = *mark;
  Fence();
  s->known = 1;
  s->recorded = WriteRecord(*s, NameOf(path));
}

void ReleaseTemporary(const std::string& path) {
  Slot* s = Find(path);
  if (!s) return;
  s->used = 0;
  Fence();
  unlink(s->record);
  close(s->recordFd);
  s->recordFd = -1;
}

void RemoveClaimedAtEnd() {
  if (gOwner == 0 || getpid() != gOwner) return;
  for (Slot& s : gSlots) {
    if (!s.used) continue;
    s.used = 0;
    struct stat st {};
    if (s.known && lstat(s.path, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == s.mark.dev &&
        st.st_ino == s.mark.ino)
      unlink(s.path);
    unlink(s.record);
  }
}

void SweepClaimedIn(const WritePlaces& places, const std::string& dir) {
  static std::set<std::string> swept;
  if (!swept.insert(dir).second) return;
  auto place = places.OpenForWriting(dir);
  if (!place) return;
  // The names are read through a descriptor of its own: the place is open
  // only as a path.
  const int listFd = openat(place->fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = listFd >= 0 ? fdopendir(listFd) : nullptr;
  if (d == nullptr) {
    if (listFd >= 0) close(listFd);
    return;
  }
  std::vector<std::string> own;
  while (const dirent* e = readdir(d))
    if (e->d_name[0] == '.' && IsOwnTemporaryName(e->d_name)) own.emplace_back(e->d_name);
  closedir(d);
  if (!own.empty()) RemoveStaleTemporaries(place->fd(), own);
}

}  // namespace tolv::platform
