// The program's own file statements. The DOS layer resolves the name and
// opens the host file; failures are numbered for the error trap.
#include "program/file_statements.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "fs/host_queries.h"
#include "util/activity.h"

namespace tolv {
namespace {

// The most that one read from the host file asks for; lines and byte runs may span several chunks.
constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

}  // namespace

// Narrows a service's code to those the statements report. Call it only with a failure: whatever
// is not named here, None included, comes out as AccessDenied.
DosError StatementErrorFor(DosError serviceCode) {
  switch (serviceCode) {
    case DosError::FileNotFound:
    case DosError::DeviceIoError:
    case DosError::DiskFull:
    case DosError::BadFileName:
    case DosError::DirectoryFull:
    case DosError::WriteProtected:
    case DosError::DriveNotReady:
    case DosError::AccessDenied:
    case DosError::PathNotFound: return serviceCode;
    case DosError::InvalidDrive: return DosError::DeviceUnavailable;  // a drive that does not exist
    case DosError::TooManyOpenFiles: return DosError::DirectoryFull;  // too many files
    case DosError::ReadOnlyExists: return DosError::AccessDenied;     // a read-only file
    case DosError::EmptyDriveText:
    case DosError::BufferTooShort: return DosError::BadFileName;
    default: return DosError::AccessDenied;
  }
}

// Makes sure an unread byte stands at pos_, reading the next chunk only when the last one is used
// up. Bytes already buffered are therefore handed out before an end or an error shows. A read
// error is kept and returned again on each later call, without another read.
ProgramFile::Fetch ProgramFile::Fill() {
  if (pos_ < size_) return Fetch::Data;
  if (readError_ != DosError::None) return Fetch::Error;
  if (eof_ || !host_.IsOpen() || (unread_ && *unread_ <= 0)) return Fetch::End;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kReadChunk);
  pos_ = 0;
  size_ = 0;
  auto got = host_.Read(buffer_.get(), kReadChunk);
  if (!got) {
    readError_ = got.code();
    return Fetch::Error;
  }
  size_ = *got;
  // The whole chunk is counted, even where it runs past the length noted at opening, so the count
  // can drop below zero; the test above allows for that.
  if (unread_) *unread_ -= static_cast<std::int64_t>(*got);
  if (*got == 0) {
    eof_ = true;
    return Fetch::End;
  }
  return Fetch::Data;
}

// May read a chunk to find out. A failed read does not count as the end, so a loop on AtEnd() goes
// on to the read that reports the error.
bool ProgramFile::AtEnd() { return mode_ != FileMode::Input || Fill() == Fetch::End; }

// The drive is checked before the host file is touched, because opening for Output or Append may
// change it. Write protection matters only to those two modes.
Result<ProgramFile> OpenFile(ProgramState& state, std::string_view dosName, FileMode mode, bool followLink) {
  if (dosName.empty()) return Failure{DosError::BadFileName};
  DosServices& dos = state.dos;
  auto resolved = ResolveOrFailure(dos, dosName);
  if (!resolved) return Failure{StatementErrorFor(resolved.code())};
  if (!DriveIsReady(dos, resolved->drive)) return Failure{DosError::DriveNotReady};
  if (mode != FileMode::Input && DriveIsWriteProtected(dos, resolved->drive))
    return Failure{DosError::WriteProtected};
  Result<OpenedFile> opened = OpenResolvedFile(dos, resolved->host,
                                               mode == FileMode::Input    ? OpenedFile::Use::Read
                                               : mode == FileMode::Output ? OpenedFile::Use::Replace
                                                                          : OpenedFile::Use::Append,
                                               followLink);
  if (!opened) return Failure{opened.code()};
  ProgramFile file;
  file.host_ = std::move(*opened);
  file.mode_ = mode;
  // Appending counts as output from the opening on; a file opened for Output is first noted when
  // it is written or closed.
  if (mode == FileMode::Append) state.platform.activity.Note();
  return file;
}

