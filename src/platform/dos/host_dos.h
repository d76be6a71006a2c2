#pragma once
// The host file system seen as DOS: drive letters mapped to host directories
// (TOLV_DRIVES), a current directory per drive, 8.3 aliases for host names,
// DOS attributes, dates and times, and host errors as failure codes. This is
// the only code (with the interpreter and the printer) that calls POSIX for
// files and directories.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/dir_identity.h"
#include "util/host_entry.h"
#include "util/rename_outcome.h"
#include "util/result.h"

namespace tolv::platform {

// The plain values the layers above share with this one (util/host_entry.h).
using ::tolv::DirIdentity;
using ::tolv::DosEntry;
using ::tolv::EntryLook;
using ::tolv::FileIdentity;
using ::tolv::HostPath;
using ::tolv::ResolvedName;
using ::tolv::TreeCount;
using ::tolv::TreeStop;
using ::tolv::WalkedDirectory;
namespace attr = ::tolv::attr;

struct DriveMapping {
  char letter = 'C';  // upper case
  HostPath root;      // may not exist: then the drive has no disk
  bool readOnly = false;
};

// A search specification as Find cuts it: the directory part (empty for the
// current directory; the root's own separator kept: "\", "C:\") and the
// name pattern after it.
struct SearchSpec {
  std::string_view directory;
  std::string_view pattern;
};
SearchSpec SplitSearchSpec(std::string_view spec);

// Parses TOLV_DRIVES ("A=/media/usb;C=/home/ann;D:ro=/"); unset or empty
// gives C=$HOME and D:ro=/.
std::vector<DriveMapping> DrivesFromEnvironment();
std::vector<DriveMapping> ParseDrives(std::string_view spec);

// Why the program cannot start in the process's working directory: its
// path is longer than the host takes in a path (PATH_MAX), so nothing in it
// could be reached by name. Nothing when it can (or when the host cannot
// tell the path at all: the start then falls back as ever).
std::optional<std::string> WorkingDirectoryRefusal();

// Where failure codes are used: the file services, or the program's own file
// statements (which number a few errors differently, e.g. too many files 67).
enum class ErrorContext { FileService, FileStatement };
// Maps a host errno onto a failure code; `pathComponent` tells ENOENT of a
// directory in the path (76) from ENOENT of the file itself (53).
DosError FailureCodeForErrno(int err, bool pathComponent, ErrorContext context);
// What a create or make-directory refused as access denied means, from
// what is there under the name: nothing (the directory can take no more
// entries, 67), a read-only file (87), anything else (75).
DosError RefineCreateError(const HostPath& name);

// The times of last change of a directory ("." in its listing) and of its
// parent (".."): nothing for one that cannot be looked at.
struct DirectoryTimes {
  std::optional<std::time_t> self;
  std::optional<std::time_t> parent;
};

// The outcome of a file copy: a failure code (0 copied) and how far it got.
struct CopyOutcome {
  DosError code = DosError::None;
  int stage = 0;  // copyStage: 1 before the target was created, 2 after
};

class HostListing;
class NameCache;
class WritePlaces;

class HostDos {
 public:
  // What a tree delete, a rename and a tree walk hand back.
  using TreeCount = ::tolv::TreeCount;
  using TreeStop = ::tolv::TreeStop;
  using EntryLook = ::tolv::EntryLook;
  using WalkedDirectory = ::tolv::WalkedDirectory;

  explicit HostDos(std::vector<DriveMapping> drives);
  ~HostDos();
  HostDos(HostDos&&) noexcept;
  HostDos& operator=(HostDos&&) noexcept;
  // Initial current drive and directory from the process's working
  // directory (the longest drive root containing it; else the root of C:).
  void StartInWorkingDirectory();
  // The same for the directory `dir` (absolute, links resolved). Returns
  // false when no ready drive's root holds it: the root of C: then.
  bool StartIn(const HostPath& dir);

  // Drives
  bool IsMapped(char letter) const;
  bool IsReady(char letter) const;           // root exists and can be read
  bool IsWriteProtected(char letter) const;  // :ro, or a read-only mount
  char CurrentDrive() const;                 // 'A'..'Z'
  Result<char> SelectDrive(char letter);     // 77 for an unmapped letter
  std::vector<char> MappedDrives() const;
  const DriveMapping* Mapping(char letter) const;

  // Current directory of a drive as a DOS path without the drive: "\" or
  // "\DOS\UTIL". 77 invalid drive, 71 not ready.
  Result<std::string> CurrentDir(char letter) const;
  // Makes a DOS directory current on its drive (the drive itself is not
  // selected). 76 when it does not exist. Keeps the process's working
  // directory on the current drive's current directory.
  Result<bool> ChangeDir(std::string_view dosName);

