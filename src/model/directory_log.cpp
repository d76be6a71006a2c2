// The directory log: its name, the colour line, and the steps that create,
// merge and rewrite it while a directory is loaded.
//
// Every rewrite goes through an output file, which is written under a
// temporary name and renamed over the old log when it is closed; a failure
// part-way leaves the old log as it was.
#include "model/directory_log.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fs/host_queries.h"
#include "model/log_host_field.h"
#include "model/text_routines.h"
#include "program/entry_list.h"
#include "program/file_statements.h"
#include "util/text.h"

namespace tolv {

namespace {

// A log shorter than this counts as missing.
constexpr std::int64_t kShortestLog = 7;
// Bytes of free space reserved per entry before a log is written in full.
constexpr std::int64_t kBytesPerLogLine = 88;
constexpr std::size_t kColourZone = 14;

// Every failure of the log's file statements goes to the error trap where
// it happens, and the step that met it ends there.

// Opens the log for a rewrite. A log that cannot be rewritten where it lies
// (access denied: a read-only log, a directory under the log's name, a
// directory the program may not write) is left as it is without a word: its
// descriptions have been merged, and the directory lists all the same. That
// failure is returned as it is; any other (a place that is write-protected
// included) has gone to the error trap.
Result<ProgramFile> OpenForRewrite(ProgramState& state) {
  Result<ProgramFile> opened = OpenFile(state, state.logName, FileMode::Output);
  if (!opened && opened.code() != DosError::AccessDenied) state.ErrorTrap(opened.code());
  return opened;
}

bool Write(ProgramState& state, ProgramFile& file, std::string_view text, bool lineEnd = true) {
  return state.Trap(WriteText(state, file, text, lineEnd));
}

bool Close(ProgramState& state, ProgramFile& file) { return state.Trap(CloseFile(state, file)); }

// A blank-or-comma separated token of the colour line; control characters
// count as blanks.
bool IsSeparator(char c) { return c == ',' || static_cast<unsigned char>(c) <= ' '; }

// An integer token: an optional sign and digits only. Out-of-range values
// saturate (they are rejected as colours anyway).
bool ParseInteger(std::string_view token, std::int64_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
  if (i == token.size()) return false;
  std::int64_t v = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return false;
    if (v < 1'000'000'000) v = v * 10 + (token[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

void DeriveScreenColours(ProgramState& state) {
  const int v = state.colours.listColour.value;
  state.screenFg = ((v % 16) + 16) % 16;
  state.screenBg = v < 0 ? 0 : v / 16;
}

// The name field of an entry or log line (positions 1-12), or empty for a
// line too short to have one.
std::string_view NameField(std::string_view line) {
  return line.size() < 12 ? std::string_view() : line.substr(0, 12);
}

// The line's description part from position 39 on, with a line of 37
// characters (or any line too short to hold a description) taken as
// carrying the default description.
std::string_view DescriptionOf(std::string_view line) {
  if (line.size() < static_cast<std::size_t>(markColumn)) return noDescription;
  return line.substr(descriptionColumn - 1);
}

// The merge of the log's entry lines into the list; the first entry with a
// name wins a name that occurs twice in the list.
// The entries of the list by their name field: an open-addressed table of
// entry numbers, hashed on the 12 characters themselves, so that neither
// filling it nor looking up a log line allocates per name. The name field
// of an entry never changes while the table is used.
class EntriesByName {
 public:
  EntriesByName(const EntryList& list, int entries)
      : list_(list), later_(static_cast<std::size_t>(entries) + 1, 0) {
    std::size_t size = 16;
    while (size < static_cast<std::size_t>(entries) * 2) size *= 2;
    slots_.assign(size, 0);
    for (int i = 1; i <= entries; ++i) {
      std::string_view name = NameField(list_[static_cast<std::size_t>(i)].Head());
      if (name.empty()) continue;
      std::size_t at = Slot(name);
      if (slots_[at] == 0) {
        slots_[at] = i;  // the first entry of a name wins
      } else {
        later_[static_cast<std::size_t>(i)] = 1;
      }
    }
  }
  // The entry with this name field, else 0. `likely` is the entry the line
  // probably belongs to (a log lists the entries in the list's order): when
  // it has the name and is the first with it, the table is not needed.
  int Find(std::string_view name, int likely) const {
    if (likely > 0 && static_cast<std::size_t>(likely) < later_.size() &&
        !later_[static_cast<std::size_t>(likely)] &&
        NameField(list_[static_cast<std::size_t>(likely)].Head()) == name)
      return likely;
    return slots_[Slot(name)];
  }

 private:
  const EntryList& list_;
  std::vector<int> slots_;   // 0 free, else an entry number
  std::vector<char> later_;  // an entry whose name an earlier entry has
  std::size_t Slot(std::string_view name) const {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(h ^ (h >> 29)) & mask;; at = (at + 1) & mask) {
      const int i = slots_[at];
      if (i == 0 || NameField(list_[static_cast<std::size_t>(i)].Head()) == name) return at;
    }
  }
};

// The entries of the list by their host names, made at the first log line
// that names its file by its host name. Only the host names kept apart
// from the DOS names (see ListedFile) are indexed, in a sorted table of
// views into the list's own store; a host name that is its entry's DOS name
// in upper or lower case is found by that name.
class EntriesByHostName {
 public:
  EntriesByHostName(const EntryList& list, const EntriesByName& byName, int entries)
      : list_(list), byName_(byName), entries_(entries) {}
  int Find(const std::string& hostName) {
    if (!made_) Make();
    auto it = std::lower_bound(kept_.begin(), kept_.end(), std::pair<std::string_view, int>(hostName, 0));
    if (it != kept_.end() && it->first == hostName) return it->second;
    if (hostName.size() > 12) return 0;
    std::string field(hostName);
    LowerCase(field);
    field.resize(12, ' ');
    const int i = byName_.Find(field, 0);
    return i != 0 && list_.HostName(static_cast<std::size_t>(i)) == hostName ? i : 0;
  }

 private:
  const EntryList& list_;
  const EntriesByName& byName_;
  int entries_;
  bool made_ = false;
  std::vector<std::pair<std::string_view, int>> kept_;
  void Make() {
    made_ = true;
    for (int i = 1; i <= entries_; ++i) {
      const std::uint32_t at = list_[static_cast<std::size_t>(i)].file.hostName;
      if (at >= ListedFile::kLowerDosName) continue;  // not kept apart
      kept_.emplace_back(list_.hostNames.At(at), i);
    }
    std::sort(kept_.begin(), kept_.end());
  }
};

bool MergeEntryLines(ProgramState& state, ProgramFile& file, int entries) {
  EntryList& list = state.entryList;
  const EntriesByName byName(list, entries);
  EntriesByHostName byHostName(list, byName, entries);
  std::string line;
  int next = 1;  // the entry after the one the last line went to
  while (!file.AtEnd()) {
    if (!state.Trap(ReadLine(file, line))) return false;
    std::string_view name = NameField(line);
    if (name.empty()) continue;
    // A line that names its file by its host name goes to that file only,
    // whatever alias it has now.
    const std::optional<std::string_view> field = LogHostField(line);
    const int found = field ? byHostName.Find(UnescapeLogHostName(*field)) : byName.Find(name, next);
    if (found == 0) continue;
    next = found + 1;
    EntryLine& entry = list[static_cast<std::size_t>(found)];
    // The padding before a field is the log's, not the description's.
    std::string_view description = DescriptionOf(LogLineText(line));
    if (field) description = description.substr(0, description.find_last_not_of(' ') + 1);
    entry.resize(entryWidth, ' ');
    entry += ' ';
    entry += description;
  }
  return true;
}

// Writes the colour line and the first 78 characters of every entry; an
// entry without a description gets the default one first. The lines go out
// in blocks rather than one write per line.
constexpr std::size_t kLogBlock = std::size_t{64} * 1024;

// Calls `take` with the whole log's text in blocks of about kLogBlock
// bytes; stops when it returns false.
template <class Take>
void LogBlocks(ProgramState& state, int entries, Take&& take) {
  std::string block = ColourLine(state.colours) + "\r\n";
  const EntryList& list = state.entryList;
  for (int i = 1; i <= entries; ++i) {
    AppendLogLine(list, static_cast<std::size_t>(i), block);
    block += "\r\n";
    if (block.size() >= kLogBlock) {
      if (!take(block)) return;
      block.clear();
    }
  }
  if (!block.empty()) take(block);
}

// The log already holds, byte for byte, what would be written.
bool LogHolds(ProgramState& state, int entries) {
  Result<ProgramFile> opened = OpenFile(state, state.logName, FileMode::Input);
  if (!state.Trap(opened)) return false;
  ProgramFile& in = *opened;
  bool same = true;
  std::string have;
  LogBlocks(state, entries, [&](const std::string& block) {
    while (have.size() < block.size() && !in.AtEnd()) {
      const Result<bool> read = ReadBytes(in, have, kLogBlock);
      if (!state.Trap(read) || !*read) break;
    }
    same = have.compare(0, block.size(), block) == 0 && have.size() >= block.size();
    if (same) have.erase(0, block.size());
    return same;
  });
  same = same && have.empty() && in.AtEnd();
  Close(state, in);
  return same;
}

void WriteWholeLog(ProgramState& state, int entries) {
  EntryList& list = state.entryList;
  for (int i = 1; i <= entries; ++i) {
    EntryLine& entry = list[static_cast<std::size_t>(i)];
    if (entry.size() == static_cast<std::size_t>(entryWidth)) {
      entry += ' ';
      entry += noDescription;
    }
  }
  // A log that already says all this is left as it is.
  if (LogHolds(state, entries)) return;
  Result<ProgramFile> opened = OpenForRewrite(state);
  if (!opened) return;
  ProgramFile& out = *opened;
  bool written = true;
  // A failed write drops the temporary: the previous log stays.
  LogBlocks(state, entries,
            [&](const std::string& block) { return written = Write(state, out, block, false); });
  if (written) Close(state, out);
}

// The log exists and is long enough to count.
bool LogPresent(ProgramState& state) {
  if (state.dos.FileExists(state.logName) == 0) return false;
  return state.dos.FileSize(state.logName) >= kShortestLog;
}

}  // namespace

void LogFileName(std::string& text, std::string_view driveSource) {
  if (auto colon = text.find(':'); colon != std::string::npos) text.erase(colon, 1);
  if (auto dot = text.find('.'); dot != std::string::npos) text.erase(dot);
  if (auto slash = text.rfind('\\'); slash != std::string::npos) text.erase(0, slash + 1);
  text += ".l@g";
  if (text == ".l@g" && !driveSource.empty()) text.insert(text.begin(), driveSource.front());
}

std::string ColourLine(const ColourScheme& colours) {
  std::string line;
  std::size_t zone = 0;
  for (Attribute a : colours.Values()) {
    // Each value starts a print zone; one that ran into the next zone moves
    // on to the zone after it.
    while (line.size() > zone * kColourZone) ++zone;
    line.resize(zone * kColourZone, ' ');
    const int v = a.value;
    line += v < 0 ? '-' : ' ';
    line += std::to_string(v < 0 ? -static_cast<std::int64_t>(v) : v);
    line += ' ';
    ++zone;
  }
  return line;
}

void ReadColourLine(std::string_view line, ColourScheme& colours) {
  auto targets = colours.InLogOrder();
  std::size_t position = 0;
  std::size_t i = 0;
  while (position < targets.size()) {
    while (i < line.size() && IsSeparator(line[i])) ++i;
    if (i == line.size()) break;
    std::size_t end = i;
    while (end < line.size() && !IsSeparator(line[end])) ++end;
    std::int64_t value = 0;
    if (!ParseInteger(line.substr(i, end - i), value)) break;  // the values end here
    if (value >= 0 && value <= 255) targets[position]->value = static_cast<int>(value);
    ++position;
    i = end;
  }
}

namespace {

// The free bytes a log may take: none inside a version-control directory,
// which is listed as on a drive without room for a log.
std::int64_t LogRoom(ProgramState& state, std::string_view driveText) {
  if (state.dos.InVersionControl(state.logName)) return 0;
  return state.dos.DiskFree(driveText);
}

}  // namespace

void SaveColours(ProgramState& state) {
  if (state.dos.InVersionControl(state.logName)) return;  // the colours hold for this listing only
  const std::string colourLine = ColourLine(state.colours);
  std::string remainder;
  if (state.dos.FileExists(state.logName) != 0) {
    Result<ProgramFile> opened = OpenFile(state, state.logName, FileMode::Input);
    if (!state.Trap(opened)) return;
    ProgramFile& in = *opened;
    std::string content;
    while (!in.AtEnd()) {
      const Result<bool> read = ReadBytes(in, content, 1 << 16);
      if (!state.Trap(read)) return;
      if (!*read) break;
    }
    Close(state, in);
    // Everything after the old colour line's line end stays as it is.
    std::size_t end = content.find_first_of("\r\n");
    if (end != std::string::npos) {
      std::size_t after = end + 1;
      if (content[end] == '\r' && after < content.size() && content[after] == '\n') ++after;
      remainder = content.substr(after);
    }
  }
  Result<ProgramFile> opened = OpenFile(state, state.logName, FileMode::Output);
  if (!state.Trap(opened)) return;
  ProgramFile& out = *opened;
  if (!Write(state, out, colourLine)) return;
  if (!remainder.empty() && !Write(state, out, remainder, false)) return;
  Close(state, out);
}

bool LogCreationStep(ProgramState& state, LogLoad& load) {
  load.created = false;
  if (!load.fullListing || !state.diskWritable) return true;
  if (LogPresent(state)) return true;
  const std::int64_t free = LogRoom(state, load.driveText);
  if (free <= static_cast<std::int64_t>(state.logName.size()) + 8) return true;
  Result<ProgramFile> opened = OpenForRewrite(state);
  if (!opened) return opened.code() == DosError::AccessDenied;
  ProgramFile& out = *opened;
  if (!Write(state, out, ColourLine(state.colours))) return true;
  if (Close(state, out)) load.created = true;
  return true;
}

void LogMergeStep(ProgramState& state, LogLoad& load, EntryCount dirCount, EntryCount fileCount) {
  // A drive found write-protected leaves its logs alone. A write test that
  // failed on a drive the host lets the program write (a directory the user
  // may not write) only keeps the log from being written: its descriptions
  // and colours are still read.
  const bool writable = state.diskWritable;
  if (!writable) {
    const char letter = load.driveText.empty() ? '\0' : load.driveText.front();
    if (letter == '\0' || DriveIsWriteProtected(state.dos, letter)) return;
  }
  const int entries = dirCount + fileCount;
  const std::int64_t room = static_cast<std::int64_t>(entries) * kBytesPerLogLine;

  if (load.fullListing && load.created) {
    // Fresh log: every entry with the default description.
    if (room < LogRoom(state, load.driveText)) WriteWholeLog(state, entries);
    return;
  }

  // A directory without a log (a listing with another mask, too little room
  // to create one, a drive without a disk after ESC at the retry prompt)
  // shows no descriptions and keeps the colours. Failing the open instead
  // would end the program (error 53) or restart it into the same failure.
  if (!LogPresent(state)) return;
  // Another copy of the program saving this log waits until it is read and
  // written back.
  const auto lock = LockDirectoryOf(state.dos, state.logName);
  Result<ProgramFile> opened = OpenFile(state, state.logName, FileMode::Input);
  if (!state.Trap(opened)) return;
  ProgramFile& in = *opened;
  if (!in.AtEnd()) {
    std::string colourLine;
    if (!state.Trap(ReadLine(in, colourLine))) return;
    ReadColourLine(colourLine, state.colours);
    DeriveScreenColours(state);
  }
  // A log that could not be read to its end is not rewritten: its unread
  // lines would be lost.
  if (!MergeEntryLines(state, in, entries)) return;
  if (!Close(state, in)) return;

  if (!load.fullListing || !load.listingComplete || !writable) return;
  if (room < LogRoom(state, load.driveText)) WriteWholeLog(state, entries);
}

}  // namespace tolv
