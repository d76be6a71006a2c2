// The program's own file statements. This is the one place above the
// platform layer that opens host files itself: the DOS layer resolves the
// name, and failures are numbered for the error trap.
#include "shell/file_statements.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "util/activity.h"

namespace tolv {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

bool ParentExists(const platform::HostPath& path) {
  struct stat st {};
  return ::stat(path.parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ENOENT alone does not tell a missing file from a missing directory, so the parent is looked up
// after the failure and the answer passed on.
int ErrnoCode(int err, const platform::HostPath& path) {
  bool pathComponent = (err == ENOENT) && !ParentExists(path);
  return platform::FailureCodeForErrno(err, pathComponent, platform::ErrorContext::FileStatement);
}

// A write may take only part of the bytes, so the rest is offered again until none is left. An
// interrupted call is repeated. err is set only when false is returned.
bool WriteAll(int fd, std::string_view bytes, int& err) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    // A write that takes nothing would repeat forever, so it counts as a full disk.
    if (n == 0) {
      err = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Looks at the mode bit and not at what the process may do, because root could write the file
// regardless.
bool OwnerMayWrite(const struct stat& st) { return (st.st_mode & S_IWUSR) != 0; }

}  // namespace

// Narrows a DOS service code to one the file statements report. Codes in the first group pass
// unchanged, and one without a case becomes 75.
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

// The assignment calls Discard on this new object first, so fd_ must already be negative and temp_
// empty here.
ProgramFile::ProgramFile(ProgramFile&& other) noexcept { *this = std::move(other); }

ProgramFile& ProgramFile::operator=(ProgramFile&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = other.fd_;
    mode_ = other.mode_;
    path_ = std::move(other.path_);
    temp_ = std::move(other.temp_);
    length_ = other.length_;
    buffer_ = std::move(other.buffer_);
    pos_ = other.pos_;
    eof_ = other.eof_;
    failed_ = other.failed_;
    other.fd_ = -1;
    // A moved-from string may still hold text. Without this the source's destructor could unlink
    // the temporary file that now belongs to this object.
    other.temp_.clear();
  }
  return *this;
}

ProgramFile::~ProgramFile() { Discard(); }

// Drops the file without reporting errors. An output file that never reached CloseFile loses its
// temporary, and the file it was to replace stays as it was.
void ProgramFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

// True means at least one unread byte stands at pos_. The buffer is refilled only once it is used
// up, and eof_ stays set, so no read follows the end.
bool ProgramFile::Fill() {
  if (pos_ < buffer_.size()) return true;
  if (eof_ || fd_ < 0) return false;
  buffer_.resize(kReadChunk);
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A read error ends the input like the end of the file.
      buffer_.clear();
      pos_ = 0;
      eof_ = true;
      return false;
    }
    // Cut to what was read: after a 100-byte read the size is 100, and pos_ reaching 100 asks for
    // the next chunk.
    buffer_.resize(static_cast<std::size_t>(n));
    pos_ = 0;
    return true;
  }
}

bool ProgramFile::AtEnd() { return mode_ != FileMode::Input || !Fill(); }

// Each failure enters the error trap once and returns a file that is not open, so callers test
// IsOpen or the error code. mode_ and path_ are set only on success.
ProgramFile OpenFile(ProgramState& state, std::string_view dosName, FileMode mode) {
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
  const platform::HostPath& path = resolved->host;
  if (!host.IsReady(resolved->drive)) {
    state.ErrorTrap(71);
    return file;
  }
  if (mode != FileMode::Input && host.IsWriteProtected(resolved->drive)) {
    state.ErrorTrap(70);
    return file;
  }

  // lstat describes a link itself, not its target, so a link does not count as a regular file in
  // the checks below.
  struct stat existing {};
  bool exists = ::lstat(path.c_str(), &existing) == 0;

  if (mode == FileMode::Input) {
    // O_NONBLOCK so that opening a pipe never waits; special files are then
    // refused instead of read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      state.ErrorTrap(ErrnoCode(errno, path));
      return file;
    }
    struct stat st {};
    // The type is taken from the open descriptor, so it belongs to the very file that will be
    // read, even if the name has changed hands since.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      state.ErrorTrap(75);
      return file;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.fd_ = fd;
    file.length_ = st.st_size;
  } else if (mode == FileMode::Output) {
    if (exists && (S_ISDIR(existing.st_mode) || (S_ISREG(existing.st_mode) && !OwnerMayWrite(existing)))) {
      state.ErrorTrap(75);
      return file;
    }
    if (!ParentExists(path)) {
      state.ErrorTrap(76);
      return file;
    }
    // Written under a temporary name beside the file and renamed over it by
    // CloseFile, so the old file stays whole until the new one is complete.
    std::string tmpl = (path.parent_path() / ".tolv-write-XXXXXX").string();
    // mkostemp writes the chosen name back into tmpl. The file lies in the target's directory
    // because rename cannot cross file systems.
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
      state.ErrorTrap(ErrnoCode(errno, path));
      return file;
    }
    // mkostemp creates the file for its owner alone, so the mode is set explicitly: the old
    // file's, or 0666 less the umask. A umask of 022 gives 0644.
    mode_t perms = 0666;
    if (exists && S_ISREG(existing.st_mode)) {
      perms = existing.st_mode & 07777;
    } else {
      // The umask can be read only by setting it, so it is put back at once.
      mode_t mask = ::umask(0);
      ::umask(mask);
      perms &= ~mask;
    }
    ::fchmod(fd, perms);
    file.fd_ = fd;
    file.temp_ = tmpl;
  } else {
    if (exists && (S_ISDIR(existing.st_mode) || !S_ISREG(existing.st_mode) || !OwnerMayWrite(existing))) {
      // Directories, links, pipes and devices are never appended to, and a
      // read-only file is refused even for root.
      state.ErrorTrap(75);
      return file;
    }
    // O_NOFOLLOW refuses a link that took the name after the lstat above; that shows as ELOOP and
    // is reported as 75.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
      state.ErrorTrap(errno == ELOOP ? 75 : ErrnoCode(errno, path));
      return file;
    }
    file.fd_ = fd;
    NoteOutputActivity();
  }
  file.mode_ = mode;
  file.path_ = path;
  return file;
}