  // Resolves a DOS name (absolute, relative, "..", "C:..\", any case) onto
  // the host, never above the drive's root. The last component need not
  // exist: a name that matches no entry keeps the case the program gave.
  // A name that matches an existing entry's alias resolves to that entry.
  Result<ResolvedName> Resolve(std::string_view dosName) const;
  // As Resolve, for a name that is to be a directory which the caller then
  // opens: one the host reports as a directory is not looked at itself, and
  // its `attributes` are then the directory bit alone.
  Result<ResolvedName> ResolveDirectory(std::string_view dosName) const;
  // As Resolve, for a name that is to be a regular file which the caller
  // then opens and looks at through the open file: one the host reports as
  // a regular file is not looked at itself, and its `attributes` are then
  // the archive bit alone.
  Result<ResolvedName> ResolveFile(std::string_view dosName) const;
  // Which file a DOS name names now (see FileIdentity); nothing when it
  // names none. A name may end in a host-name component
  // (host_name_component.h), as every name given to the services may.
  std::optional<FileIdentity> IdentityNow(std::string_view dosName) const;

  // Entries of the host directory (aliases assigned over the whole
  // directory), in host order, "." and ".." not included.
  Result<std::vector<DosEntry>> ListDirectory(const HostPath& hostDir) const;
  // As ListDirectory, but only the entries that may be directories: those
  // the host already reports as files, pipes, sockets or devices are left
  // out without being looked at.
  Result<std::vector<DosEntry>> ListSubdirectories(const HostPath& hostDir) const;
  // Find-first/next over a DOS search specification ("C:\DOS\*.*",
  // "*.TXT", "DOS"): the entries whose DOS name matches the pattern, filtered
  // by the attribute mask as DOS does (entries with hidden, system or
  // directory bits appear only when the mask has them). 53 when nothing
  // matches, 76 when the directory does not exist, 71 not ready.
  Result<std::vector<DosEntry>> Find(std::string_view spec, std::uint8_t mask) const;
  // As Find, handing the entries to `take` one at a time, in the same
  // order, instead of holding them all at once; `expect`, when given, is
  // told first how many may come at most. The number taken, or the code
  // Find fails with.
  using EntryTaker = std::function<void(const DosEntry&)>;
  Result<std::size_t> FindEach(std::string_view spec, std::uint8_t mask, const EntryTaker& take,
                               const std::function<void(std::size_t)>& expect = {}) const;
  // As Find, keeping only the directories: for searches that count or name
  // subdirectories, so that plain files are never examined.
  Result<std::vector<DosEntry>> FindDirectories(std::string_view spec, std::uint8_t mask) const;
  // As Find, in a directory the caller has just resolved (Resolve) instead of
  // the directory part of a specification: `pattern` is the name part.
  // With `times`, a pattern read over the directory's whole listing also
  // gives the times of the directory and of its parent, looked at through
  // the open directory (nothing where it was not opened).
  Result<std::vector<DosEntry>> FindIn(const ResolvedName& dir, std::string_view pattern, std::uint8_t mask,
                                       std::optional<DirectoryTimes>* times = nullptr) const;

  // Changes, each failing with the DOS-style code (70 on a write-protected
  // drive, 75 access denied, 53/76 not found, 61 disk full, 87 read-only
  // target...). Each is made only where the directory it changes really is
  // on a writable drive, links resolved (70 otherwise, see real_place.h),
  // and never through a link as the last name: a link is removed or
  // replaced itself.
  Result<bool> MakeDir(std::string_view dosName);
  Result<bool> RemoveDir(std::string_view dosName);
  Result<bool> DeleteFile(std::string_view dosName);
  Result<std::uint64_t> DiskFree(char letter) const;
  // Whether a file can be made in the drive's current directory: a file
  // without a name is made and dropped, or, where the file system cannot
  // make one, a probe created exclusively and removed; never touches an
  // existing file of the probe's name.
  Result<bool> WriteTest(char letter, std::string_view probeName);

  // Counts the tree of an existing directory (no link, no drive root, no
  // directory in use as a drive's current directory or root: 75 otherwise),
  // never following a link and never leaving its file system.
  Result<TreeCount> CountTree(std::string_view dosName) const;
  // Removes the tree that CountTree counted, depth first, relative to each
  // open directory: a link inside goes itself, never what it leads to. It
  // stops at the first entry that cannot go (a read-only file or
  // directory, another file system, a host failure) and leaves the rest as
  // it is. The directory must still be the one counted (75 otherwise); 70
  // where its real place may not be written.
  TreeStop RemoveTree(std::string_view dosName, const TreeCount& counted);

