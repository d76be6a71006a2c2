// The program's own file statements. The DOS layer resolves the name and
// opens the host file; failures are numbered for the error trap.
#include "program/file_statements.h"

#include <algorithm>
#include <string>

#include "util/activity.h"

namespace tolv {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

int StatementErrorFor(int serviceCode) {
  switch (serviceCode) {
    case 53: case 57: case 61: case 64: case 67: case 70: case 71: case 75: case 76:
      return serviceCode;
    case 77: return 68;  // a drive that does not exist: device unavailable
    case 78: return 67;  // too many files
    case 87: return 75;  // a read-only file
    case 82: case 83: return 64;
    default: return 75;
  }
}

ProgramFile::Fetch ProgramFile::Fill() {
  if (pos_ < buffer_.size()) return Fetch::Data;
  if (readError_ != 0) return Fetch::Error;
  if (eof_ || !host_.IsOpen()) return Fetch::End;
  buffer_.resize(kReadChunk);
  pos_ = 0;
  auto got = host_.Read(buffer_.data(), buffer_.size());
  if (!got) {
    buffer_.clear();
    readError_ = got.code();
    return Fetch::Error;
  }
  buffer_.resize(*got);
  if (*got == 0) {
    eof_ = true;
    return Fetch::End;
  }
  return Fetch::Data;
}

bool ProgramFile::AtEnd() { return mode_ != FileMode::Input || Fill() == Fetch::End; }

ProgramFile OpenFile(ProgramState& state, std::string_view dosName, FileMode mode, bool followLink) {
  ProgramFile file;
  if (dosName.empty()) {
    state.ErrorTrap(64);
    return file;
  }
  auto& host = state.dos.Host();
  auto resolved = host.Resolve(dosName);
  if (!resolved) {
    state.ErrorTrap(StatementErrorFor(resolved.code()));
    return file;
  }
  if (!host.IsReady(resolved->drive)) {
    state.ErrorTrap(71);
    return file;
  }
  if (mode != FileMode::Input && host.IsWriteProtected(resolved->drive)) {
    state.ErrorTrap(70);
    return file;
  }
  Result<platform::HostFile> opened =
      mode == FileMode::Input    ? platform::HostFile::OpenRead(resolved->host, followLink)
      : mode == FileMode::Output ? platform::HostFile::OpenReplace(resolved->host, host.Places())
                                 : platform::HostFile::OpenAppend(resolved->host, host.Places());
  if (!opened) {
    state.ErrorTrap(opened.code());
    return file;
  }
  if (mode == FileMode::Append) NoteOutputActivity();
  file.host_ = std::move(*opened);
  file.mode_ = mode;
  return file;
}

bool ReadLine(ProgramState& state, ProgramFile& file, std::string& line) {
  line.clear();
  if (!file.IsOpen() || file.mode_ != FileMode::Input) {
    state.ErrorTrap(54);
    return false;
  }
  using Fetch = ProgramFile::Fetch;
  Fetch fetched = file.Fill();
  if (fetched != Fetch::Data) {
    state.ErrorTrap(fetched == Fetch::End ? 62 : file.readError_);
    return false;
  }
  while ((fetched = file.Fill()) == Fetch::Data) {
    char c = file.buffer_[file.pos_++];
    if (c == '\r') {
      if (file.Fill() == Fetch::Data && file.buffer_[file.pos_] == '\n') ++file.pos_;
      return true;
    }
    if (c == '\n') return true;
    line.push_back(c);
  }
  if (fetched == Fetch::Error) {
    // A line cut short by a failed read is not passed on as if it were whole.
    state.ErrorTrap(file.readError_);
    return false;
  }
  return true;
}

bool ReadBytes(ProgramState& state, ProgramFile& file, std::string& out, std::size_t maximum) {
  if (!file.IsOpen() || file.mode_ != FileMode::Input) {
    state.ErrorTrap(54);
    return false;
  }
  using Fetch = ProgramFile::Fetch;
  bool any = false;
  while (maximum > 0) {
    Fetch fetched = file.Fill();
    if (fetched == Fetch::Error) {
      state.ErrorTrap(file.readError_);
      return false;
    }
    if (fetched == Fetch::End) break;
    std::size_t take = std::min(maximum, file.buffer_.size() - file.pos_);
    out.append(file.buffer_, file.pos_, take);
    file.pos_ += take;
    maximum -= take;
    any = true;
  }
  return any;
}

void WriteText(ProgramState& state, ProgramFile& file, std::string_view text, bool lineEnd) {
  if (!file.IsOpen() || file.mode_ == FileMode::Input) {
    state.ErrorTrap(54);
    return;
  }
  // After a failed write the file is spoilt: later writes are dropped and
  // not reported again, and closing it keeps the old file.
  if (file.failed_) return;
  // The line and its end go out in one write.
  auto written = lineEnd ? file.host_.Write(std::string(text) + "\r\n") : file.host_.Write(text);
  NoteOutputActivity();
  if (!written) {
    file.failed_ = true;
    state.ErrorTrap(written.code());
  }
}

void CloseFile(ProgramState& state, ProgramFile& file) {
  if (!file.IsOpen()) return;
  if (file.mode_ == FileMode::Output && file.failed_) {
    file.host_.Abandon();
    return;
  }
  auto closed = file.host_.Close();
  if (file.mode_ != FileMode::Input) NoteOutputActivity();
  if (!closed && file.mode_ != FileMode::Input) state.ErrorTrap(closed.code());
}

void KillFiles(ProgramState& state, std::string_view pattern) {
  auto& host = state.dos.Host();
  // The directory part of the pattern, to find the host directory of the
  // entries the search returns.
  std::size_t cut = pattern.find_last_of("\\:");
  std::string dirPart = cut == std::string_view::npos ? std::string() : std::string(pattern.substr(0, cut + 1));
  auto dir = host.Resolve(dirPart + ".");
  if (!dir) {
    state.ErrorTrap(StatementErrorFor(dir.code()));
    return;
  }
  auto found = host.Find(pattern, platform::attr::ReadOnly | platform::attr::Archive);
  if (!found || found->empty()) {
    state.ErrorTrap(found ? 53 : StatementErrorFor(found.code()));
    return;
  }
  if (host.IsWriteProtected(dir->drive)) {
    state.ErrorTrap(70);
    return;
  }
  for (const auto& entry : *found) {
    if (entry.IsDirectory()) continue;
    if (entry.attributes & platform::attr::ReadOnly) {
      state.ErrorTrap(75);
      return;
    }
    auto removed = platform::RemoveHostFile(dir->host / entry.hostName, host.Places());
    NoteOutputActivity();
    if (!removed) {
      state.ErrorTrap(removed.code());
      return;
    }
  }
}

void PrintBytes(ProgramState& state, std::string_view bytes) {
  NoteOutputActivity();
  if (!state.platform.printer.Write(bytes)) state.ErrorTrap(25);
}

void FinishPrinting(ProgramState& state) {
  NoteOutputActivity();
  if (!state.platform.printer.Finish()) state.ErrorTrap(25);
}

}  // namespace tolv
