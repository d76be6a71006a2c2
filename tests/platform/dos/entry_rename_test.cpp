// The rename of one entry by host names in the host layer: only the entry
// looked at, never over a name that exists.
#include "support/dos_fixture.h"

namespace tolv::test {
namespace {

namespace fs = std::filesystem;
using platform::HostDos;

class EntryRenameTest : public DosTest {
 protected:
  EntryRenameTest() {
    tree.File("c/W/readme.txt", "r");
    tree.File("c/W/other.txt", "o");
    tree.File("c/W/SUB/in.txt", "i");
    tree.File("e/ro.txt", "ro");
  }
  HostDos Host() { return HostDos({Drive('C', tree.Path("c")), Drive('E', tree.Path("e"), true)}); }
};

TEST_F(EntryRenameTest, RenamesTheEntryLookedAtAndNothingElse) {
  HostDos host = Host();
  host.StartInWorkingDirectory();
  auto file = host.LookAtEntry("C:\\W\\README.TXT");
  auto dir = host.LookAtEntry("C:\\W\\SUB");
  auto ro = host.LookAtEntry("E:\\RO.TXT");
  ASSERT_TRUE(file && dir && ro);
  EXPECT_EQ(file->hostName, "readme.txt");
  EXPECT_TRUE(dir->directory);
  struct Case {
    const char* what;
    const char* name;
    const HostDos::EntryLook* looked;
    const char* to;
    DosError code;
  };
  const Case cases[] = {
      {"over a name that exists", "C:\\W\\README.TXT", &*file, "other.txt", DosError::AccessDenied},
      {"a slash", "C:\\W\\README.TXT", &*file, "a/b", DosError::BadFileName},
      {"a control character", "C:\\W\\README.TXT", &*file, "a\x01", DosError::BadFileName},
      {"dot dot", "C:\\W\\README.TXT", &*file, "..", DosError::BadFileName},
      {"a write-protected drive", "E:\\RO.TXT", &*ro, "new.txt", DosError::WriteProtected},
  };
  for (const Case& c : cases) {
    auto renamed = host.RenameEntry(c.name, *c.looked, c.to);
    EXPECT_EQ(renamed.code(), c.code) << c.what;
  }
  EXPECT_EQ(tree.Read("c/W/readme.txt"), "r");
  EXPECT_EQ(tree.Read("c/W/other.txt"), "o");

  EXPECT_TRUE(host.RenameEntry("C:\\W\\README.TXT", *file, "Beach Sunset.txt"));
  EXPECT_EQ(tree.Read("c/W/Beach Sunset.txt"), "r");
  EXPECT_TRUE(host.RenameEntry("C:\\W\\SUB", *dir, "Sources"));
  EXPECT_EQ(tree.Read("c/W/Sources/in.txt"), "i");

  // A file put in the place of the one looked at is not renamed.
  auto other = host.LookAtEntry("C:\\W\\OTHER.TXT");
  ASSERT_TRUE(other);
  tree.File("c/W/new.tmp", "new");
  fs::rename(tree.Path("c/W/new.tmp"), tree.Path("c/W/other.txt"));
  EXPECT_EQ(host.RenameEntry("C:\\W\\OTHER.TXT", *other, "moved.txt").code(), DosError::AccessDenied);
  EXPECT_EQ(tree.Read("c/W/other.txt"), "new");

  // The current directory of a drive keeps its name.
  ASSERT_TRUE(host.ChangeDir("\\W\\Sources"));
  auto current = host.LookAtEntry("C:\\W\\SOURCES");
  ASSERT_TRUE(current);
  EXPECT_EQ(host.RenameEntry("C:\\W\\SOURCES", *current, "Gone").code(), DosError::AccessDenied);
}

}  // namespace
}  // namespace tolv::test
