// LoadDirectory: one directory into EntryList; CheckDrive: the drive check
// with its retry prompt; StripWildcard.
#include "model/load_directory.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "fs/host_queries.h"
#include "model/directory_log.h"
#include "model/sort.h"
#include "model/text_routines.h"
#include "program/entry_list.h"
#include "util/text.h"

namespace tolv {

namespace {

constexpr std::size_t kNameSlotWidth = 65;  // a directory-name slot before it is copied

bool AllBlanks(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The text left-justified in `width` characters: blank-padded or cut.
std::string Justified(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

// Removes the slots first..first+count-1 that a read left blank (an entry
// that vanished between the count and the read); returns how many remain.
int DropBlankSlots(std::vector<std::string>& slots, int first, int count) {
  auto begin = slots.begin() + first;
  auto end = begin + count;
  auto kept = std::remove_if(begin, end, AllBlanks);
  const int remaining = static_cast<int>(kept - begin);
  slots.erase(kept, end);
  return remaining;
}

}  // namespace

bool CheckDrive(ProgramState& state, std::string_view driveText, WriteCheck writeCheck) {
  const std::size_t colon = driveText.find(':');
  const std::string letter(colon == std::string_view::npos ? std::string_view() : driveText.substr(0, colon));
  bool usable = false;
  int key = 0;
  do {
    const bool ready = state.dos.DriveReady(letter);
    usable = ready;
    if (!ready) key = state.Acknowledge(" DISK NOT READY - PRESS [ESC] TO QUIT, ANY OTHER KEY TO TRY AGAIN.");
    if (writeCheck == WriteCheck::Run && ready && state.diskWritable) {
      state.diskWritable = state.dos.WriteTest(letter);
      usable = state.diskWritable;
      if (!usable) key = state.Acknowledge(" WARNING: DISK WRITE PROTECTED - PRESS ANY KEY.");
    }
  } while (key != key::Esc && !usable);
  return usable;
}

void StripWildcard(std::string& text) {
  const std::size_t at = text.find("\\*.*");
  if (at != std::string::npos && at >= 1) text.erase(at);
}

namespace {

// The drive a load lists, selected, and how its write test is run.
struct ListedDrive {
  char letter = 0;
  std::string text;  // "C:"
  bool testsEachDirectory = false;
};

// What the reading stages need to know of the listed place.
struct ListedPlace {
  int lastDrive = 0;
  char currentLetter = 0;
  std::string listed;  // the directory without its drive, empty at the root
  std::string mask;
};

// Drive: a letter before the first ":" is selected when it can be.
ListedDrive SelectListedDrive(ProgramState& state, const std::string& spec, std::size_t prefix) {
  DosServices& dos = state.dos;
  if (prefix > 0) dos.SelectDrive(UpperCase(std::string_view(spec).substr(0, 2)));
  ListedDrive drive;
  drive.letter = static_cast<char>(dos.CurrentDrive());
  drive.text = std::string{drive.letter, ':'};

  // On a drive that is write-protected as a whole the write test decides
  // once for the drive, before the directory changes. A drive that may be
  // written can still hold places that may not (a link into a
  // write-protected drive, a directory the user may not write): there the
  // test decides for the listed directory, after the change into it, so
  // that leaving such a place makes the drive writable again.
  CheckDrive(state, drive.text, WriteCheck::Skip);
  drive.testsEachDirectory = dos.DriveReady(drive.text) != 0 && !DriveIsWriteProtected(dos, drive.letter);
  if (!drive.testsEachDirectory) CheckDrive(state, drive.text, WriteCheck::Run);
  return drive;
}

// Changes into the directory part of the spec: to the parent for "..",
// else unless it is the one listed last or the current one. A failure is
// reported.
void EnterDirPart(ProgramState& state, const std::string& spec, std::string& dirPart) {
  DosServices& dos = state.dos;
  // Parent.
  if (dirPart != "\\" && spec.find("..") != std::string::npos) {
    dos.ChangeDir("..");
    dirPart.clear();
  }

  const std::string cwd = dos.CurrentDir("");
  if (!dirPart.empty() && dirPart != state.lastDirTail && !(cwd.size() > 1 && dirPart == cwd))
    dos.ChangeDir(dirPart);
  if (dos.DosFailed()) {
    state.console.FlushKeys();
    // A directory that may not be entered is an access error, not one that
    // is missing: its number is shown as the error trap shows it.
    if (dos.DosErrorCode() == DosError::AccessDenied) {
      state.Acknowledge(" DOS ERROR # 75 - PRESS ANY KEY TO CONTINUE ");
    } else {
      state.Acknowledge(" " + dirPart + " DOES NOT EXIST - " + "PRESS ANY KEY TO CONTINUE ");
    }
  }
}

// One directory has one log: reached through a link, it keeps the log
// named after the directory it really is.
void NameLog(ProgramState& state, const std::string& cwd, bool root, const std::string& spec) {
  state.logName = cwd;
  if (!root) {
    if (std::optional<std::string> real = RealCurrentDirName(state.dos)) state.logName = "\\" + *real;
  }
  LogFileName(state.logName, spec);
}

// The directory-type names: [1..parents] "..", then the drives, then the
// subdirectories (read after the drives' slots, sorted by name). Sets
// dirCount to how many there are.
std::vector<std::string> ReadDirectoryNames(ProgramState& state, const ListedPlace& place, LogLoad& load,
                                            EntryCount& dirCount) {
  DosServices& dos = state.dos;
  // The drive entries: every letter from A to the last drive but the
  // current one. When the current drive lies beyond the last one, every
  // letter up to the last gets an entry and the list makes room for it.
  std::vector<char> driveLetters;
  for (int code = 'A'; code <= place.lastDrive && code <= 'Z'; ++code)
    if (code != place.currentLetter) driveLetters.push_back(static_cast<char>(code));
  const int drives = static_cast<int>(driveLetters.size());

  const std::string searchSpec = place.listed + "\\*.*";
  int subdirs = dos.CountDirs(searchSpec);
  if (dos.DosFailed()) {
    load.listingComplete = false;
    // A directory that may be entered but not read lists nothing of its
    // own: the access error says why.
    if (dos.DosErrorCode() == DosError::AccessDenied) {
      state.console.FlushKeys();
      state.Acknowledge(" DOS ERROR # 75 - PRESS ANY KEY TO CONTINUE ");
    }
  }
  const bool root = place.listed.empty();
  const int parents = root ? 0 : 1;

  std::vector<std::string> dirNames(static_cast<std::size_t>(parents + drives + subdirs + 2),
                                    std::string(kNameSlotWidth, ' '));
  const int specSlot = parents + drives;
  if (subdirs > 0) {
    dirNames[static_cast<std::size_t>(specSlot)] = searchSpec;
    dos.ReadDirNames(std::span<std::string>(dirNames).subspan(static_cast<std::size_t>(specSlot),
                                                              static_cast<std::size_t>(subdirs) + 1));
    if (dos.DosFailed()) load.listingComplete = false;
    subdirs = DropBlankSlots(dirNames, specSlot + 1, subdirs);
  }
  dirCount = parents + drives + subdirs;
  SortByName(dirNames, 0, specSlot + 1, dirCount);
  int nextFree = 1;
  if (!root) dirNames[static_cast<std::size_t>(nextFree++)] = Justified("..", kNameSlotWidth);
  for (char letter : driveLetters)
    dirNames[static_cast<std::size_t>(nextFree++)] =
        Justified(std::string("[-") + letter + "-]", kNameSlotWidth);
  return dirNames;
}

// A list of element 0 and the dirCount directory-type lines, then a file
// line, with what the look found of its file, for each file as the one look
// at the directory comes to it, then the two spare elements. Sets fileCount
// to how many were read. The previous listing is given back first and the
// room for this one is taken when the first file comes, so that only one
// listing is held at any moment.
void ReadFileLines(ProgramState& state, const std::string& mask, LogLoad& load, EntryCount dirCount,
                   EntryCount& fileCount) {
  DosServices& dos = state.dos;
  EntryList& list = state.entryList;
  list.clear();
  list.shrink_to_fit();
  list.hostNames.Clear();
  const auto head = static_cast<std::size_t>(dirCount) + 1;
  list.resize(head);
  std::size_t expected = 0;
  dos.ListFiles(
      mask, list.hostNames, [&](std::size_t most) { expected = most; },
      [&](std::string_view text, const ListedFile& file) {
        if (expected != 0) {
          list.reserve(head + expected + 2);
          expected = 0;
        }
        EntryLine& line = list.emplace_back();
        // Only the name is lower-cased: the rest of the line is digits and
        // punctuation, except the K, M or G of a scaled size, which stays.
        std::string name(text.substr(0, 12));
        LowerCase(name);
        line = name;
        line += text.substr(name.size(), entryWidth - name.size());
        line.resize(entryWidth, ' ');
        line.file = file;
      });
  if (dos.DosFailed()) {
    load.listingComplete = false;
    // A look that failed lists no file of it, as a count that failed.
    list.resize(head);
    list.hostNames.Clear();
  }
  fileCount = static_cast<EntryCount>(list.size() - head);
  list.resize(list.size() + 2);
}

}  // namespace

void LoadDirectory(ProgramState& state, int lastDrive, std::string& spec, EntryCount& dirCount,
                   EntryCount& fileCount) {
  DosServices& dos = state.dos;
  const std::size_t colonAt = spec.find(':');
  const std::size_t prefix = colonAt == std::string::npos ? 0 : colonAt + 1;
  const ListedDrive drive = SelectListedDrive(state, spec, prefix);

  // Split into the directory part (up to the last "\") and the mask.
  std::size_t split = prefix;
  if (const std::size_t slash = spec.rfind('\\'); slash != std::string::npos && slash >= prefix)
    split = slash + 1;
  std::string dirPart = UpperCase(std::string_view(spec).substr(prefix, split - prefix));
  if (dirPart.empty() || dirPart.back() != '\\') dirPart.clear();
  if (dirPart.size() > 1) dirPart.pop_back();
  EnterDirPart(state, spec, dirPart);

  if (drive.testsEachDirectory) {
    state.diskWritable = true;
    CheckDrive(state, drive.text, WriteCheck::Run);
  }

  const std::string cwd = dos.CurrentDir("");
  ListedPlace place{.lastDrive = lastDrive,
                    .currentLetter = drive.letter,
                    .listed = cwd.size() > 1 ? cwd : std::string(),
                    .mask = TrimTrailingBlanks(spec.substr(split))};
  state.lastDirTail = place.listed.empty() ? std::string() : place.listed.substr(1);
  if (place.mask.empty()) place.mask = "*.*";
  spec = drive.text + place.listed + "\\" + place.mask;
  NameLog(state, cwd, place.listed.empty(), spec);

  LogLoad load;
  load.fullListing = spec.find("\\*.*") != std::string::npos;
  load.driveText = drive.text;
  if (!LogCreationStep(state, load)) return;

  std::vector<std::string> dirNames = ReadDirectoryNames(state, place, load, dirCount);
  ReadFileLines(state, place.mask, load, dirCount, fileCount);
  EntryList& list = state.entryList;
  for (int i = 1; i <= dirCount; ++i)
    list[static_cast<std::size_t>(i)] = Justified(dirNames[static_cast<std::size_t>(i)], entryWidth);
  dirNames.clear();
  dirNames.shrink_to_fit();
  list[0] = spec;

  LogMergeStep(state, load, dirCount, fileCount);
}

}  // namespace tolv