  Result<EntryLook> LookAtEntry(std::string_view dosName) const;
  // Gives the entry looked at, in the directory of `dosName`, the host name
  // `newHostName`. The entry is the one of the host name looked at,
  // whatever has its DOS name now, and only the very entry that was
  // looked at is renamed (the same device
  // and inode; 75 otherwise); a name that exists is never replaced (75), a
  // directory in use as a drive's current directory or root stays (75); 70
  // where the directory's real place may not be written; 64 for a name
  // that holds "/" or a control character, or that the host cannot hold.
  Result<bool> RenameEntry(std::string_view dosName, const EntryLook& looked, std::string_view newHostName);

  using DirectoryVisitor = std::function<bool(const WalkedDirectory&)>;
  // Visits the tree of an existing directory, each directory before the
  // ones below it, in host order, hidden ones included; a link to a
  // directory is not followed. The walk ends when `visit` returns false.
  // Nothing is written anywhere.
  Result<bool> WalkTree(std::string_view dosDir, const DirectoryVisitor& visit) const;
  // The contents of a regular file of a directory being visited (never
  // through a link; nothing for anything else or on a failure), at most
  // `limit` bytes.
  static std::optional<std::string> ReadWalkedFile(const WalkedDirectory& dir, const std::string& hostName,
                                                   std::size_t limit);

  // The host directory of the current directory of the current drive.
  HostPath CurrentHostDir() const;
  // Where that directory was reached through a link: the DOS name the
  // directory it really is has in its own parent (links resolved); nothing
  // when no link leads there, or for the root of a file system.
  std::optional<std::string> RealCurrentDirName() const;
  // The DOS name an existing host entry has in its directory now; nothing
  // when it is gone. For what is shown to the user (an entry to highlight,
  // the name in a message), never to pick a file to act on.
  std::optional<std::string> DosNameOf(const HostPath& hostPath) const;
  // Where the drives really are: every file the program writes is written
  // only where this allows (links resolved).
  const WritePlaces& Places() const { return *places_; }

  // While a walk over a whole tree runs, the facts of a drive that it asks
  // for in every directory (the drive is ready, its volume is mounted
  // read-only, its free bytes) are taken from the host once and reused
  // until the hold ends. Each directory the walk names by its full DOS
  // path is found from its parent, located last on the way down, instead
  // of from the drive's root. And the subdirectories of each directory it
  // lists in full are read ahead on a few threads (never the current
  // directory, where the walk writes), to be handed over as the walk lists
  // them in turn (see read_ahead.h).
  class DriveFactsHold {
   public:
    explicit DriveFactsHold(const HostDos& dos);
    ~DriveFactsHold();
    DriveFactsHold(const DriveFactsHold&) = delete;
    DriveFactsHold& operator=(const DriveFactsHold&) = delete;

   private:
    const HostDos& dos_;
  };

  // While one command copies or moves many files, the directories it writes
  // are opened once and kept open until the hold ends; each file still
  // finds its directory by its path, and writes there only where the
  // directory kept open is the one that path leads to, its real place
  // checked again (see real_place.h).
  class PlacesHold {
   public:
    explicit PlacesHold(const HostDos& dos);
    ~PlacesHold();
    PlacesHold(const PlacesHold&) = delete;
    PlacesHold& operator=(const PlacesHold&) = delete;

   private:
    const HostDos& dos_;
  };

  // Moves a file or directory within one host file system (a rename: no
  // data copied, whatever the size). A target that exists is refused (75),
  // so nothing is ever replaced, and so is a directory in use as a drive's
  // current directory; across file systems 74 (the caller copies instead);
  // 70 when either drive is write-protected. A target named with the
  // source's own alias keeps the source's host name.
  Result<bool> Rename(std::string_view fromDos, std::string_view toDos);
  // The rename a move of one file tries first, each name located once:
  // MustCopy when the move has to copy instead (either name does not
  // resolve, the target exists, the source is missing, a link, a directory,
  // a system or read-only file, or the two names lie on different file
  // systems), else Renamed or Failed with the code of Rename.
  RenameOutcome RenameFile(std::string_view fromDos, std::string_view toDos);
  // The two names of such a rename, located once ahead of it: what the
  // look finds tells whether the target's name is free, and the rename
  // then acts on it without locating either name again. The rename still
  // never replaces a target that appeared meanwhile, and fails for a
  // source that went.
  class FileMove {
   public:
    FileMove();
    ~FileMove();
    FileMove(FileMove&&) noexcept;
    FileMove& operator=(FileMove&&) noexcept;
    // Both names were located, and no entry had the target's name, which
    // is a plain name without wildcards.
    bool TargetFree() const;
    // Which file the source was as it was located; nothing when it was
    // not found.
    std::optional<FileIdentity> SourceIdentity() const;

