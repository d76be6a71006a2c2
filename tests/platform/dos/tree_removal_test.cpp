// The tree delete's count and removal in the host layer, on temporary
// trees mapped as drives.
#include <unistd.h>

#include "support/dos_fixture.h"

namespace tolv::test {
namespace {

namespace fs = std::filesystem;
using platform::HostDos;

// Builds a tree with files, an empty directory and links that lead outside it, then checks
// CountTree and RemoveTree as a pair. The count is taken first and handed to RemoveTree, which
// acts only on the very directory counted. Host() maps c as a writable drive C and e as a
// write-protected drive E, so that refusals can be tried on both.
class TreeRemovalTest : public DosTest {
 protected:
  TreeRemovalTest() {
    tree.File("c/X/a.txt", "a");
    tree.File("c/X/S/T/b.txt", "b");
    tree.Dir("c/X/S/EMPTY");
    tree.File("c/OUT/kept.txt", "kept");
    // A relative target is read from the link's own directory, c/X/S, so this one leads to c/OUT,
    // outside the tree to be deleted.
    fs::create_directory_symlink("../../OUT", tree.Path("c/X/S/out"));
    fs::create_symlink(tree.Path("c/OUT/kept.txt"), tree.Path("c/X/kept"));
    tree.File("e/Y/f.txt", "f");
    fs::create_directory_symlink(tree.Path("c/X"), tree.Path("c/XLINK"));
  }
  HostDos Host() { return HostDos({Drive('C', tree.Path("c")), Drive('E', tree.Path("e"), true)}); }
};

TEST_F(TreeRemovalTest, CountsAndRemovesWithoutFollowingLinks) {
  HostDos host = Host();
  host.StartInWorkingDirectory();
  auto count = host.CountTree("C:\\X");
  ASSERT_TRUE(count);
  EXPECT_EQ(count->files, 4u);        // a.txt, b.txt and the two links
  EXPECT_EQ(count->directories, 4u);  // X, S, T, EMPTY
  const HostDos::TreeStop stop = host.RemoveTree("C:\\X", *count);
  EXPECT_EQ(stop.code, DosError::None);
  EXPECT_FALSE(tree.Exists("c/X"));
  EXPECT_EQ(tree.Read("c/OUT/kept.txt"), "kept");
}

TEST_F(TreeRemovalTest, RefusesWhatMayNotGo) {
  HostDos host = Host();
  host.StartInWorkingDirectory();
  // Standing in X\S makes X a parent of the current directory, which the first two cases need.
  ASSERT_TRUE(host.ChangeDir("\\X\\S"));
  struct Case {
    const char* what;
    const char* name;
    DosError code;
  };
  const Case cases[] = {
      {"a parent of the current directory", "C:\\X", DosError::AccessDenied},
      {"the current directory", "C:\\X\\S", DosError::AccessDenied},
      {"a drive root", "C:\\", DosError::AccessDenied},
      {"a link to a directory", "C:\\XLINK", DosError::AccessDenied},
      {"a file", "C:\\X\\A.TXT", DosError::PathNotFound},
      {"missing", "C:\\NONE", DosError::PathNotFound},
      {"a write-protected drive", "E:\\Y", DosError::WriteProtected},
  };
  // The refusal comes from the count already, before there is anything to hand to RemoveTree.
  for (const Case& c : cases) EXPECT_EQ(host.CountTree(c.name).code(), c.code) << c.what;
  EXPECT_TRUE(tree.Exists("c/X/S/T/b.txt"));
  EXPECT_TRUE(tree.Exists("e/Y/f.txt"));
}

TEST_F(TreeRemovalTest, StopsAtAReadOnlyFileAndActsOnlyOnTheTreeCounted) {
  HostDos host = Host();
  host.StartInWorkingDirectory();
  tree.File("c/X/S/T/ro.txt", "ro");
  MakeReadOnly(tree.Path("c/X/S/T/ro.txt"));
  auto count = host.CountTree("X");
  ASSERT_TRUE(count);
  HostDos::TreeStop stop = host.RemoveTree("X", *count);
  EXPECT_EQ(stop.code, DosError::AccessDenied);
  // The path to the entry that stopped the removal, one name for each level, starting below X.
  EXPECT_EQ(stop.below, (std::vector<std::string>{"S", "T", "ro.txt"}));
  EXPECT_EQ(tree.Read("c/X/S/T/ro.txt"), "ro");

  // A directory put in the place of the one counted is not touched.
  fs::rename(tree.Path("c/X"), tree.Path("c/OLD"));
  tree.File("c/X/new.txt", "new");
  // The count still belongs to the directory now called OLD, so the same name is not enough; below
  // is empty because the stop is at X itself.
  stop = host.RemoveTree("X", *count);
  EXPECT_EQ(stop.code, DosError::AccessDenied);
  EXPECT_TRUE(stop.below.empty());
  EXPECT_EQ(tree.Read("c/X/new.txt"), "new");
}

}  // namespace
}  // namespace tolv::test