std::optional<HostPath> HostPathOf(DosServices& dos, std::string_view dosName) {
  if (dosName.empty()) return std::nullopt;
  auto resolved = ResolveName(dos, dosName);
  if (!resolved) return std::nullopt;
  return resolved->host;
}

std::unique_ptr<LockedDirectory> LockPlace(const std::optional<HostPath>& place) {
  if (!place) return nullptr;
  return std::make_unique<LockedDirectory>(*place);
}

// Locks the directory that holds the named file, not the file itself. The result is null when the
// name is empty or cannot be resolved.
std::unique_ptr<LockedDirectory> LockDirectoryOf(DosServices& dos, std::string_view dosName) {
  const std::optional<HostPath> path = HostPathOf(dos, dosName);
  return path ? LockPlace(path->parent_path()) : nullptr;
}

// Takes a host path, so no DOS name is resolved and no drive is checked. The length at opening
// becomes the limit after which Fill() starts no further chunk, even if the file has grown
// meanwhile.
Result<ProgramFile> OpenOwnFileToRead(const std::string& hostPath) {
  Result<OpenedFile> opened = OpenHostFileToRead(hostPath, /*followLink=*/false);
  if (!opened) return Failure{StatementErrorFor(opened.code())};
  ProgramFile file;
  file.host_ = std::move(*opened);
  file.mode_ = FileMode::Input;
  file.unread_ = file.host_.Length();
  return file;
}

Result<TextFile> OpenTextSource(ProgramState& state, std::string_view dosName) {
  // Stands for the empty name; the other ways to fail replace it.
  DosError failure = DosError::BadFileName;
  if (!dosName.empty()) {
    auto resolved = ResolveOrFailure(state.dos, dosName);
    if (!resolved) {
      failure = StatementErrorFor(resolved.code());
    } else if (!DriveIsReady(state.dos, resolved->drive)) {
      failure = DosError::DriveNotReady;
    } else {
      auto opened = OpenTextFile(resolved->host);
      if (opened) return std::move(*opened);
      failure = opened.code();
    }
  }
  return Failure{failure};
}

// Takes a line up to CR, LF or CR LF, without the ending: "a", CR, LF, LF, "b" gives "a", an empty
// line and "b". A last line without an ending is returned as a normal line.
Status ReadLine(ProgramFile& file, std::string& line) {
  line.clear();
  if (!file.IsOpen() || file.mode_ != FileMode::Input) return Failure{DosError::BadFileMode};
  using Fetch = ProgramFile::Fetch;
  // Asked once before the loop to tell the end of the file, which is a failure, from an empty
  // line, which is not.
  Fetch fetched = file.Fill();
  if (fetched != Fetch::Data)
    return Failure{fetched == Fetch::End ? DosError::InputPastEnd : file.readError_};
  while ((fetched = file.Fill()) == Fetch::Data) {
    // The line's characters in this chunk go in at once.
    const char* begin = file.buffer_.get() + file.pos_;
    const char* end = file.buffer_.get() + file.size_;
    const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
    line.append(begin, stop);
    file.pos_ += static_cast<std::size_t>(stop - begin);
    // No ending in this chunk: the line goes on in the next one, which the loop condition fetches.
    if (stop == end) continue;
    ++file.pos_;
    // The LF may be the first byte of the next chunk, so Fill() runs before looking for it. The CR
    // is tested first, as Fill() can overwrite the buffer that stop points into. If that read
    // fails, the line is still whole, and the next call reports the error.
    if (*stop == '\r' && file.Fill() == Fetch::Data && file.buffer_[file.pos_] == '\n') ++file.pos_;
    return {};
  }
  // A line cut short by a failed read is not passed on as if it were whole.
  if (fetched == Fetch::Error) return Failure{file.readError_};
  return {};
}

