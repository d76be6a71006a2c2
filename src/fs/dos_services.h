#pragma once
// Drive, directory and file services with failure capture. No routine stops
// the program or prompts: a failure gives a "nothing" result (0, "", -1 for
// FileSize) and leaves a failure code that DosFailed/DosErrorCode report
// until the next service call. Names are DOS texts (code page 437).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fs/file_line.h"
#include "fs/listed_file.h"
#include "util/dos_error.h"
#include "util/host_entry.h"
#include "util/rename_outcome.h"
#include "util/result.h"

namespace tolv::platform {
class HostDos;
}

namespace tolv {

// The two names of a move of one file, located once ahead of its rename
// (see DosServices::LocateFileMove): the host's own record of them behind
// a small handle.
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
  friend class DosServices;
  struct Located;
  std::unique_ptr<Located> located_;
};

// Lengths of the texts that the enumeration writes into array elements.
inline constexpr std::size_t kDirNameWidth = 12;
inline constexpr std::size_t kFileLineWidth = 37;
// Names handed to the host: 1 to 78 characters (64 for CopyFile's names).
inline constexpr std::size_t kMaxNameLength = 78;
inline constexpr std::size_t kMaxCopyNameLength = 64;
// The write test's probe, made in the drive's current directory.
inline constexpr std::string_view kProbeName = "LIKE-WOW.TLV";

class DosServices {
 public:
  explicit DosServices(platform::HostDos& host) : host_(host) {}

  // Drives and directories. Drive texts use their first character; ""
  // means the current drive.
  void ChangeDir(std::string_view name);
  void MakeDir(std::string_view name);
  void RemoveDir(std::string_view name);
  void DeleteFile(std::string_view name);
  std::string CurrentDir(std::string_view drive);
  int CurrentDrive();  // character code, 65 for A
  void SelectDrive(std::string_view drive);
  int LastDrive();  // character code
  bool DriveReady(std::string_view drive);
  std::int64_t DiskFree(std::string_view drive);  // free bytes, 0 on failure
  // A file of that name would lie in a version-control directory (.git,
  // .hg, .svn) or below one: no log is written there. Sets no error.
  bool InVersionControl(std::string_view dosName) const;
  bool WriteTest(std::string_view drive);  // whether a file can be made
  bool DosFailed() const { return failureCode_ != DosError::None; }
  DosError DosErrorCode() const { return failureCode_; }

  // Directory enumeration and file facts. `elements[0]` holds the search
  // specification; results go into elements 1 onwards. A read that comes
  // right after the count of the same specification (no other service in
  // between) takes the entries that were counted: the count and the
  // entries are one look at the directory, each entry examined once.
  int CountDirs(std::string_view spec);
  void ReadDirNames(std::span<std::string> elements);
  int CountFiles(std::string_view spec);
  void ReadFileEntries(std::span<std::string> elements);
  // CountFiles and ReadFileEntries in one look at the directory: each file
  // line handed to `take` as its entry comes, with what the look found of
  // its file, so that no copy of the listing is kept on the way; the host
  // names that file keeps apart go into `names`. `expect` is told first
  // how many entries there may be at most. The number of lines taken; a
  // failure is recorded as CountFiles records it.
  using FileLineTaker = std::function<void(std::string_view line, const ListedFile& file)>;
  std::size_t ListFiles(std::string_view spec, HostNameStore& names,
                        const std::function<void(std::size_t)>& expect, const FileLineTaker& take);
  bool FileExists(std::string_view name);
  std::int64_t FileSize(std::string_view name);  // -1 when none
  // Copies one file, keeping its date and time: through a temporary file
  // renamed into place, so a failed copy leaves an old target as it was.
  // The buffer must be longer than 64 characters (else 83); its length is
  // the caller's chunk size, and the data may move in larger pieces.
  void CopyFile(std::string_view source, std::string_view destination, std::string& buffer, int& copyStage);

