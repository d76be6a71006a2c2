// The program's own temporaries: a user's file of a name like one of them
// is never touched, a temporary left by a process that is gone is removed
// by the next listing and none is ever listed; and a full disk leaves old
// files and the log as they were.
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "platform/dos/host_file.h"
#include "platform/dos/own_descriptors.h"
#include "platform/dos/own_temporaries.h"
#include "support/dos_fixture.h"
#include "support/tmpfs_mount.h"
#include "support/tree_snapshot.h"

namespace tolv::test {
namespace {

namespace fs = std::filesystem;
using platform::HostDos;
using platform::HostFile;

// The id of a process that has ended.
pid_t GonePid() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

std::string Names(const std::vector<platform::DosEntry>& entries) {
  std::string out;
  for (const auto& e : entries) out += e.hostName + " ";
  return out;
}

using TemporariesTest = DosTest;

// While it lives, the layer works as on a file system that cannot make
// files without a name: its temporaries then have names.
struct NamedTemporariesOnly {
  NamedTemporariesOnly() { platform::UseNamedTemporariesOnly(true); }
  ~NamedTemporariesOnly() { platform::UseNamedTemporariesOnly(false); }
};

TEST_F(TemporariesTest, AUsersFilesOfTheProgramsNamesAreNeverTouched) {
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporaries" : "unnamed temporaries");
    std::optional<NamedTemporariesOnly> namedOnly;
    if (named) namedOnly.emplace();
    TempTree tree;  // a fresh one for each way
    // The probe's name, and names in the forms the program's temporaries had
    // or have, but not of a process that has gone.
    const std::string alive = ".tolv-copy-" + std::to_string(getppid()) + "-abc123";
    const char* users[] = {"LIKE-WOW.TLV", ".tolv-copy-0123456789", ".tolv-write-AbC123", ".tolv-probe-x"};
    for (const char* name : users) tree.File(std::string("c/") + name, "the user's own");
    tree.File("c/" + alive, "still in use");
    tree.File("c/target.txt", "old");
    tree.File("c/source.txt", "new");
    HostDos host({Drive('C', tree.Path("c"))});
    const auto before = SnapshotTree(tree.Path("c"));
    ASSERT_TRUE(host.ChangeDir("C:\\"));
    EXPECT_TRUE(host.WriteTest('C', "LIKE-WOW.TLV"));
    EXPECT_EQ(host.CopyFile("C:\\SOURCE.TXT", "C:\\TARGET.TXT", 4096).code, DosError::None);
    EXPECT_EQ(host.CopyFile("C:\\SOURCE.TXT", "C:\\FRESH.TXT", 4096).code, DosError::None);
    auto log = HostFile::OpenReplace(tree.Path("c/C.l@g"), host.Places());
    ASSERT_TRUE(log);
    ASSERT_TRUE(log->Write("colours\r\n"));
    ASSERT_TRUE(log->Close());
    auto listed = host.Find("C:\\*.*", 0x37);
    ASSERT_TRUE(listed);
    auto after = SnapshotTree(tree.Path("c"));
    for (const char* name : users) {
      EXPECT_EQ(after[name], before.at(name)) << name;
      EXPECT_NE(Names(*listed).find(std::string(name) + " "), std::string::npos) << name;
    }
    // The program's own form: kept while its process runs, never listed.
    EXPECT_EQ(after[alive], before.at(alive));
    EXPECT_EQ(Names(*listed).find(alive), std::string::npos);
    // Nothing else came or stayed.
    EXPECT_EQ(after.size(), before.size() + 2) << Names(*listed);
    EXPECT_EQ(tree.Read("c/target.txt"), "new");
    // A copy that fails part-way leaves nothing either.
    host.SimulateDiskFullAfter(2);
    EXPECT_EQ(host.CopyFile("C:\\SOURCE.TXT", "C:\\TARGET.TXT", 4096).code, DosError::DiskFull);
    EXPECT_EQ(host.CopyFile("C:\\SOURCE.TXT", "C:\\FAILED.TXT", 4096).code, DosError::DiskFull);
    host.SimulateDiskFullAfter(std::nullopt);
    EXPECT_EQ(SnapshotTree(tree.Path("c")).size(), after.size());
  }
}

TEST_F(TemporariesTest, ATemporaryLeftByAProcessThatIsGoneGoesAtTheNextListing) {
  const std::string gone = std::to_string(GonePid());
  const std::string stale[] = {".tolv-copy-" + gone + "-abc123", ".tolv-write-" + gone + "-x1y2z3"};
  const std::string locked = ".tolv-probe-" + gone + "-lock00";
  for (const auto& name : stale) {
    tree.File("c/DIR/" + name, "left behind");
    tree.File("e/" + name, "left behind");
  }
  tree.File("c/DIR/" + locked, "someone holds it");
  tree.File("c/DIR/kept.txt", "kept");
  tree.File("e/kept.txt", "kept");
  const int held = open(tree.Path("c/DIR/" + locked).c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  HostDos host({Drive('C', tree.Path("c")), Drive('E', tree.Path("e"), true)});
  auto listed = host.Find("C:\\DIR\\*.*", 0x37);
  ASSERT_TRUE(listed);
  EXPECT_EQ(Names(*listed), "kept.txt ");
  for (const auto& name : stale) EXPECT_FALSE(tree.Exists("c/DIR/" + name)) << name;
  EXPECT_TRUE(tree.Exists("c/DIR/" + locked));
  close(held);
  // A write-protected drive is only listed: nothing is removed there.
  auto entries = host.ListDirectory(tree.Path("e"));
  ASSERT_TRUE(entries);
  EXPECT_EQ(Names(*entries), "kept.txt ");
  for (const auto& name : stale) EXPECT_TRUE(tree.Exists("e/" + name)) << name;
  // A whole-directory listing removes them too.
  entries = host.ListDirectory(tree.Path("c/DIR"));
  ASSERT_TRUE(entries);
  EXPECT_FALSE(tree.Exists("c/DIR/" + locked));
}

// A search's or the tree's file that a killed run left is known by the
// record beside it: it goes at the next listing only while it is still the
// very file recorded; a record without a file's mark takes nothing along.
TEST_F(TemporariesTest, AKilledRunsClaimedFilesGoOnlyWhereTheyAreTheFilesItMade) {
  const std::string gone = std::to_string(GonePid());
  auto markOf = [&](const std::string& path) {
    const int fd = open(tree.Path(path).c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << path;
    std::optional<platform::FileMark> mark = platform::MarkOf(fd);
    close(fd);
    EXPECT_TRUE(mark.has_value()) << path;
    return mark ? platform::MarkText(*mark) : std::string();
  };
  tree.File("c/T@L@1", "the killed run's listing");
  tree.File("c/.tolv-temp-" + gone + "-aaaaaa", "T@L@1\n" + markOf("c/T@L@1") + "\n");
  // The user's own file under the name of one the killed run had removed
  // (a record of another file's mark), and one the run claimed but had not
  // made yet.
  tree.File("c/T@L@2", "the user's own");
  tree.File("c/other", "x");
  tree.File("c/.tolv-temp-" + gone + "-bbbbbb", "T@L@2\n" + markOf("c/other") + "\n");
  tree.File("c/dirtree.tmp", "the user's own too");
  tree.File("c/.tolv-temp-" + gone + "-cccccc", "dirtree.tmp\n");
  HostDos host({Drive('C', tree.Path("c"))});
  auto entries = host.ListDirectory(tree.Path("c"));
  ASSERT_TRUE(entries);
  EXPECT_FALSE(tree.Exists("c/T@L@1"));
  EXPECT_EQ(tree.Read("c/T@L@2"), "the user's own");
  EXPECT_EQ(tree.Read("c/dirtree.tmp"), "the user's own too");
  for (const char* record : {"aaaaaa", "bbbbbb", "cccccc"})
    EXPECT_FALSE(tree.Exists("c/.tolv-temp-" + gone + "-" + record)) << record;
}

// A temporary caught between being named and being renamed into place is
// removed by the handler of a signal that ends the program; one renamed
// into place is left where it is.
TEST_F(TemporariesTest, ASignalThatEndsTheProgramRemovesTheTemporariesItNamed) {
  tree.Dir("c");
  const int dir = open(tree.Path("c").c_str(), O_PATH | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  std::string pending, placed;
  const int a = platform::CreateNamedTemporary(dir, platform::TempKind::Copy, pending);
  const int b = platform::CreateNamedTemporary(dir, platform::TempKind::Write, placed);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_EQ(renameat(dir, placed.c_str(), dir, "C.l@g"), 0);
  platform::RemoveNamedAtEnd();
  EXPECT_FALSE(tree.Exists("c/" + pending));
  EXPECT_TRUE(tree.Exists("c/C.l@g"));
  close(a);
  close(b);
  close(dir);
}

// The process's open files are named through its own /proc entry: a child
// made by fork names its own files, not its parent's of the same number.
TEST_F(TemporariesTest, AChildMadeByForkNamesItsOwnOpenFiles) {
  if (platform::OwnDescriptorDir() < 0) GTEST_SKIP() << "no /proc here";
  const fs::path mine = tree.File("c/child.txt", "child");
  pid_t child = fork();
  if (child == 0) {
    const int fd = open(mine.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    const ssize_t n =
        readlinkat(platform::OwnDescriptorDir(), platform::NameOfDescriptor(fd).text, buffer, sizeof buffer);
    _exit(n > 0 && std::string(buffer, static_cast<std::size_t>(n)) == mine.string() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child read its parent's entry";
}

// A small disk that fills up: a copy onto it fails with 61, keeps the old
// target, leaves no temporary; an append that does not fit takes itself
// back, so the log stays byte for byte as it was.
TEST_F(TemporariesTest, AFullDiskLeavesOldFilesAndTheLogAsTheyWere) {
  TmpfsMount disk(tree.Path("f"), "3m");
  if (!disk.Mounted()) GTEST_SKIP() << "a full disk needs root (a tmpfs mount)";
  tree.File("c/big.bin", std::string(5 << 20, 'x'));
  const std::string logText = " 15  63  116 \r\nold.bin            3 01-01-99 12:00a -- kept\r\n";
  tree.File("f/F.l@g", logText);
  tree.File("f/old.bin", "old");
  HostDos host({Drive('C', tree.Path("c")), Drive('F', tree.Path("f"))});
  const auto before = SnapshotTree(tree.Path("f"));
  for (const char* target : {"F:\\OLD.BIN", "F:\\NEW.BIN"}) {
    auto out = host.CopyFile("C:\\BIG.BIN", target, 4096);
    EXPECT_EQ(out.code, DosError::DiskFull) << target;
    EXPECT_EQ(out.stage, 2) << target;
    EXPECT_TRUE(SnapshotTree(tree.Path("f")) == before) << target;
  }
  // Fill what is left, then append a line that cannot fit.
  {
    std::ofstream filler(tree.Path("f/filler"), std::ios::binary);
    const std::string block(64 << 10, 'z');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  auto log = HostFile::OpenAppend(tree.Path("f/F.l@g"), host.Places());
  ASSERT_TRUE(log);
  auto written = log->Write(std::string(64 << 10, 'l') + "\r\n");
  EXPECT_FALSE(written);
  EXPECT_EQ(written.code(), DosError::DiskFull);
  log->Close();
  EXPECT_EQ(tree.Read("f/F.l@g"), logText);
}

}  // namespace
}  // namespace tolv::test