   private:
    friend class HostDos;
    struct Names;
    std::unique_ptr<Names> names_;
  };
  FileMove LocateFileMove(std::string_view fromDos, std::string_view toDos) const;
  // RenameFile of the names located by LocateFileMove.
  RenameOutcome RenameFile(FileMove& move);

  // Copies one file by DOS names: the target named with the source's own
  // alias, and not present, gets the source's host name. Refusals as for
  // CopyHostFile, plus 70 for a write-protected target drive; `stage` is 1
  // for failures of the source, 2 from the target on.
  CopyOutcome CopyFile(std::string_view fromDos, std::string_view toDos, std::size_t chunkSize);
  // A test seam: the copies of this object find the disk full once they have
  // written that many bytes of a file's data (nothing: no such limit).
  void SimulateDiskFullAfter(std::optional<std::int64_t> bytes) { diskFullAfter_ = bytes; }
  // A test seam: names read from now on are trusted by their directory's
  // times once these are `seconds` old (2 otherwise), and a walk's hold
  // waits for each directory it reads ahead, so that what is handed over
  // does not depend on timing; and how many directories the last walk's
  // hold read ahead and handed over.
  void TrustTimesAfter(std::time_t seconds);
  std::size_t DirectoriesReadAhead() const;

 private:
  std::optional<std::int64_t> diskFullAfter_;
  struct Drive {
    DriveMapping mapping;
    std::vector<std::string> currentDir;  // host names below the root
  };
  struct Located;
  std::vector<Drive> drives_;
  char current_ = 'C';
  // The name tables of the directories looked at (see name_cache.h).
  std::unique_ptr<NameCache> names_;
  std::unique_ptr<WritePlaces> places_;
  // What a DriveFactsHold keeps, by drive letter.
  struct HeldFacts {
    std::optional<bool> ready[26];
    std::optional<bool> writeProtected[26];
    std::optional<Result<std::uint64_t>> freeBytes[26];
    // The directories located last by full DOS paths (without "." or ".."),
    // one for each depth below the root: `way[k]` is the one k names deep.
    struct Walked {
      std::string dosKey;  // the drive letter, then "\" and each name as given
      std::vector<std::string> comps;
      std::vector<std::string> dosComps;
    };
    std::vector<Walked> way;
  };
  mutable std::optional<HeldFacts> held_;
  // The held answer for the drive, else `ask()` (kept when held).
  template <class T, class Ask>
  T Held(std::optional<T> (HeldFacts::*field)[26], char letter, Ask&& ask) const {
    if (!held_ || letter < 'A' || letter > 'Z') return ask();
    std::optional<T>& slot = ((*held_).*field)[letter - 'A'];
    if (!slot) slot = ask();
    return *slot;
  }
  Drive* DriveOf(char letter);
  const Drive* DriveOf(char letter) const;
  // What a walk must know of the last component it finds: its attributes
  // from the host now, or, where the host's own word on its type settles
  // what the caller needs, only that word (Located::attributes then tells
  // only a directory from a regular file).
  enum class LastLook {
    Full,
    DirectoryByType,  // a directory the host reports as one
    FileByType,       // a regular file the host reports as one
    Attributes,       // its attributes and whether it is a link, from the
                      // host now, without its size, date and time
  };
  // `sibling`: a name located a moment ago in the same service, whose walk
  // from the same drive's root is taken up instead of looking at the root
  // again.
  Result<Located> Locate(std::string_view dosName, const Located* sibling = nullptr,
                         LastLook look = LastLook::Full) const;
  // Locate's steps. A walk under a hold takes up the way down to the
  // directory of `parts` where it was located last at that depth, making
  // `dosKey` that directory's key; returns how many names that skips.
  std::size_t TakeUpHeldWay(Located& loc, const std::vector<std::string_view>& parts,
                            std::string& dosKey) const;
  // Looks at the root of `d` (its names as `sibling` found them, or now)
  // into `sharedRoot`; a walk that is not absolute starts at the current
  // directory.
  std::optional<DosError> LocateRoot(Located& loc, const Drive& d, const Located* sibling, bool absolute,
                                     std::optional<HostListing>& sharedRoot) const;
  // Goes from `loc` down `parts` from `first` on ("." stays, ".." goes up).
  std::optional<DosError> WalkParts(Located& loc, const std::vector<std::string_view>& parts,
                                    std::size_t first, LastLook look, const HostListing* rootNames) const;
  // Looks up the name `part` below `loc` (in `rootNames` at the root).
  std::optional<DosError> LocateComponent(Located& loc, std::string_view part, bool last, LastLook look,
                                          const HostListing* rootNames) const;
  struct LocateStep;
  // The last name settled by the host's word on its type, or by its
  // attributes now; true when so.
  static bool LocateByType(Located& loc, const LocateStep& step);
  static bool LocateAttributes(Located& loc, const LocateStep& step);
  // The name settled by its full entry, or as a new name.
  static std::optional<DosError> LocateFull(Located& loc, const LocateStep& step);
  static void LocateNew(Located& loc, const LocateStep& step);
  Result<ResolvedName> ResolveLooking(std::string_view dosName, LastLook look) const;
  // The layer made, removed or renamed entries of `dir` itself: the name
  // cache hears of it, and a walk's way down is found from the root again.
  void NamesChanged(const std::string& dir) const;
  // Rename's work once both names are located.
  Result<bool> RenameLocated(Located& src, Located& dst);
  Result<std::vector<DosEntry>> Search(std::string_view spec, std::uint8_t mask, bool directoriesOnly) const;
  Result<std::size_t> SearchEach(std::string_view spec, std::uint8_t mask, bool directoriesOnly,
                                 const EntryTaker& take,
                                 const std::function<void(std::size_t)>& expect) const;
  // The directory a search lists: the host directory, whether it is the
  // drive's root, and what the directory's own name resolved to.
  struct SearchedDir {
    const std::string& host;
    bool atRoot = false;
    bool exists = false;
    std::uint8_t attributes = 0;
  };
  // What a search asks for in it.
  struct SearchFor {
    std::string_view pattern;
    std::uint8_t mask = 0;
    bool directoriesOnly = false;
  };
  // SearchEach's work once the directory is found.
  Result<std::size_t> SearchEachIn(const SearchedDir& dir, const SearchFor& what, const EntryTaker& take,
                                   const std::function<void(std::size_t)>& expect,
                                   std::optional<DirectoryTimes>* times = nullptr) const;
  // The directory entries that DOS keeps in every subdirectory: "." or
  // ".." as `what` asks for them in `dir`.
  static Result<std::size_t> SearchDotEntry(const SearchedDir& dir, const SearchFor& what,
                                            const EntryTaker& take,
                                            const std::function<void(std::size_t)>& expect);
  // The entries of the listing `names` of `dir` whose name matches the
  // pattern and whose host type does not already rule them out, in host
  // order; the program's own temporaries among them are swept away.
  std::vector<std::size_t> PatternCandidates(const HostListing& names, const SearchedDir& dir,
                                             const SearchFor& what) const;
  // The current directory of a drive, moved up to the nearest directory
  // that still exists when it was removed behind the program's back.
  std::vector<std::string> ValidCurrent(const Drive& drive) const;
  void FollowCurrentDir() const;
  // A directory that is, or holds, the current directory or the root of a
  // drive.
  bool InUseByADrive(const HostPath& dir) const;
  // The program's own temporaries are left out of every listing: true (and
  // the name kept in `own`) for such a name.
  static bool OwnTemporary(const std::string& hostName, std::vector<std::string>& own);
  // Removes those of `own`, entries of `dir`, that a process that is gone
  // left behind, where the directory may be written.
  void SweepOwnTemporaries(const std::string& dir, const std::vector<std::string>& own) const;
};

// Copies one regular file, its date, time and permission bits kept (without
// set-id and sticky bits, and always writable by its owner), attributes
// not. A new target appears only complete (an unnamed file named at the
// end, or a temporary name renamed into place); a file that is replaced
// keeps its old contents until the new ones are on the disk; a link with
// the target's name is replaced itself.
// Failure codes: 53/76 source missing, 75 source not a regular file or the
// same file as the target, 87 read-only target (nothing touched), 61 disk
// full (old target intact, temporary removed), 70 read-only file system.
// The data moves in kernel copies or chunks of at least 256 KiB, a size
// that suits the page cache and pipes: `chunkSize` is the caller's buffer
// size and only raises that.
// `diskFullAfter`, a test seam, makes the data writes fail as on a full disk
// once that many bytes are written.
CopyOutcome CopyHostFile(const HostPath& source, const HostPath& target, std::size_t chunkSize,
                         std::optional<std::int64_t> diskFullAfter = std::nullopt);

}  // namespace tolv::platform
