// A tree walk's hold: each directory named by its full path is found from
// its parent, located last, and resolves as it does from the root; a change
// the layer makes sends the walk back to the root.
#include <string>
#include <vector>

#include "support/dos_fixture.h"

namespace tolv::test {
namespace {

namespace fs = std::filesystem;
using platform::HostDos;

// What a resolution gave, as one comparable text.
std::string Outcome(const Result<platform::ResolvedName>& r) {
  if (!r) return "failure " + std::to_string(static_cast<int>(r.code()));
  return r->host.string() + " | " + r->dosPath + " | exists " + std::to_string(r->exists) + " | attributes " +
         std::to_string(r->attributes) + " | link " + std::to_string(r->symlink);
}

class WalkHoldTest : public DosTest {
 protected:
  WalkHoldTest() {
    tree.File("c/Long Directory Name/inner dir/file one.txt", "1");
    tree.File("c/Long Directory Name/x.txt", "x");
    tree.File("c/Longer Name/y.txt", "y");
    tree.File("c/PLAIN/SUB/DEEP/Z.TXT", "z");
    tree.File("c/PLAIN/AFILE", "f");
    fs::create_directory_symlink("SUB", tree.Path("c/PLAIN/LDIR"));
  }
  HostDos Host() { return HostDos({Drive('C', tree.Path("c"))}); }
};

TEST_F(WalkHoldTest, WalkResolvesAsFromTheRoot) {
  // In the order a walk meets them: down, across, back up and down again,
  // with names that are missing, in the way, reached through a link or
  // given in another case.
  const std::vector<std::string> walk = {
      "C:\\LONGDI~1",
      "C:\\LONGDI~1\\INNERD~1",
      "C:\\LONGDI~1\\INNERD~1\\FILEON~1.TXT",
      "C:\\LONGDI~1\\X.TXT",
      "C:\\LONGER~1",
      "C:\\LONGER~1\\Y.TXT",
      "C:\\LONGDI~1\\INNERD~1\\NEW.TXT",
      "C:\\PLAIN",
      "C:\\PLAIN\\SUB",
      "C:\\PLAIN\\SUB\\DEEP",
      "C:\\PLAIN\\SUB\\DEEP\\Z.TXT",
      "C:\\PLAIN\\SUB\\NEW.TXT",
      "C:\\PLAIN\\AFILE\\X",
      "C:\\PLAIN\\NOPE\\X",
      "C:\\PLAIN\\LDIR",
      "C:\\PLAIN\\LDIR\\DEEP\\Z.TXT",
      "C:\\plain\\sub\\deep\\z.txt",
      "C:\\PLAIN\\SUB\\DEEP\\..\\DEEP\\Z.TXT",
      "C:\\LONGDI~1\\INNERD~1\\FILEON~1.TXT",
  };
  HostDos held = Host();
  HostDos plain = Host();
  const HostDos::DriveFactsHold hold(held);
  for (const std::string& name : walk) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Outcome(held.Resolve(name)), Outcome(plain.Resolve(name)));
  }
}

TEST_F(WalkHoldTest, ChangeOfTheLayerSendsTheWalkBackToTheRoot) {
  HostDos host = Host();
  const HostDos::DriveFactsHold hold(host);
  ASSERT_TRUE(host.Resolve("C:\\LONGER~1"));
  // The layer renames the directory; another then takes its alias.
  ASSERT_TRUE(host.Rename("C:\\LONGER~1", "C:\\RENAMED"));
  fs::create_directory(tree.Path("c/Longer Other"));
  auto moved = host.Resolve("C:\\LONGER~1\\Y.TXT");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->host, tree.Path("c/Longer Other/Y.TXT"));
  EXPECT_FALSE(moved->exists);
  auto kept = host.Resolve("C:\\RENAMED\\Y.TXT");
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->exists);
}

}  // namespace
}  // namespace tolv::test
