// Commands whose file statements fail part-way, one case per command: which
// error the trap shows, how many keys it takes, which error stands after it,
// how the command ends and what is left on the disk.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands_fixture.h"
#include "model/directory_log.h"
#include "model/log_rename.h"
#include "support/file_size_limit.h"
#include "support/tree_snapshot.h"

namespace tolv::test {
namespace {

const char* const kDiskFull = " DOS ERROR # 61 - PRESS ANY KEY TO CONTINUE";
const char* const kDeviceFault = " DOS ERROR # 25 - PRESS ANY KEY TO CONTINUE";

class FailureTrapTest : public CommandsTest {
 protected:
  // C:\WORK holds a.txt, b.txt, a file of many lines and its log with two
  // descriptions; C:\DEST has a log of its own; C:\NEW has none.
  void MakeTree() {
    tree->File("c/WORK/a.txt", "alpha");
    tree->File("c/WORK/b.txt", "bravo!");
    std::string many;
    for (int i = 1; i <= 200; ++i) many += "printed line " + std::to_string(i) + "\r\n";
    tree->File("c/WORK/many.txt", many);
    tree->File("c/WORK/WORK.l@g", workLog);
    tree->File("c/DEST/DEST.l@g", destLog);
    tree->Dir("c/NEW");
  }
  // Highlights the file entry `name`.
  void Highlight(std::string_view name) {
    fm.currentEntry = Entry(name);
    ASSERT_GT(fm.currentEntry, fm.dirCount) << name;
  }

  const std::string workLog = ColourLine(ColourScheme{}) + "\r\n" + LogLine("a.txt", "First file") + "\r\n" +
                              LogLine("b.txt", "Second file") + "\r\n";
  const std::string destLog = "1 2 3 4 5 6 7 8\r\n" + LogLine("old.txt", "kept") + "\r\n";
};

// What a case leaves: the command's end (none for a step that is no
// command) and the paths under C: that it changed, made or removed.
struct Left {
  std::optional<Next> next;
  std::vector<std::string> changed;
};

struct FailureCase {
  const char* what;
  const char* keys;                // the command's own keys; {Snap} where the trap waits
  std::size_t fileLimit;           // bytes a file may grow to while the command runs
  std::function<Left()> run;       // runs the command on the loaded list of C:\WORK
  std::vector<std::string> shown;  // the status row at every {Snap}
  int errorCode;                   // the error that stands afterwards
};

// Every path whose entry differs between two snapshots.
std::vector<std::string> Differences(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& after) {
  std::vector<std::string> paths;
  for (const auto& [path, what] : after)
    if (!before.contains(path) || before.at(path) != what) paths.push_back(path);
  for (const auto& [path, what] : before)
    if (!after.contains(path)) paths.push_back(path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST_F(FailureTrapTest, EachFailureIsShownOnceAndStandsForTheRestartRule) {
  // The target's log is the limit: no line can be added to it.
  const std::size_t destLimit = destLog.size();
  const FailureCase cases[] = {
      {"a listing whose log cannot be rewritten",
       "{Snap}x",
       60,
       [this] {
         tree->File("c/WORK/c.txt", "charlie");  // not in the log yet: the log is rewritten
         Load("C:\\WORK\\*.*");
         // The descriptions were merged all the same.
         EXPECT_NE(S().entryList[Entry("a.txt")].Text().find("First file"), std::string::npos);
         return Left{std::nullopt, {"WORK/c.txt"}};
       },
       {kDiskFull},
       61},
      {"a listing whose new log cannot be written",
       "{Snap}x",
       60,
       [this] {
         Load("C:\\NEW\\*.*");
         return Left{std::nullopt, {}};
       },
       {kDiskFull},
       61},
      {"colours that cannot be kept",
       "{Snap}x",
       60,
       [this] {
         return Left{StepColours(S(), fm, true).next, {}};
       },
       {kDiskFull},
       61},
      {"a copy whose log line cannot be added",
       "C:\\DEST{Enter}{Snap}x",
       destLimit,
       [this] {
         Mark("a.txt");
         Mark("b.txt");
         // The first file arrives; its line fails and the command ends there.
         return Left{CopyOrMove(S(), fm, false).next, {"DEST/a.txt"}};
       },
       {kDiskFull},
       61},
      {"a move whose log line cannot be added",
       "C:\\DEST{Enter}{Snap}x",
       destLimit,
       [this] {
         Mark("a.txt");
         return Left{CopyOrMove(S(), fm, true).next, {}};
       },
       {kDiskFull},
       61},
      {"a rename whose log cannot be rewritten",
       "{Snap}x",
       60,
       [this] {
         const RenamedEntry renamed{LogLine("a.txt", "").substr(0, 12), "a.txt", "apple.txt   ", "apple.txt",
                                    false};
         EXPECT_FALSE(RenameInLog(S(), S().logName, renamed));
         return Left{std::nullopt, {}};
       },
       {kDiskFull},
       61},
      {"a print that fails part-way",
       "{F7}x{Snap}y{Esc}",
       500,
       [this] {
         Highlight("many.txt");
         return Left{RunOrView(S(), fm).next, {}};
       },
       {kDeviceFault},
       25},
      {"descriptions that cannot be saved",
       "{Ctrl-Enter}{Snap}x",
       60,
       [this] {
         return Left{EditLog(S(), fm).next, {}};
       },
       {kDiskFull},
       61},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    MakeTree();
    Start(c.keys);
    Load("C:\\WORK\\*.*");
    ASSERT_EQ(S().errorCode, 0);
    const auto before = SnapshotTree(tree->Path("c"));
    Left left;
    {
      FileSizeLimit limit(c.fileLimit);
      left = c.run();
    }
    EXPECT_EQ(SnappedStatusRows(), c.shown);
    EXPECT_EQ(Tones(), static_cast<int>(c.shown.size()));
    EXPECT_TRUE(env->Backend().ScriptUsedUp());
    EXPECT_EQ(S().errorCode, c.errorCode);
    // Every command that met a failure ends the file manager.
    EXPECT_TRUE(!left.next || *left.next == Next::Leave);
    EXPECT_EQ(Differences(before, SnapshotTree(tree->Path("c"))), left.changed);
  }
}

}  // namespace
}  // namespace tolv::test
