// Directory enumeration, file facts and the copy, through the services.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>

#include "fs/dos_services.h"
#include "support/dos_fixture.h"

namespace tolv::test {
namespace {

namespace fs = std::filesystem;

// Runs the DOS services on a host whose drives stand on directories of a temporary tree: C is
// writable, D is write-protected, and E names a directory that is not there, so it answers as not
// ready. The tests make files through the tree, then ask for them by DOS names and read the
// failure code straight after the call it belongs to. The array reads take the specification in
// element 0 and fill the elements after it.
class EnumerationTest : public DosTest {
 protected:
  // The services are built on the host, so host has to stay declared before dos: members are
  // initialised in the order of their declaration.
  EnumerationTest()
      : host({Drive('C', tree.Dir("c")), Drive('D', tree.Dir("d"), true), Drive('E', tree.Path("no-disk"))}),
        dos(host) {
    host.StartInWorkingDirectory();
  }
  // Fills the result elements with '#', so that a character the service left alone can be told
  // from a blank it wrote. The width is part of the test, since the services refuse elements that
  // are too short.
  std::vector<std::string> Elements(const std::string& spec, std::size_t count, std::size_t width) {
    std::vector<std::string> v(count + 1, std::string(width, '#'));
    v[0] = spec;
    return v;
  }
  platform::HostDos host;
  DosServices dos;
};

TEST_F(EnumerationTest, CountDirs) {
  EXPECT_EQ(dos.CountDirs("C:\\*.*"), 0);
  EXPECT_EQ(dos.DosErrorCode(), DosError::None);
  tree.Dir("c/DOS");
  tree.Dir("c/EMPTY");
  tree.Dir("c/.config");
  tree.File("c/FILE.TXT");
  // An empty directory counts 0 without an error. A missing path or a drive that is not ready
  // gives 0 as well, so the failure code has to tell them apart.
  EXPECT_EQ(dos.CountDirs("C:\\EMPTY\\*.*"), 0);
  EXPECT_EQ(dos.DosErrorCode(), DosError::None);
  EXPECT_EQ(dos.CountDirs("C:\\*.*"), 3);  // the hidden one counts: its DOS name is CONFIG~1
  // Without a wildcard the specification names the directory itself, so the answer is 1 and not
  // the number of directories inside it.
  EXPECT_EQ(dos.CountDirs("C:\\DOS"), 1);
  EXPECT_EQ(dos.CountDirs("C:\\NOPE\\*.*"), 0);
  EXPECT_EQ(dos.DosErrorCode(), DosError::PathNotFound);
  EXPECT_EQ(dos.CountDirs("E:\\*.*"), 0);
  EXPECT_EQ(dos.DosErrorCode(), DosError::DriveNotReady);
}

TEST_F(EnumerationTest, ReadDirNames) {
  tree.Dir("c/DOS");
  tree.Dir("c/Program Files");
  tree.File("c/FILE.TXT");
  auto v = Elements("C:\\*.*", 2, 14);
  dos.ReadDirNames(v);
  EXPECT_EQ(dos.DosErrorCode(), DosError::None);
  // A set, because the host lists the two directories in an order of its own. A name is padded to
  // 12 positions, which leaves the last two '#' of the 14 in place.
  std::set<std::string> names{v[1], v[2]};
  EXPECT_EQ(names, (std::set<std::string>{"DOS         ##", "PROGRA~1    ##"}));

  auto one = Elements("C:\\*.*", 1, 12);  // the end of the array ends the writing
  dos.ReadDirNames(one);
  EXPECT_EQ(dos.DosErrorCode(), DosError::None);
  EXPECT_NE(one[1], std::string(12, '#'));

  // One position less than the 12 a name takes: the read is refused and nothing is written, not
  // even a cut name.
  auto shortOnes = Elements("C:\\*.*", 2, 11);
  dos.ReadDirNames(shortOnes);
  EXPECT_EQ(dos.DosErrorCode(), DosError::BufferTooShort);
  EXPECT_EQ(shortOnes[1], std::string(11, '#'));

  // Reading where nothing matches is an error, although counting the same kind of empty directory
  // is not.
  auto none = Elements("C:\\DOS\\*.*", 2, 12);
  dos.ReadDirNames(none);
  EXPECT_EQ(dos.DosErrorCode(), DosError::FileNotFound);
}

TEST_F(EnumerationTest, CountFilesAndReadFileEntries) {
  tree.File("c/NOTES");
  SetMtime(tree.Path("c/NOTES"), Utc(2000, 1, 1));
  tree.File("c/sub/README.TXT", std::string(1234, 'r'));
  SetMtime(tree.Path("c/sub/README.TXT"), Utc(1996, 3, 15, 14, 5));
  tree.Dir("c/DIR");
  EXPECT_EQ(dos.CountFiles("C:\\*.*"), 1);
  // README.TXT lies in the subdirectory, so a count that went down into directories would give 1
  // here.
  EXPECT_EQ(dos.CountFiles("C:\\*.TXT"), 0);
  EXPECT_EQ(dos.DosErrorCode(), DosError::None);

  // A file line takes 37 positions, so three '#' of the 40 remain. Width 37 below just fits and 36
  // is refused.
  auto v = Elements("C:\\*.*", 1, 40);
  dos.ReadFileEntries(v);
  EXPECT_EQ(dos.DosErrorCode(), DosError::None);
  EXPECT_EQ(v[1], "NOTES               0 01-01-00 12:00a###");
  auto r = Elements("C:\\SUB\\*.*", 1, 37);
  dos.ReadFileEntries(r);
  EXPECT_EQ(r[1], "README.TXT       1234 03-15-96 02:05p");

  auto shortOnes = Elements("C:\\*.*", 1, 36);
  dos.ReadFileEntries(shortOnes);
  EXPECT_EQ(dos.DosErrorCode(), DosError::BufferTooShort);
  EXPECT_EQ(shortOnes[1], std::string(36, '#'));

  auto none = Elements("C:\\DIR\\*.*", 1, 37);
  dos.ReadFileEntries(none);
  EXPECT_EQ(dos.DosErrorCode(), DosError::FileNotFound);
  EXPECT_EQ(none[1], std::string(37, '#'));
}

// A read right after the count of the same specification gives what was
// counted, even when the directory changed in between (the count and the
// entries must agree); any other service, or another specification, in
// between makes the read look again.
TEST_F(EnumerationTest, ReadAfterCountTakesTheCountedEntries) {
  tree.File("c/A.TXT");
  tree.Dir("c/SUB1");
  struct Case {
    const char* what;
    bool dirs;
    const char* countSpec;
    bool otherServiceBetween;
    std::size_t wantRead;  // entries the read writes
  } cases[] = {
      {"files, straight after", false, "C:\\*.*", false, 1},
      {"files, another service between", false, "C:\\*.*", true, 2},
      {"files, another specification", false, "C:\\*.TXT", false, 2},
      {"directories, straight after", true, "C:\\*.*", false, 1},
      {"directories, another service between", true, "C:\\*.*", true, 2},
  };
  for (const Case& c : cases) {
    // Takes away what the pass before added, so that each count starts from one file and one
    // directory. On the first pass there is nothing to remove, which fs::remove accepts.
    fs::remove(tree.Path("c/B.TXT"));
    fs::remove(tree.Path("c/SUB2"));
    ASSERT_EQ(c.dirs ? dos.CountDirs(c.countSpec) : dos.CountFiles(c.countSpec), 1) << c.what;
    tree.File("c/B.TXT");
    tree.Dir("c/SUB2");
    if (c.otherServiceBetween) dos.CurrentDir("C");
    // Room for two entries, so a result of 1 comes from the remembered count and not from the end
    // of the array.
    auto v = Elements("C:\\*.*", 2, 40);
    if (c.dirs) {
      dos.ReadDirNames(v);
    } else {
      dos.ReadFileEntries(v);
    }
    EXPECT_EQ(dos.DosErrorCode(), DosError::None) << c.what;
    const auto written = static_cast<std::size_t>(std::count_if(
        v.begin() + 1, v.end(), [](const std::string& e) { return e != std::string(40, '#'); }));
    EXPECT_EQ(written, c.wantRead) << c.what;
  }
}

TEST_F(EnumerationTest, FileExistsAndFileSize) {
  tree.File("c/EMPTY.TXT");
  tree.File("c/FIVE.TXT", "12345");
  {
    // The file is stretched without writing data, to a size of 5 GiB that does not fit in 32 bits.
    int fd = open(tree.Path("c/huge.img").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 5LL << 30), 0);
    close(fd);
  }
  tree.Dir("c/ADIR");
  struct Case {
    const char* name;
    bool exists;
    std::int64_t size;
    // A missing file is an ordinary answer for FileExists, code 0, but error 53 for FileSize. A
    // bad path or drive gives both the same code.
    int existsCode, sizeCode;
  } cases[] = {
      {"EMPTY.TXT", true, 0, 0, 0},        {"five.txt", true, 5, 0, 0},
      {"HUGE.IMG", true, 5LL << 30, 0, 0}, {"*.TXT", true, 0, 0, 0},
      {"MISSING.TXT", false, -1, 0, 53},   {"ADIR", false, -1, 0, 53},
      {"\\NO\\X.TXT", false, -1, 76, 76},  {"E:X", false, -1, 71, 71},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dos.FileExists(c.name), c.exists) << c.name;
    EXPECT_EQ(ErrorNumber(dos.DosErrorCode()), c.existsCode) << c.name;
    std::int64_t size = dos.FileSize(c.name);
    EXPECT_EQ(ErrorNumber(dos.DosErrorCode()), c.sizeCode) << c.name;
    // The pattern matches files of 0 and 5 bytes, and which one is measured depends on the host's
    // order, so the size is left unchecked.
    if (std::string_view(c.name) != "*.TXT") {
      EXPECT_EQ(size, c.size) << c.name;
    }
  }
}

