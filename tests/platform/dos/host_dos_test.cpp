// Drives, current directories, name resolution, search and the changes of
// the host layer, on temporary trees mapped as drives.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "platform/dos/dos_names.h"
#include "platform/dos/host_entries.h"
#include "support/dos_fixture.h"

namespace tolv::test {
namespace {

namespace fs = std::filesystem;
using platform::HostDos;
namespace attr = platform::attr;

// Drives the host layer through its calls on temporary trees and checks the codes, the aliases and
// what is left on the disk. The fixture fills one tree, and Host() maps C: to it, D: to a path
// that does not exist and E: to a write-protected directory, so one object offers a ready, an
// unready and a protected drive. Tests add their own files to the tree, some of them after Host(),
// to see whether answers follow the disk. Those on thousands of entries compare two ways to the
// same listing through the text Facts() makes.
class HostDosTest : public DosTest {
 protected:
  HostDosTest() {
    tree.File("c/DOS/README.TXT", "hello");
    tree.File("c/DOS/UTIL/TOOL.COM", "x");
    tree.File("c/Documents/report.txt", "r");
    tree.File("c/autoexec.bat", "echo");
    tree.Dir("e");
  }
  HostDos Host() {
    return HostDos(
        {Drive('C', tree.Path("c")), Drive('D', tree.Path("missing")), Drive('E', tree.Path("e"), true)});
  }
  // Everything a listing shows of an entry, and its host name.
  static std::string Facts(const platform::DosEntry& e) {
    // A date with a four-digit year takes 19 characters and the end mark, and snprintf cuts a
    // longer one short instead of overrunning the buffer.
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", e.year, e.month, e.day, e.hour,
                  e.minute, e.second);
    return e.name + "|" + e.hostName + "|" + std::to_string(e.size) + "|" + std::to_string(e.attributes) +
           "|" + when + (e.symlink ? "|link" : "");
  }
  // The set sorts the names, so a case can give them as one string whatever order the entries come
  // in. It also merges repeats, so it cannot show that two entries share a name.
  static std::string Names(const std::vector<platform::DosEntry>& entries) {
    std::set<std::string> names;
    for (const auto& e : entries) names.insert(e.name);
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
  }
};

TEST_F(HostDosTest, DriveStates) {
  HostDos host = Host();
  struct Case {
    char letter;
    bool mapped, ready, writeProtected;
    int currentDirCode;
  } cases[] = {{'C', true, true, false, 0},
               {'D', true, false, false, 71},
               {'E', true, true, true, 0},
               {'F', false, false, false, 77},
               {'A', false, false, false, 77}};
  for (const auto& c : cases) {
    EXPECT_EQ(host.IsMapped(c.letter), c.mapped) << c.letter;
    EXPECT_EQ(host.IsReady(c.letter), c.ready) << c.letter;
    EXPECT_EQ(host.IsWriteProtected(c.letter), c.writeProtected) << c.letter;
    auto dir = host.CurrentDir(c.letter);
    EXPECT_EQ(ErrorNumber(dir.code()), c.currentDirCode) << c.letter;
    // A failed result holds no directory to read, so the value is looked at only after success.
    if (dir) {
      EXPECT_EQ(*dir, "\\");
    }
  }
  EXPECT_EQ(host.MappedDrives(), (std::vector<char>{'C', 'D', 'E'}));
  // A refused selection must leave the current drive as it was.
  EXPECT_EQ(host.SelectDrive('F').code(), DosError::InvalidDrive);
  EXPECT_EQ(host.CurrentDrive(), 'C');
  // A drive without a disk can be selected; reading it fails.
  ASSERT_TRUE(host.SelectDrive('d'));
  EXPECT_EQ(host.CurrentDrive(), 'D');
  // The pattern names no drive, so it goes to D:, the one just selected.
  EXPECT_EQ(host.Find("*.*", 0x27).code(), DosError::DriveNotReady);
}

TEST_F(HostDosTest, ResolveNames) {
  HostDos host = Host();
  // Names in the table without a leading slash start here: util\tool.com becomes
  // C:\DOS\UTIL\TOOL.COM, and C: alone means this directory.
  ASSERT_TRUE(host.ChangeDir("C:\\DOS"));
  const fs::path c = tree.Path("c");
  // Code 0 with exists false is a valid name for something not there yet. Such a name is cut to
  // eight and three letters, verylongname.text to verylong.tex, and keeps its case on the host
  // while the DOS path is in capitals.
  struct Case {
    const char* dos;
    int code;
    fs::path host;
    bool exists;
    const char* dosPath;
  } cases[] = {
      {"C:\\DOS\\README.TXT", 0, c / "DOS/README.TXT", true, "C:\\DOS\\README.TXT"},
      {"readme.txt", 0, c / "DOS/README.TXT", true, "C:\\DOS\\README.TXT"},
      {"util\\tool.com", 0, c / "DOS/UTIL/TOOL.COM", true, "C:\\DOS\\UTIL\\TOOL.COM"},
      {"/dos/util/../readme.txt", 0, c / "DOS/README.TXT", true, "C:\\DOS\\README.TXT"},
      {"C:..\\AUTOEXEC.BAT", 0, c / "autoexec.bat", true, "C:\\AUTOEXEC.BAT"},
      {"..\\..\\..\\..", 0, c, true, "C:\\"},  // never above the root
      {"C:\\", 0, c, true, "C:\\"},
      {"C:", 0, c / "DOS", true, "C:\\DOS"},
      {"\\DOCUME~1\\REPORT.TXT", 0, c / "Documents/report.txt", true, "C:\\DOCUME~1\\REPORT.TXT"},
      {"\\Documents", 0, c / "Documents", true, "C:\\DOCUME~1"},  // the exact host name
      {"CHESS.l@g", 0, c / "DOS/CHESS.l@g", false, "C:\\DOS\\CHESS.L@G"},
      {"\\verylongname.text", 0, c / "verylong.tex", false, "C:\\VERYLONG.TEX"},
      {"\\MISSING\\X", 76, {}, false, ""},
      {"\\AUTOEXEC.BAT\\X", 76, {}, false, ""},
      {"A B", 64, {}, false, ""},
      {"*.TXT", 64, {}, false, ""},
      {"", 64, {}, false, ""},
      {"Q:\\X", 77, {}, false, ""},
      {"D:\\X", 71, {}, false, ""},
  };
  for (const auto& k : cases) {
    auto r = host.Resolve(k.dos);
    EXPECT_EQ(ErrorNumber(r.code()), k.code) << k.dos;
    // Rows that expect a failure have no path to compare, and a row that fails unexpectedly must
    // not be dereferenced.
    if (!r || k.code) continue;
    // Normalising works on the text alone, so only the spelling of a path is evened out and no
    // link is followed.
    EXPECT_EQ(r->host.lexically_normal(), k.host.lexically_normal()) << k.dos;
    EXPECT_EQ(r->exists, k.exists) << k.dos;
    EXPECT_EQ(r->dosPath, k.dosPath) << k.dos;
  }
  EXPECT_TRUE(host.Resolve("\\DOS")->IsDirectory());
  EXPECT_FALSE(host.Resolve("README.TXT")->IsDirectory());
}

TEST_F(HostDosTest, CurrentDirectoryAndWorkingDirectory) {
  HostDos host = Host();
  host.StartInWorkingDirectory();  // the test runs outside every drive: root of C:
  EXPECT_EQ(host.CurrentDrive(), 'C');
  // The system reports the working directory with links resolved, so the expected path has to be
  // made canonical in case the temporary directory lies behind a link.
  EXPECT_EQ(fs::current_path(), fs::canonical(tree.Path("c")));

  EXPECT_EQ(host.ChangeDir("\\NOWHERE").code(), DosError::PathNotFound);
  // A file in the place of a directory gets the same code as a missing name, and neither attempt
  // moves the current directory.
  EXPECT_EQ(host.ChangeDir("AUTOEXEC.BAT").code(), DosError::PathNotFound);
  EXPECT_EQ(*host.CurrentDir('C'), "\\");
  ASSERT_TRUE(host.ChangeDir("docume~1"));
  EXPECT_EQ(*host.CurrentDir('C'), "\\DOCUME~1");
  EXPECT_EQ(fs::current_path(), fs::canonical(tree.Path("c/Documents")));
  EXPECT_EQ(host.CurrentHostDir(), tree.Path("c/Documents"));

  // Another drive's directory changes without moving the working directory.
  tree.Dir("e/SUB");
  ASSERT_TRUE(host.ChangeDir("E:\\SUB"));
  EXPECT_EQ(*host.CurrentDir('E'), "\\SUB");
  EXPECT_EQ(fs::current_path(), fs::canonical(tree.Path("c/Documents")));
  // Selecting the drive is what moves the process, to the directory remembered for E:, while C:
  // keeps its own for later.
  ASSERT_TRUE(host.SelectDrive('E'));
  EXPECT_EQ(fs::current_path(), fs::canonical(tree.Path("e/SUB")));
  EXPECT_EQ(*host.CurrentDir('C'), "\\DOCUME~1");

  // An alias that shifts when a name sharing its stem appears.
  tree.Dir("c/Documentary");
  // Documents was DOCUME~1 a moment ago and no ChangeDir came between, so the DOS path is worked
  // out from the names now on the disk and not kept as text.
  EXPECT_EQ(*host.CurrentDir('C'), "\\DOCUME~2");

  // A current directory removed behind the program's back: its nearest parent.
  fs::remove_all(tree.Path("e/SUB"));
  EXPECT_EQ(*host.CurrentDir('E'), "\\");
}

TEST_F(HostDosTest, StartsOnTheDriveWithTheLongestRoot) {
  tree.Dir("c/DOS/UTIL/deep");
  // The working directory set below lies under both roots. F: has the longer one and wins, showing
  // \UTIL\DEEP, and C: stays at its root instead of taking \DOS\UTIL\DEEP.
  HostDos host({Drive('C', tree.Path("c")), Drive('F', tree.Path("c/DOS"))});
  fs::current_path(tree.Path("c/DOS/UTIL/deep"));
  host.StartInWorkingDirectory();
  EXPECT_EQ(host.CurrentDrive(), 'F');
  EXPECT_EQ(*host.CurrentDir('F'), "\\UTIL\\DEEP");
  EXPECT_EQ(*host.CurrentDir('C'), "\\");
}

TEST_F(HostDosTest, FindPatternsAndAttributes) {
  tree.File("c/.profile", "p");
  tree.Dir("c/.git");
  ASSERT_EQ(mkfifo(tree.Path("c/pipe").c_str(), 0600), 0);
  fs::create_directory_symlink(tree.Path("c/DOS"), tree.Path("c/dlink"));
  HostDos host = Host();
  // The mask lets in more than plain files: AUTOEXEC.BAT appears even with 0x00, directories need
  // 0x10, and PIPE shows with 0x27 but not with 0x13. A lone * matches names without an extension,
  // so AUTOEXEC.BAT is missing from that row. Finding nothing is an error, 53, and not an empty
  // list.
  struct Case {
    const char* spec;
    std::uint8_t mask;
    int code;
    const char* names;
  } cases[] = {
      {"C:\\*.*", 0x27, 0, "AUTOEXEC.BAT PIPE PROFIL~1"},
      {"C:\\*.*", 0x13, 0, "AUTOEXEC.BAT DLINK DOCUME~1 DOS GIT~1 PROFIL~1"},
      {"C:\\*.*", 0x00, 0, "AUTOEXEC.BAT"},
      {"C:\\*", 0x10, 0, "DLINK DOCUME~1 DOS"},
      {"C:\\*.BAT", 0x27, 0, "AUTOEXEC.BAT"},
      {"C:\\DOS", 0x13, 0, "DOS"},             // a directory named without a pattern finds itself
      {"C:\\Documents", 0x13, 0, "DOCUME~1"},  // by its exact host name
      {"C:\\DOS", 0x27, 53, ""},
      {"C:\\DOS\\.", 0x13, 0, "."},
      {"C:\\*.XYZ", 0x27, 53, ""},
      {"C:\\NOWHERE\\*.*", 0x27, 76, ""},
      {"C:\\", 0x27, 53, ""},
      {"C:\\DOS\\UTIL\\*.*", 0x27, 0, "TOOL.COM"},
      {"D:\\*.*", 0x27, 71, ""},
      {"Z:*.*", 0x27, 77, ""},
  };
  for (const auto& c : cases) {
    auto found = host.Find(c.spec, c.mask);
    EXPECT_EQ(ErrorNumber(found.code()), c.code) << c.spec;
    if (found) {
      EXPECT_EQ(Names(*found), c.names) << c.spec << " mask " << int(c.mask);
    }
  }
  // This listing takes no mask, so hidden entries and the pipe are in it as well.
  auto all = host.ListDirectory(tree.Path("c"));
  ASSERT_TRUE(all);
  for (const auto& e : *all) {
    if (e.hostName == ".profile") {
      EXPECT_EQ(e.attributes, attr::Hidden | attr::Archive);
    }
    if (e.hostName == ".git") {
      EXPECT_EQ(e.attributes, attr::Hidden | attr::Directory);
    }
    if (e.hostName == "pipe") {
      EXPECT_EQ(e.attributes, attr::System);
    }
    if (e.hostName == "dlink") {
      // A link that leads to a directory counts as one, but stays marked as a link.
      EXPECT_TRUE(e.IsDirectory());
      EXPECT_TRUE(e.symlink);
    }
  }
  // The directories among them, link included, in the same order and with
  // the same facts; files and the pipe are left out.
  auto dirs = host.ListSubdirectories(tree.Path("c"));
  ASSERT_TRUE(dirs);
  // Vectors are compared in order, so this checks the sequence of the directories as well as their
  // facts.
  std::vector<std::string> want, got;
  for (const auto& e : *all)
    if (e.IsDirectory())
      want.push_back(e.name + (e.symlink ? " link" : "") + " " + std::to_string(e.attributes));
  for (const auto& e : *dirs)
    got.push_back(e.name + (e.symlink ? " link" : "") + " " + std::to_string(e.attributes));
  EXPECT_EQ(got, want);
  EXPECT_EQ(want.size(), 4u);  // DOS, Documents, .git, dlink
}

TEST_F(HostDosTest, AwkwardHostEntries) {
  const std::string dir = "c/odd/";
  // Here are names with shell characters, a line break, bytes that are not UTF-8, 255 letters, and
  // a pair that differs only in case. That pair needs a host file system that tells case apart.
  const std::vector<std::string> names = {
      "with blank.txt",      "quote\"s'.txt", "semi;colon", "$(touch pwned)", "new\nline", "bad\xff\xfe utf8",
      std::string(255, 'x'), "Same.TXT",      "same.txt",   ".hidden",        "plain.txt"};
  for (const auto& n : names) tree.File(dir + n, n);
  fs::create_symlink("nowhere", tree.Path(dir + "dangling"));
  // The two links point at each other, so following either never reaches a file. They must still
  // be listed, as the dangling one is.
  fs::create_symlink("loop2", tree.Path(dir + "loop1"));
  fs::create_symlink("loop1", tree.Path(dir + "loop2"));
  fs::path sparse = tree.Path(dir + "sparse.img");
  {
    int fd = open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // This sets a size of 5368709127 bytes without writing any data. The size does not fit in 32
    // bits, where it would shrink to 1073741831.
    ASSERT_EQ(ftruncate(fd, (5LL << 30) + 7), 0);
    close(fd);
  }
  // Two of these dates lie outside the years 1980 to 2107 and come back as the nearest end: 1975
  // as the first minute of 1980, 2200 as the last minute of 2107. The 2023 date must come back
  // unchanged, its odd second included.
  SetMtime(tree.Path(dir + "plain.txt"), Utc(1975, 6, 1));
  SetMtime(tree.Path(dir + "with blank.txt"), Utc(2200, 1, 1));
  SetMtime(tree.Path(dir + "semi;colon"), Utc(2023, 7, 4, 13, 5, 9));

  HostDos host = Host();
  auto entries = host.ListDirectory(tree.Path(dir));
  ASSERT_TRUE(entries);
  // The four beyond the names are the three links and the sparse file.
  ASSERT_EQ(entries->size(), names.size() + 4);
  std::set<std::string> aliases;
  for (const auto& e : *entries) {
    EXPECT_TRUE(platform::IsValid83(e.name)) << e.name;
    aliases.insert(e.name);
    // Every alias leads back to its own entry.
    auto r = host.Resolve("C:\\ODD\\" + e.name);
    ASSERT_TRUE(r) << e.name;
    EXPECT_TRUE(r->exists);
    EXPECT_EQ(r->host.filename().string(), e.hostName);
    if (e.hostName == "dangling" || e.hostName == "loop1") {
      EXPECT_EQ(e.attributes, attr::System) << e.hostName;
      EXPECT_TRUE(e.symlink);
    }
    if (e.hostName == "sparse.img") {
      EXPECT_EQ(e.size, (5ULL << 30) + 7);
    }
    if (e.hostName == "plain.txt") {
      EXPECT_EQ(e.name, "PLAIN.TXT");
      EXPECT_EQ(std::tie(e.year, e.month, e.day, e.hour, e.minute), std::make_tuple(1980, 1, 1, 0, 0));
    }
    if (e.hostName == "with blank.txt") {
      EXPECT_EQ(std::tie(e.year, e.month, e.day, e.hour, e.minute), std::make_tuple(2107, 12, 31, 23, 59));
    }
    if (e.hostName == "semi;colon") {
      EXPECT_EQ(std::tie(e.year, e.month, e.day, e.hour, e.minute, e.second),
                std::make_tuple(2023, 7, 4, 13, 5, 9));
    }
    if (e.hostName == ".hidden") {
      EXPECT_TRUE(e.attributes & attr::Hidden);
    }
  }
  // A set drops repeats, so equal sizes mean that no two entries share an alias.
  EXPECT_EQ(aliases.size(), entries->size());
  // An exact host name is accepted though its blank makes it no valid DOS name, and the entry
  // still comes back under its alias.
  auto byHostName = host.Find("C:\\ODD\\with blank.txt", 0x27);
  ASSERT_TRUE(byHostName);
  ASSERT_EQ(byHostName->size(), 1u);
  EXPECT_EQ(byHostName->front().name, "WITHBL~1.TXT");
  // Of two names that differ only in case, neither keeps the plain SAME.TXT: both are numbered.
  EXPECT_TRUE(aliases.count("SAME~1.TXT") && aliases.count("SAME~2.TXT"));
  // Such a file would appear only if a name had been run as a shell command, so both the listed
  // directory and the working directory are checked.
  EXPECT_FALSE(fs::exists(tree.Path("c/odd/pwned")));
  EXPECT_FALSE(fs::exists("pwned"));
}

// The quick answers for single names agree with the aliases of the whole
// directory.
TEST_F(HostDosTest, SingleNameAnswersAgreeWithTheWholeDirectory) {
  // Several names compete for one alias: ALPHA.TXT and alpha.txt differ only in case, and DELTA~1
  // already has the form that Delta two would be given.
  const std::vector<std::string> names = {"ALPHA.TXT", "alpha.txt", "Beta.c", "GAMMA", "gamma one",
                                          "DELTA~1",   "Delta two", "x.y",    "X.Y.Z", ".dot"};
  for (const auto& n : names) tree.File("c/mix/" + n);
  auto first = platform::HostListing::Open(tree.Path("c/mix"));
  ASSERT_TRUE(first);
  // Aliases are matched to entries by index, so the names must go in exactly the order of the
  // listing.
  std::vector<std::string> hostOrder;
  for (std::size_t i = 0; i < first->Size(); ++i) hostOrder.push_back(first->HostName(i));
  const std::vector<std::string> whole = platform::AssignAliases(hostOrder);
  for (std::size_t i = 0; i < hostOrder.size(); ++i) {
    // Each question gets a newly opened listing, so that no answer can lean on what an earlier one
    // worked out.
    auto alone = platform::HostListing::Open(tree.Path("c/mix"));
    EXPECT_EQ(alone->Alias(i), whole[i]) << hostOrder[i];
    auto lookup = platform::HostListing::Open(tree.Path("c/mix"));
    EXPECT_EQ(lookup->Lookup(whole[i]), std::optional<std::size_t>(i)) << whole[i];
    auto named = platform::HostListing::Open(tree.Path("c/mix"));
    EXPECT_EQ(named->AliasFor(hostOrder[i]), whole[i]) << hostOrder[i];
  }
}

TEST_F(HostDosTest, ChangesOnTheDisk) {
  tree.File("c/locked.txt", "keep");
  MakeReadOnly(tree.Path("c/locked.txt"));
  tree.File("e/file.txt", "e");
  tree.Dir("e/sub");
  tree.File("c/full/x", "x");
  HostDos host = Host();
  host.StartInWorkingDirectory();
  // The calls run while the table is being filled, from top to bottom, and the loop below only
  // compares the results. The order matters: AUTOEXEC.BAT must still be there when *.BAT is
  // refused, which shows that a pattern deletes nothing, and is deleted in the last row.
  struct Case {
    const char* what;
    Result<bool> result;
    int code;
  };
  // Write-protected drive: every change fails with 70, even for root.
  Case cases[] = {
      {"mkdir new", host.MakeDir("NEWDIR"), 0},
      {"mkdir existing", host.MakeDir("\\DOS"), 75},
      {"mkdir over read-only file", host.MakeDir("LOCKED.TXT"), 87},
      {"mkdir bad name", host.MakeDir("A*B"), 64},
      {"mkdir in missing", host.MakeDir("\\NO\\NEW"), 76},
      {"mkdir ro", host.MakeDir("E:\\NEW"), 70},
      {"rmdir ro", host.RemoveDir("E:\\SUB"), 70},
      {"delete ro", host.DeleteFile("E:\\FILE.TXT"), 70},
      {"delete read-only", host.DeleteFile("LOCKED.TXT"), 75},
      {"delete missing", host.DeleteFile("NOTHERE.TXT"), 53},
      {"delete pattern", host.DeleteFile("*.BAT"), 53},
      {"delete directory", host.DeleteFile("DOS"), 75},
      {"rmdir non-empty", host.RemoveDir("FULL"), 75},
      {"rmdir missing", host.RemoveDir("NOPE"), 76},
      {"rmdir root", host.RemoveDir("\\"), 75},
      {"rmdir not ready", host.RemoveDir("D:\\X"), 71},
      {"delete file", host.DeleteFile("AUTOEXEC.BAT"), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumber(c.result.code()), c.code) << c.what;
  EXPECT_TRUE(fs::is_directory(tree.Path("c/NEWDIR")));
  EXPECT_EQ(tree.Read("c/locked.txt"), "keep");
  EXPECT_EQ(tree.Read("e/file.txt"), "e");
  EXPECT_TRUE(fs::exists(tree.Path("e/sub")));
  EXPECT_FALSE(tree.Exists("c/autoexec.bat"));

  // Removing the current directory of any drive is refused.
  ASSERT_TRUE(host.ChangeDir("NEWDIR"));
  // The full path does not help: what counts is that NEWDIR is current, and the same call succeeds
  // once the root is.
  EXPECT_EQ(host.RemoveDir("\\NEWDIR").code(), DosError::AccessDenied);
  ASSERT_TRUE(host.ChangeDir("\\"));
  EXPECT_TRUE(host.RemoveDir("\\NEWDIR"));
  EXPECT_FALSE(tree.Exists("c/NEWDIR"));

  // A link to a directory goes like a directory, and only the link goes.
  tree.Dir("c/empty");
  fs::create_directory_symlink(tree.Path("c/empty"), tree.Path("c/tolink"));
  fs::create_directory_symlink(tree.Path("c/DOS"), tree.Path("c/fulllink"));
  // What the link leads to decides: DOS has entries, so this link is refused like a directory that
  // is not empty. The next one leads to an empty directory and may go.
  EXPECT_EQ(host.RemoveDir("FULLLINK").code(), DosError::AccessDenied);
  EXPECT_TRUE(host.RemoveDir("TOLINK"));
  EXPECT_FALSE(tree.Exists("c/tolink"));
  EXPECT_TRUE(fs::is_directory(tree.Path("c/empty")));
  EXPECT_TRUE(tree.Exists("c/DOS/README.TXT"));

  // Case as given.
  ASSERT_TRUE(host.MakeDir("MixCase"));
  EXPECT_TRUE(tree.Exists("c/MixCase"));
}

TEST_F(HostDosTest, WriteTestNeverTouchesAnExistingProbe) {
  HostDos host = Host();
  EXPECT_TRUE(host.WriteTest('C', "LIKE-WOW.TLV"));
  EXPECT_FALSE(tree.Exists("c/LIKE-WOW.TLV"));
  EXPECT_EQ(host.WriteTest('E', "LIKE-WOW.TLV").code(), DosError::WriteProtected);
  EXPECT_TRUE(fs::is_empty(tree.Path("e")));
  EXPECT_EQ(host.WriteTest('D', "LIKE-WOW.TLV").code(), DosError::DriveNotReady);
  EXPECT_EQ(host.WriteTest('Q', "LIKE-WOW.TLV").code(), DosError::InvalidDrive);

  // The second round makes the file read-only. The test must succeed there too, so it cannot
  // depend on opening this file for writing.
  for (bool readOnly : {false, true}) {
    tree.File("c/LIKE-WOW.TLV", "precious");
    SetMtime(tree.Path("c/LIKE-WOW.TLV"), Utc(1999, 1, 2));
    if (readOnly) MakeReadOnly(tree.Path("c/LIKE-WOW.TLV"));
    EXPECT_TRUE(host.WriteTest('C', "LIKE-WOW.TLV"));
    EXPECT_EQ(tree.Read("c/LIKE-WOW.TLV"), "precious");
    // The file clock may count from another epoch than the system clock, so the expected time is
    // converted before the two are compared.
    EXPECT_EQ(fs::last_write_time(tree.Path("c/LIKE-WOW.TLV")).time_since_epoch(),
              fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(Utc(1999, 1, 2)))
                  .time_since_epoch());
    // The count would show a probe left behind under some other name.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(tree.Path("c"))) ++count;
    EXPECT_EQ(count, 4u);  // DOS, Documents, autoexec.bat, the probe's namesake
    fs::permissions(tree.Path("c/LIKE-WOW.TLV"), fs::perms::owner_write, fs::perm_options::add);
    fs::remove(tree.Path("c/LIKE-WOW.TLV"));
  }
}

TEST_F(HostDosTest, DiskFreeOfDrives) {
  HostDos host = Host();
  auto free = host.DiskFree('C');
  ASSERT_TRUE(free);
  EXPECT_GT(*free, 0u);
  EXPECT_EQ(host.DiskFree('D').code(), DosError::DriveNotReady);
  EXPECT_EQ(host.DiskFree('Q').code(), DosError::InvalidDrive);
}

// A directory large enough to be looked at on several threads gives the
// entries one look at a time would give, in host order, without the ones
// that vanished after its names were read.
TEST_F(HostDosTest, LargeDirectoriesAreLookedAtInHostOrder) {
  const fs::path dir = tree.Dir("c/many");
  // The numbers vary name, extension and size: 7 gives file7.txt with 7 bytes, 15 gives "Long name
  // 15" without an extension and with 15 bytes.
  for (int i = 0; i < 5000; ++i) {
    const std::string name = (i % 3 ? "file" : "Long name ") + std::to_string(i) + (i % 5 ? ".txt" : "");
    tree.File("c/many/" + name, std::string(static_cast<std::size_t>(i % 17), 'x'));
  }
  fs::create_directory(dir / "subdir");
  auto listing = platform::HostListing::Open(dir);
  ASSERT_TRUE(listing);
  listing->OpenForEntries();
  // Every seventh entry goes after the names were read, so the listing still counts it and Size()
  // stays the same. Its index is asked for below all the same and must yield no entry.
  for (std::size_t i = 0; i < listing->Size(); i += 7) fs::remove(dir / listing->HostName(i));
  std::vector<std::size_t> all(listing->Size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  const std::vector<platform::DosEntry> looked = listing->Entries(all);
  // What a look of its own at the host says of each remaining entry.
  const std::vector<std::string> whole = [&] {
    // The vanished names take part here too. Without them the numbers of the remaining aliases
    // could shift and no longer match the listing's.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < listing->Size(); ++i) names.push_back(listing->HostName(i));
    return platform::AssignAliases(names);
  }();
  std::vector<std::string> want, got;
  for (std::size_t i = 0; i < listing->Size(); ++i) {
    struct stat st {};
    // lstat looks at the entry itself and does not follow links; a failure marks one of the
    // removed entries.
    if (lstat((dir / listing->HostName(i)).c_str(), &st) != 0) continue;
    platform::DosEntry e;
    e.name = whole[i];
    e.hostName = listing->HostName(i);
    e.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    e.attributes = platform::AttributesOf(e.hostName, st, nullptr);
    platform::SetDosTime(e, st.st_mtim.tv_sec);
    want.push_back(Facts(e));
  }
  for (const platform::DosEntry& e : looked) got.push_back(Facts(e));
  EXPECT_EQ(got, want);
  // Guards against an empty proof: if nothing had vanished, the lists could agree without showing
  // that missing entries are left out.
  EXPECT_LT(got.size(), listing->Size());
}

TEST_F(HostDosTest, EntriesHandedOverOneByOneAreThoseFindGives) {
  // Enough entries to be looked at on several threads, names that keep
  // their own and names that get aliases, a directory and a link.
  for (int i = 0; i < 5000; ++i) {
    // For example, 7 gives F7.TXT, which is its own alias, and 12 gives "Long name 12.dat", which
    // needs one. Both kinds are sought by name in the table below.
    const std::string name = (i % 4 ? "F" : "Long name ") + std::to_string(i) + (i % 3 ? ".TXT" : ".dat");
    tree.File("c/many/" + name, std::string(static_cast<std::size_t>(i % 13), 'x'));
  }
  tree.Dir("c/many/SUB");
  fs::create_symlink("F1.TXT", tree.Path("c/many/link.txt"));
  HostDos host = Host();
  // Besides patterns there are a single name, an alias, a pattern without a match, a missing
  // directory and the parent directory, so the two calls are compared on failures too.
  struct Case {
    const char* spec;
    std::uint8_t mask;
  } cases[] = {
      {"C:\\MANY\\*.*", 0x27},    {"C:\\MANY\\*.*", 0x13},          {"C:\\MANY\\*.TXT", 0x27},
      {"C:\\MANY\\F7.TXT", 0x27}, {"C:\\MANY\\LONGNA~1.DAT", 0x27}, {"C:\\MANY\\*.XYZ", 0x27},
      {"C:\\NOWHERE\\*.*", 0x27}, {"C:\\MANY\\..", 0x13},
  };
  for (const Case& c : cases) {
    auto found = host.Find(c.spec, c.mask);
    std::vector<std::string> one, each;
    std::size_t most = 0;
    // Entries arrive through the first function and a count through the second. The last count
    // reported may be larger than the number handed over, but not smaller.
    auto taken = host.FindEach(
        c.spec, c.mask, [&](const platform::DosEntry& e) { each.push_back(Facts(e)); },
        [&](std::size_t n) { most = n; });
    ASSERT_EQ(static_cast<bool>(taken), static_cast<bool>(found)) << c.spec;
    if (!found) {
      EXPECT_EQ(taken.code(), found.code()) << c.spec;
      // A search that fails must not have handed over anything before it reports the error.
      EXPECT_TRUE(each.empty()) << c.spec;
      continue;
    }
    for (const platform::DosEntry& e : *found) one.push_back(Facts(e));
    // Order counts here: the entries must arrive in the sequence in which Find returns them.
    EXPECT_EQ(each, one) << c.spec;
    EXPECT_EQ(*taken, each.size()) << c.spec;
    EXPECT_GE(most, each.size()) << c.spec;
  }
}

}  // namespace
}  // namespace tolv::test
