#include "filemgr/marking.h"

#include <cctype>
#include <string>
#include <string_view>

#include "fs/dos_services.h"
#include "model/text_routines.h"
#include "util/text.h"

namespace tolv {

namespace {

constexpr std::size_t kMarkIndex = markColumn - 1;
constexpr char kMark = static_cast<char>(kMarkChar);

// Columns 1-12: the name, without its padding.
std::string EntryName(const EntryLine& line) { return TrimTrailingBlanks(line.Head().substr(0, 12)); }

// Makes sure column 38 exists.
void EnsureMarkColumn(EntryLine& line) {
  if (line.size() < markColumn) line.resize(markColumn, ' ');
}

bool IsFileEntry(const FileManagerState& fm, int index, std::size_t listSize) {
  return index > fm.dirCount && index <= fm.dirCount + fm.fileCount &&
         static_cast<std::size_t>(index) < listSize;
}

// The size of a field written scaled ("  976563k"): its digits times the
// suffix, used only when the directory can no longer tell the true size.
std::int64_t ScaledFieldValue(std::string_view field) {
  std::int64_t value = 0;
  std::int64_t unit = 1;
  for (char c : field) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
    } else {
      switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'k': unit = 1024; break;
        case 'm': unit = std::int64_t{1024} * 1024; break;
        case 'g': unit = std::int64_t{1024} * 1024 * 1024; break;
        default: break;
      }
    }
  }
  return value * unit;
}

}  // namespace

bool IsListedLog(const ProgramState& state, std::string_view name) {
  if (name.size() != state.logName.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) !=
        std::tolower(static_cast<unsigned char>(state.logName[i]))) {
      return false;
    }
  }
  return true;
}

std::int64_t MarkedContribution(DosServices& dos, const FileManagerState& fm, const EntryLine& line) {
  // The listing's own look at the file gives its true size: the name it
  // is shown by may belong to another file by now.
  if (line.file.Listed()) return line.file.size == 0 ? 1 : static_cast<std::int64_t>(line.file.size);
  const std::string field = line.size() > 12 ? line.substr(12, 9) : std::string();
  bool scaled = false;
  for (char c : field) {
    if (c != ' ' && (c < '0' || c > '9')) scaled = true;
  }
  std::int64_t size = 0;
  if (!scaled) {
    size = FileLength(field);
  } else {
    size = dos.FileSize(fm.sourceDir + EntryName(line));
    if (size < 0) size = ScaledFieldValue(field);
  }
  return size == 0 ? 1 : size;
}

Outcome ToggleMark(ProgramState& state, FileManagerState& fm) {
  EntryList& list = state.entryList;
  if (!IsFileEntry(fm, fm.currentEntry, list.size())) return Outcome::Rows();
  EntryLine& line = list[fm.currentEntry];
  line += "  ";
  EnsureMarkColumn(line);
  const std::int64_t size = MarkedContribution(state.dos, fm, line);
  if (line[kMarkIndex] == kMark) {
    line[kMarkIndex] = ' ';
    fm.markedSize -= size;
  } else {
    line[kMarkIndex] = kMark;
    fm.markedSize += size;
  }
  Outcome shown = Outcome::Rows();
  shown.markedTotal = true;
  return shown;
}

Outcome MarkAll(ProgramState& state, FileManagerState& fm) {
  // Only a full listing ("\*.*") is marked as a whole. In any other listing
  // the marks and their total stay as they are, so that the total always
  // matches the marks on the screen.
  if (fm.currentPath.find("\\*.*") == std::string::npos) return Outcome::Rows();
  fm.markedSize = 0;
  EntryList& list = state.entryList;
  for (int i = fm.dirCount + 1; IsFileEntry(fm, i, list.size()); ++i) {
    EntryLine& line = list[i];
    if (!state.diskWritable) line += ' ';
    EnsureMarkColumn(line);
    // The listed directory's own log is the program's file, not one of the
    // user's: marking it all would copy it over another directory's log.
    // A mark it carried is dropped, as the total starts again from 0.
    if (IsListedLog(state, EntryName(line))) {
      line[kMarkIndex] = ' ';
      continue;
    }
    line[kMarkIndex] = kMark;
    fm.markedSize += MarkedContribution(state.dos, fm, line);
  }
  // The total is shown by the next pass, which finds files marked.
  return Outcome::Rows();
}

Outcome ClearAllMarks(ProgramState& state, FileManagerState& fm) {
  fm.markedSize = 0;
  EntryList& list = state.entryList;
  for (int i = fm.dirCount + 1; IsFileEntry(fm, i, list.size()); ++i) {
    EntryLine& line = list[i];
    if (!state.diskWritable) line += ' ';
    EnsureMarkColumn(line);
    line[kMarkIndex] = ' ';
  }
  Outcome shown = Outcome::Rows();
  shown.markedTotal = true;
  return shown;
}

}  // namespace tolv