// A line ends at CR, LF or CR LF, and a last line without an end still counts. "A\r\nB" gives "A",
// then "B"; a third call raises 62, so test AtEnd first.
bool ReadLine(ProgramState& state, ProgramFile& file, std::string& line) {
  line.clear();
  if (!file.IsOpen() || file.mode_ != FileMode::Input) {
    state.ErrorTrap(54);
    return false;
  }
  if (!file.Fill()) {
    state.ErrorTrap(62);
    return false;
  }
  while (file.Fill()) {
    char c = file.buffer_[file.pos_++];
    if (c == '\r') {
      // Fill comes first because the LF of a pair may be the first byte of the next chunk.
      if (file.Fill() && file.buffer_[file.pos_] == '\n') ++file.pos_;
      return true;
    }
    if (c == '\n') return true;
    line.push_back(c);
  }
  return true;
}

// Appends to out without clearing it. The end of the file returns false without an error, as does
// a maximum of 0.
bool ReadBytes(ProgramState& state, ProgramFile& file, std::string& out, std::size_t maximum) {
  if (!file.IsOpen() || file.mode_ != FileMode::Input) {
    state.ErrorTrap(54);
    return false;
  }
  bool any = false;
  while (maximum > 0 && file.Fill()) {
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
  int err = 0;
  bool ok = WriteAll(file.fd_, text, err) && (!lineEnd || WriteAll(file.fd_, "\r\n", err));
  NoteOutputActivity();
  if (!ok) {
    file.failed_ = true;
    state.ErrorTrap(ErrnoCode(err, file.path_));
  }
}

// Only an output file needs finishing: it is renamed into place when every write and the close
// succeeded, and otherwise its temporary is deleted. fd_ is cleared first so that Discard does not
// close the descriptor again.
void CloseFile(ProgramState& state, ProgramFile& file) {
  if (!file.IsOpen()) return;
  int fd = file.fd_;
  file.fd_ = -1;
  if (file.mode_ != FileMode::Output) {
    ::close(fd);
    return;
  }
  int err = 0;
  if (::close(fd) != 0) err = errno;
  if (err == 0 && !file.failed_) {
    if (::rename(file.temp_.c_str(), file.path_.c_str()) == 0) {
      file.temp_.clear();
      NoteOutputActivity();
      return;
    }
    err = errno;
  }
  ::unlink(file.temp_.c_str());
  file.temp_.clear();
  // A failed write was already reported by WriteText, so only a failing close or rename is
  // reported here.
  if (!file.failed_) state.ErrorTrap(ErrnoCode(err, file.path_));
}

// Deletes the matching files one by one and stops at the first failure; those already deleted stay
// deleted.
void KillFiles(ProgramState& state, std::string_view pattern) {
  auto& host = state.dos.Host();
  // The directory part of the pattern, to find the host directory of the
  // entries the search returns.
  std::size_t cut = pattern.find_last_of("\\:");
  // "C:\A\*.TMP" gives "C:\A\" and resolves "C:\A\."; a bare "*.TMP" resolves ".", the current
  // directory.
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
    // unlink depends on the directory's permissions, not the file's, so it would delete a
    // read-only file without this test.
    if (entry.attributes & platform::attr::ReadOnly) {
      state.ErrorTrap(75);
      return;
    }
    platform::HostPath target = dir->host / entry.hostName;
    if (::unlink(target.c_str()) != 0) {
      state.ErrorTrap(ErrnoCode(errno, target));
      return;
    }
    NoteOutputActivity();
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
