#pragma once
// The program's own file statements: open, read a line, write, close,
// delete by pattern, print. Each returns its failure as a value (the
// statement's error number); the command that runs it decides whether the
// failure goes to the error trap (ProgramState::Trap) or is got past.
//
// A file opened for output is written under a temporary name in the same
// directory and renamed over the old file by Close, so a failure or a kill
// mid-write leaves the old file intact. Files are never opened through a
// symbolic link in their last component for writing, and special files
// (pipes, devices) are refused for reading instead of blocking.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fs/host_files.h"
#include "program/program_state.h"
#include "util/result.h"

namespace tolv {

enum class FileMode { Input, Output, Append };

class ProgramFile {
 public:
  ProgramFile() = default;
  ProgramFile(ProgramFile&&) noexcept = default;
  ProgramFile& operator=(ProgramFile&&) noexcept = default;
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;
  // Dropping a file that was not closed discards what was written to it
  // (an output file's temporary is removed; the old file stays).
  ~ProgramFile() = default;

  bool IsOpen() const { return host_.IsOpen(); }
  // Whether the file open here is still the one at the host path `path`.
  bool IsAt(const HostPath& path) const { return host_.IsAt(path); }
  FileMode Mode() const { return mode_; }
  // Input: true when no more data can be read (a read error is not the end:
  // the next read reports it).
  bool AtEnd();
  // Input: the file's length in bytes.
  std::int64_t Length() const { return host_.Length(); }

 private:
  friend Result<ProgramFile> OpenFile(ProgramState&, std::string_view, FileMode, bool);
  friend Result<ProgramFile> OpenOwnFileToRead(const std::string&);
  friend Status ReadLine(ProgramFile&, std::string&);
  friend Result<bool> ReadBytes(ProgramFile&, std::string&, std::size_t);
  friend Status WriteText(ProgramState&, ProgramFile&, std::string_view, bool);
  friend Status CloseFile(ProgramState&, ProgramFile&);
  enum class Fetch { Data, End, Error };
  OpenedFile host_;
  FileMode mode_ = FileMode::Input;
  // What was read and not yet taken: buffer_[pos_, size_). The buffer is
  // made at the first read and kept.
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool eof_ = false;
  // For a file of the program's own, written whole before it is read: how
  // many bytes are still to come, so that its end needs no read of its own.
  std::optional<std::int64_t> unread_;
  DosError readError_ = DosError::None;  // a failed read, reported by the next read statement
  bool failed_ = false;                  // a write failed: the file will not replace the old one
  Fetch Fill();
};

// Opens a file by its DOS name (relative to the current directory); a
// failure comes back with its statement error number. With `followLink`
// false an input file that is a symbolic link is refused (the program's own
// temporary files are read that way).
Result<ProgramFile> OpenFile(ProgramState& state, std::string_view dosName, FileMode mode,
                             bool followLink = true);
// Opens a file by its DOS name for the viewer, without waiting for a pipe
// or a device (see TextFile).
Result<TextFile> OpenTextSource(ProgramState& state, std::string_view dosName);
// Opens a file the program made itself for reading, by the host path its
// name stood for when it was claimed (see OwnTemporaries), never through a
// symbolic link.
Result<ProgramFile> OpenOwnFileToRead(const std::string& hostPath);
// Reads the next line: it ends at CR (an LF right after it belongs to the
// line end) or at a lone LF. Reading past the end fails with error 62, a
// failed read with its own error (a line cut short by it is not given).
Status ReadLine(ProgramFile& file, std::string& line);
// Reads up to `maximum` raw bytes (appended to `out`): whether any came
// (none at the end), or the failed read's error.
Result<bool> ReadBytes(ProgramFile& file, std::string& out, std::size_t maximum);
// Writes the text, followed by CR LF when `lineEnd`. After a failed write
// the file is spoilt: later writes are dropped and succeed without a word.
Status WriteText(ProgramState& state, ProgramFile& file, std::string_view text, bool lineEnd = true);
// Closes the file; an output file replaces the old one now (a spoilt one is
// dropped, and the old file stays, without another failure).
Status CloseFile(ProgramState& state, ProgramFile& file);
// The lock of the directory that holds the file `dosName`, for as long as
// the result lives: the program's copies take turns at reading, merging
// and rewriting a directory log. Nothing for a name that does not resolve.
std::unique_ptr<LockedDirectory> LockDirectoryOf(DosServices& dos, std::string_view dosName);
// The host path of the file `dosName` (which need not exist yet), found once
// for a command that comes back to it again and again; nothing when the
// name cannot be resolved. Its directory is the one LockDirectoryOf locks.
std::optional<HostPath> HostPathOf(DosServices& dos, std::string_view dosName);
// The lock on that directory.
std::unique_ptr<LockedDirectory> LockPlace(const std::optional<HostPath>& place);
// Deletes every file matching the DOS pattern; none matching fails with
// error 53. The first file that cannot be deleted ends it.
Status KillFiles(ProgramState& state, std::string_view pattern);
// Sends bytes to the printer; a printer that cannot be written fails with 25.
Status PrintBytes(ProgramState& state, std::string_view bytes);
// Ends the print job (the printer command finishes); a failure is 25.
Status FinishPrinting(ProgramState& state);
// The error number of a program file statement for a file-service failure
// code (the two numberings differ in a few places).
DosError StatementErrorFor(DosError serviceCode);

}  // namespace tolv