  // The rename a move of one file tries first, each name located once:
  // MustCopy when the move has to copy instead (either name does not
  // resolve, the target exists, the source is missing, a link, a
  // directory, a system or read-only file, another file system), else
  // Renamed or Failed with the rename's code. Neither these nor the holds
  // touch the failure code.
  RenameOutcome RenameFile(std::string_view fromDos, std::string_view toDos);
  // The two names of such a move, located once ahead of it: what the look
  // finds tells whether the target's name is free, and the rename then
  // acts on them without locating either name again (it still never
  // replaces a target that appeared meanwhile).
  FileMove LocateFileMove(std::string_view fromDos, std::string_view toDos) const;
  RenameOutcome RenameFile(FileMove& move);

  // What the host keeps for one command while the hold lives, ended when
  // it is dropped.
  class Hold {
   public:
    Hold(Hold&&) noexcept;
    Hold& operator=(Hold&&) noexcept;
    ~Hold();

   private:
    friend class DosServices;
    struct Held;
    explicit Hold(std::unique_ptr<Held> held);
    std::unique_ptr<Held> held_;
  };
  // For a walk over a whole tree: the facts of a drive that it asks for in
  // every directory (ready, read-only, free bytes) are taken from the host
  // once, each directory named by its full path is found from its parent,
  // and the subdirectories of each directory listed are read ahead.
  [[nodiscard]] Hold HoldDriveFacts() const;
  // For a command that writes many files: the directories it writes are
  // opened once and kept open, each write still made only where the
  // directory kept open is the one its path leads to.
  [[nodiscard]] Hold HoldWritePlaces() const;

  // Visits the tree of an existing directory, each directory before the
  // ones below it, in host order, hidden ones included; a link to a
  // directory is not followed. The walk ends when `visit` returns false.
  // Nothing is written anywhere. Sets no error.
  using DirectoryVisitor = std::function<bool(const WalkedDirectory&)>;
  Result<bool> WalkTree(std::string_view dosDir, const DirectoryVisitor& visit) const;

 private:
  // The fs functions that ask the host directly (fs/host_access.h).
  friend struct HostAccess;
  platform::HostDos& host_;
  DosError failureCode_ = DosError::None;
  // What the last count found, for the read that follows it.
  // Counted files are kept as their file lines, one after the other
  // (kFileLineWidth characters each), which is all the read writes and a
  // fraction of the entries' size.
  struct Counted {
    std::string spec;
    bool directoriesOnly = false;
    std::vector<DosEntry> entries;  // directories
    std::string fileLines;          // files
  };
  std::optional<Counted> counted_;
  // A service starts with a clear failure code and ends with its code;
  // what a count found is kept only for the very next service.
  void Clear() {
    failureCode_ = DosError::None;
    counted_.reset();
  }
  // The entries of the count just made of `spec`, else a search now.
  std::optional<std::vector<DosEntry>> CountedOrSearch(std::string_view spec, std::uint8_t mask,
                                                       bool directoriesOnly);
  void Fail(DosError code) { failureCode_ = code; }
  // The name conversion of every service: 1 to `limit` characters, else 64.
  bool NameAccepted(std::string_view name, std::size_t limit = kMaxNameLength);
  // The drive letter of a drive text ("" the current drive); empty for a
  // text that names no drive.
  std::optional<char> DriveLetter(std::string_view drive) const;
  // Find for the counting and reading routines: "nothing found" is no
  // failure here, other failures are recorded.
  std::optional<std::vector<DosEntry>> Search(std::string_view spec, std::uint8_t mask, bool nothingIsFailure,
                                              bool directoriesOnly = false);
};

// The 37-character file line of a directory entry: name, size, date, time,
// am/pm flag.
std::string FormatFileLine(const DosEntry& entry);
// The same line added to the end of `out`.
void AppendFileLine(const DosEntry& entry, std::string& out);

}  // namespace tolv
