#pragma once
// A temporary tree mapped as drives, a headless program state fed by a key
// script, and a FileManagerState filled by LoadDirectory, for calling the
// directory, copy, move and delete commands directly.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "filemgr/cmd_text.h"
#include "filemgr/commands.h"
#include "filemgr/file_manager.h"
#include "filemgr/marking.h"
#include "model/format.h"
#include "model/load_directory.h"
#include "model/sort.h"
#include "support/test_env.h"
#include "support/text_lines.h"

namespace tolv::test {

using namespace tolv::cmd;

class CommandsTest : public ::testing::Test {
 protected:
  std::unique_ptr<TempTree> tree = std::make_unique<TempTree>();
  std::unique_ptr<TestEnv> env;
  FileManagerState fm;

  // Starts over on a new, empty tree->
  void Fresh() {
    env.reset();
    tree = std::make_unique<TempTree>();
    fm = FileManagerState{};
  }

  // Drives: A (tree/a), C (tree/c), D write-protected (tree/d). C is current.
  void Start(std::string_view keys) {
    tree->Dir("a");
    tree->Dir("c");
    tree->Dir("d");
    Start(keys,
          {Drive('A', tree->Path("a")), Drive('C', tree->Path("c")), Drive('D', tree->Path("d"), true)});
  }
  void Start(std::string_view keys, std::vector<platform::DriveMapping> drives) {
    env = std::make_unique<TestEnv>(keys, std::move(drives));
  }
  ProgramState& S() { return env->S(); }

  // Lists `spec` by the list screen's own reload step, the files sorted by
  // name (F6) so that their order does not depend on the host.
  void Load(std::string spec) {
    fm.currentPath = std::move(spec);
    Outcome asked = Next::Reload;
    asked.sort = SortKey::Name;
    PrepareList(S(), fm, ReloadStep(S(), fm, asked));
  }
  // Index of the entry whose name field is `name` (0 when there is none).
  int Entry(std::string_view name) {
    for (int i = 1; i <= fm.dirCount + fm.fileCount; ++i) {
      if (TrimBlanks(EntryNameField(S().entryList[i])) == name) return i;
    }
    return 0;
  }
  // Marks a file entry with SPACE's own step; the highlight stays where it
  // was.
  void Mark(std::string_view name) {
    const int i = Entry(name);
    ASSERT_GT(i, fm.dirCount) << name;
    const int highlighted = fm.currentEntry;
    fm.currentEntry = i;
    ToggleMark(S(), fm);
    fm.currentEntry = highlighted;
    ASSERT_EQ(S().entryList[i][markColumn - 1], static_cast<char>(kMarkChar))
        << name << " was marked already";
  }
  void MarkAll() {
    for (int i = fm.dirCount + 1; i <= fm.dirCount + fm.fileCount; ++i) {
      Mark(TrimBlanks(EntryNameField(S().entryList[i])));
    }
  }

  // Row 25 of every screen printed at a {Snap}, without trailing blanks.
  std::vector<std::string> SnappedStatusRows() const {
    std::vector<std::string> rows;
    std::istringstream in(env->screens.str());
    std::string line;
    int row = -1;
    while (std::getline(in, line)) {
      if (line == "--- screen ---") {
        row = 0;
        continue;
      }
      if (row >= 0 && ++row == 25) {
        rows.push_back(TrimTrailingBlanks(line));
        row = -1;
      }
    }
    return rows;
  }
  std::string StatusRow() const { return TrimTrailingBlanks(env->Row(25)); }
  int Tones() { return static_cast<int>(env->Backend().Tones().size()); }
};

// A line of a directory log: the name field padded to 37 characters, a
// blank and the description.
inline std::string LogLine(std::string_view name, std::string_view description) {
  std::string line(name);
  line.resize(37, ' ');
  return line + " " + std::string(description);
}

}  // namespace tolv::test