// Appends to what `out` already holds. The result is false when nothing was added, at the end of
// the file or with a maximum of 0. After an error, bytes taken from earlier chunks stay in `out`.
Result<bool> ReadBytes(ProgramFile& file, std::string& out, std::size_t maximum) {
  if (!file.IsOpen() || file.mode_ != FileMode::Input) return Failure{DosError::BadFileMode};
  using Fetch = ProgramFile::Fetch;
  bool any = false;
  while (maximum > 0) {
    Fetch fetched = file.Fill();
    if (fetched == Fetch::Error) return Failure{file.readError_};
    if (fetched == Fetch::End) break;
    // With full chunks, a maximum of 100000 takes 65536 bytes and then 34464, leaving the rest of
    // the second chunk for the next call.
    std::size_t take = std::min(maximum, file.size_ - file.pos_);
    out.append(file.buffer_.get() + file.pos_, take);
    file.pos_ += take;
    maximum -= take;
    any = true;
  }
  return any;
}

Status WriteText(ProgramState& state, ProgramFile& file, std::string_view text, bool lineEnd) {
  if (!file.IsOpen() || file.mode_ == FileMode::Input) return Failure{DosError::BadFileMode};
  // After a failed write the file is spoilt: later writes are dropped and
  // not reported again, and closing it keeps the old file.
  if (file.failed_) return {};
  // The line and its end go out in one write.
  auto written = lineEnd ? file.host_.Write(std::string(text) + "\r\n") : file.host_.Write(text);
  state.platform.activity.Note();
  if (!written) {
    file.failed_ = true;
    return Failure{written.code()};
  }
  return {};
}

Status CloseFile(ProgramState& state, ProgramFile& file) {
  if (!file.IsOpen()) return {};
  if (file.mode_ == FileMode::Output && file.failed_) {
    file.host_.Abandon();
    // Reported as success, since the write that failed has already returned its error.
    return {};
  }
  auto closed = file.host_.Close();
  if (file.mode_ != FileMode::Input) state.platform.activity.Note();
  // A failed close matters only where something was written; after reading it is ignored.
  if (!closed && file.mode_ != FileMode::Input) return Failure{closed.code()};
  return {};
}

Status KillFiles(ProgramState& state, std::string_view pattern) {
  // The directory part of the pattern, to find the host directory of the
  // entries the search returns.
  std::size_t cut = pattern.find_last_of("\\:");
  std::string dirPart =
      cut == std::string_view::npos ? std::string() : std::string(pattern.substr(0, cut + 1));
  // The added dot names the directory itself: "C:\TMP\*.BAK" resolves "C:\TMP\.", "A:*.TXT"
  // resolves "A:.", and a bare pattern resolves ".".
  auto dir = ResolveOrFailure(state.dos, dirPart + ".");
  if (!dir) return Failure{StatementErrorFor(dir.code())};
  auto found = FindEntries(state.dos, pattern, attr::ReadOnly | attr::Archive);
  if (!found || found->empty())
    return Failure{found ? DosError::FileNotFound : StatementErrorFor(found.code())};
  if (DriveIsWriteProtected(state.dos, dir->drive)) return Failure{DosError::WriteProtected};
  for (const auto& entry : *found) {
    if (entry.IsDirectory()) continue;
    // Ends the whole statement at the first read-only file; those removed before it stay removed.
    if (entry.attributes & attr::ReadOnly) return Failure{DosError::AccessDenied};
    auto removed = RemoveFileAt(state.dos, dir->host / entry.hostName);
    state.platform.activity.Note();
    if (!removed) return Failure{removed.code()};
  }
  return {};
}

Status PrintBytes(ProgramState& state, std::string_view bytes) {
  // Noted before the write, so a failed attempt counts as activity too.
  state.platform.activity.Note();
  if (!state.platform.printer.Write(bytes)) return Failure{DosError::DeviceFault};
  return {};
}

Status FinishPrinting(ProgramState& state) {
  state.platform.activity.Note();
  if (!state.platform.printer.Finish()) return Failure{DosError::DeviceFault};
  return {};
}

}  // namespace tolv
