// Drive and directory services with failure capture.
#include <functional>
#include <set>

#include "fs/dos_services.h"
#include "support/dos_fixture.h"

namespace tolv::test {
namespace {

namespace fs = std::filesystem;

// Runs DosServices against a HostDos whose drives are directories of a temporary tree: C is the
// current drive, D is write-protected and B is mapped to a path where no directory was made. The
// tests make a call and then look at the error code it left. DosFailed and DosErrorCode both leave
// that code in place, but CurrentDrive clears it, so the code has to be checked before the current
// drive is.
class ServicesTest : public DosTest {
 protected:
  ServicesTest()
      : host({Drive('A', tree.Dir("a")), Drive('B', tree.Path("no-disk")), Drive('C', tree.Dir("c")),
              Drive('D', tree.Dir("d"), true), Drive('E', tree.Dir("e"))}),
        dos(host) {
    tree.Dir("c/DOS/UTIL");
    host.StartInWorkingDirectory();
  }
  // Must stay declared before dos, which is built from it: members are initialised in declaration
  // order and destroyed in reverse.
  platform::HostDos host;
  DosServices dos;
};

TEST_F(ServicesTest, ChangeDirOfAMissingDirectoryChangesNothing) {
  dos.ChangeDir("\\DOS");
  EXPECT_FALSE(dos.DosFailed());
  dos.ChangeDir("NOWHERE");
  EXPECT_TRUE(dos.DosFailed());
  EXPECT_EQ(dos.DosErrorCode(), DosError::PathNotFound);
  EXPECT_EQ(dos.CurrentDir(""), "\\DOS");
  // A relative name starts from \DOS, which shows that the failed change above left the directory
  // usable.
  dos.ChangeDir("UTIL");
  EXPECT_EQ(dos.CurrentDir("c"), "\\DOS\\UTIL");
  // The process's own working directory follows the drive. The expected path is made canonical
  // because the temporary tree may be reached through a symbolic link.
  EXPECT_EQ(fs::current_path(), fs::canonical(tree.Path("c/DOS/UTIL")));
}

TEST_F(ServicesTest, CurrentDirOfDrives) {
  // Only the leading letter of the text picks the drive, so "c:\whatever" means C, and empty text
  // means the current drive. B is mapped but has no disk (71), while Q and "1" name no drive at
  // all (77).
  struct Case {
    const char* drive;
    const char* dir;
    int code;
  } cases[] = {
      {"C", "\\", 0}, {"c:\\whatever", "\\", 0}, {"", "\\", 0}, {"Q", "", 77}, {"B", "", 71}, {"1", "", 77},
      {"D:", "\\", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(dos.CurrentDir(c.drive), c.dir) << c.drive;
    // The last case also shows that a success replaces the code of the failure before it: 77 for
    // "1", then 0 for "D:".
    EXPECT_EQ(ErrorNumber(dos.DosErrorCode()), c.code) << c.drive;
  }
}

TEST_F(ServicesTest, SelectDriveAndLastDrive) {
  dos.SelectDrive("");
  EXPECT_EQ(dos.DosErrorCode(), DosError::EmptyDriveText);
  EXPECT_EQ(dos.CurrentDrive(), 'C');
  dos.SelectDrive("F");
  EXPECT_EQ(dos.DosErrorCode(), DosError::InvalidDrive);
  EXPECT_EQ(dos.CurrentDrive(), 'C');
  EXPECT_FALSE(dos.DosFailed());  // CurrentDrive clears the code
  EXPECT_EQ(dos.LastDrive(), 'E');
  EXPECT_EQ(dos.CurrentDrive(), 'C');
  dos.SelectDrive("b");  // no disk: selecting still works
  EXPECT_EQ(dos.DosErrorCode(), DosError::None);
  EXPECT_EQ(dos.CurrentDrive(), 'B');

  // Drives before the current one are not looked at; a gap ends the search.
  platform::HostDos gappy(
      {Drive('A', tree.Path("a")), Drive('B', tree.Path("a")), Drive('D', tree.Path("a"))});
  DosServices g(gappy);
  g.SelectDrive("A");
  // From A the search reaches B and stops at the missing C, although D is mapped.
  EXPECT_EQ(g.LastDrive(), 'B');
  g.SelectDrive("D");
  EXPECT_EQ(g.LastDrive(), 'D');
}

TEST_F(ServicesTest, DriveReadyAndDiskFree) {
  // Write protection does not make a drive unready: D gives true and code 0.
  struct Case {
    const char* drive;
    bool ready;
    int code;
  } cases[] = {{"C", true, 0}, {"B", false, 71}, {"Z", false, 77}, {"D", true, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(dos.DriveReady(c.drive), c.ready) << c.drive;
    EXPECT_EQ(ErrorNumber(dos.DosErrorCode()), c.code) << c.drive;
  }
  EXPECT_GT(dos.DiskFree("C"), 0);
  // The result 0 alone could also mean a full disk; the code tells the failure apart.
  EXPECT_EQ(dos.DiskFree("B"), 0);
  EXPECT_EQ(dos.DosErrorCode(), DosError::DriveNotReady);
  EXPECT_EQ(dos.DiskFree("Z"), 0);
  EXPECT_EQ(dos.DosErrorCode(), DosError::InvalidDrive);
}

TEST_F(ServicesTest, WriteTest) {
  EXPECT_TRUE(dos.WriteTest("C"));
  EXPECT_EQ(dos.DosErrorCode(), DosError::None);
  // The test works by making a probe file of this name, which must be gone afterwards.
  EXPECT_FALSE(tree.Exists("c/LIKE-WOW.TLV"));
  EXPECT_FALSE(dos.WriteTest("D"));
  EXPECT_EQ(dos.DosErrorCode(), DosError::WriteProtected);
  EXPECT_TRUE(fs::is_empty(tree.Path("d")));
  EXPECT_FALSE(dos.WriteTest("B"));
  EXPECT_EQ(dos.DosErrorCode(), DosError::DriveNotReady);
  EXPECT_FALSE(dos.WriteTest("Y"));
  EXPECT_EQ(dos.DosErrorCode(), DosError::InvalidDrive);
  // In the drive's current directory; an existing probe is left alone.
  dos.ChangeDir("\\DOS");
  tree.File("c/DOS/LIKE-WOW.TLV", "mine");
  // Empty text means the current drive, so the probe's place is \DOS, where the name is already
  // taken.
  EXPECT_TRUE(dos.WriteTest(""));
  EXPECT_EQ(tree.Read("c/DOS/LIKE-WOW.TLV"), "mine");
}

TEST_F(ServicesTest, DirectoriesAndFiles) {
  tree.File("c/FILE.TXT", "f");
  // The steps run in order and build on each other: NEW is made, refused as existing (75),
  // removed, and then missing (76). Removing it right after the write-protected failure (70) must
  // bring the code back to 0.
  struct Step {
    const char* what;
    std::function<void()> call;
    int code;
  } steps[] = {
      {"make", [&] { dos.MakeDir("NEW"); }, 0},
      {"make existing", [&] { dos.MakeDir("NEW"); }, 75},
      {"make existing dir", [&] { dos.MakeDir("\\DOS"); }, 75},
      {"make on write-protected", [&] { dos.MakeDir("D:\\NEW"); }, 70},
      {"remove", [&] { dos.RemoveDir("NEW"); }, 0},
      {"remove missing", [&] { dos.RemoveDir("NEW"); }, 76},
      {"delete", [&] { dos.DeleteFile("file.txt"); }, 0},
      {"delete missing", [&] { dos.DeleteFile("file.txt"); }, 53},
      {"empty name", [&] { dos.MakeDir(""); }, 64},
  };
  for (const auto& s : steps) {
    s.call();
    EXPECT_EQ(ErrorNumber(dos.DosErrorCode()), s.code) << s.what;
    EXPECT_EQ(dos.DosFailed(), s.code != 0) << s.what;
  }
  EXPECT_FALSE(tree.Exists("c/NEW"));
  EXPECT_FALSE(tree.Exists("c/FILE.TXT"));
}

TEST_F(ServicesTest, NamesLongerThan78AreRefusedUntouched) {
  tree.File("c/AB.TXT", "x");
  tree.File("c/ABC.TXT", "y");
  std::string up;
  // Each "..\" is 3 characters, so 24 of them make 72: with "ABC.TXT" the name has 79, with
  // "AB.TXT" exactly 78. The surplus steps up stay at the root, so both names lead to files
  // directly in C.
  for (int i = 0; i < 24; ++i) up += "..\\";
  ASSERT_EQ((up + "ABC.TXT").size(), 79u);
  dos.DeleteFile(up + "ABC.TXT");
  EXPECT_EQ(dos.DosErrorCode(), DosError::BadFileName);
  EXPECT_TRUE(tree.Exists("c/ABC.TXT"));
  ASSERT_EQ((up + "AB.TXT").size(), 78u);
  dos.DeleteFile(up + "AB.TXT");
  EXPECT_EQ(dos.DosErrorCode(), DosError::None);
  EXPECT_FALSE(tree.Exists("c/AB.TXT"));
  // The unary plus turns each lambda into a plain function pointer, which gives the list a single
  // element type.
  for (auto call : {+[](DosServices&d, const std::string&n) { d.ChangeDir(n); },
                    +[](DosServices&d, const std::string&n) { d.MakeDir(n); },
                    +[](DosServices&d, const std::string&n) { d.RemoveDir(n); },
                    +[](DosServices&d, const std::string&n) { d.CountDirs(n); },
                    +[](DosServices&d, const std::string&n) { d.FileExists(n); }}) {
    call(dos, std::string(79, 'A'));
    EXPECT_EQ(dos.DosErrorCode(), DosError::BadFileName);
  }
}

}  // namespace
}  // namespace tolv::test