TEST_F(EnumerationTest, CopyFileStagesAndCodes) {
  tree.File("c/SRC.TXT", "source data");
  SetMtime(tree.Path("c/SRC.TXT"), Utc(1991, 5, 6, 7, 8));
  tree.File("c/LOCKED.TXT", "locked");
  MakeReadOnly(tree.Path("c/LOCKED.TXT"));
  tree.File("c/OLD.TXT", "old");
  std::string buffer(4096, ' ');
  // The two sides of the limit: 64 characters are refused with code 83, 65 are enough.
  std::string small(64, ' ');
  std::string enough(65, ' ');
  const std::string longName = "C:\\" + std::string(58, 'X') + ".TXT";  // 65 characters
  struct Case {
    const char* what;
    std::string from, to;
    std::string* buf;
    // The stage tells where the copy stood when it ended: 0 before the source was looked at, 1 at
    // the source, 2 at the target. A copy that succeeds also ends at 2. With a missing source and
    // a long target the answer is 53 at stage 1, so the source is judged first.
    int code, stage;
  } cases[] = {
      {"short buffer", "SRC.TXT", "NEW.TXT", &small, 83, 0},
      {"copy", "SRC.TXT", "NEW.TXT", &enough, 0, 2},
      {"read-only target", "SRC.TXT", "LOCKED.TXT", &buffer, 87, 2},
      {"missing source", "NONE.TXT", "X.TXT", &buffer, 53, 1},
      {"source name too long", longName, "X.TXT", &buffer, 64, 1},
      {"target name too long", "SRC.TXT", longName, &buffer, 64, 2},
      {"missing source, long target", "NONE.TXT", longName, &buffer, 53, 1},
      {"write-protected target", "SRC.TXT", "D:\\X.TXT", &buffer, 70, 2},
      {"not-ready target", "SRC.TXT", "E:\\X.TXT", &buffer, 71, 2},
      {"onto itself", "SRC.TXT", "c:\\src.txt", &buffer, 75, 2},
  };
  for (const auto& c : cases) {
    // Starts at a value that is no stage, so a call that returned without setting it would show.
    int stage = -1;
    dos.CopyFile(c.from, c.to, *c.buf, stage);
    EXPECT_EQ(ErrorNumber(dos.DosErrorCode()), c.code) << c.what;
    EXPECT_EQ(stage, c.stage) << c.what;
  }
  EXPECT_EQ(tree.Read("c/NEW.TXT"), "source data");
  EXPECT_EQ(fs::last_write_time(tree.Path("c/NEW.TXT")), fs::last_write_time(tree.Path("c/SRC.TXT")));
  EXPECT_EQ(tree.Read("c/LOCKED.TXT"), "locked");
  EXPECT_EQ(tree.Read("c/SRC.TXT"), "source data");
  EXPECT_EQ(buffer, std::string(4096, ' '));

  // A full disk: the old target stays, no temporary is left.
  host.SimulateDiskFullAfter(4);
  int stage = -1;
  dos.CopyFile("SRC.TXT", "OLD.TXT", buffer, stage);
  EXPECT_EQ(dos.DosErrorCode(), DosError::DiskFull);
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(tree.Read("c/OLD.TXT"), "old");
  // Lists the whole directory, so a leftover would show under whatever name it had.
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(tree.Path("c"))) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"LOCKED.TXT", "NEW.TXT", "OLD.TXT", "SRC.TXT"}));
}

}  // namespace
}  // namespace tolv::test
