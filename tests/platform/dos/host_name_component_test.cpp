// Names given by their host names: the component's text, and what the host
// layer finds, makes and refuses under it.
#include <sys/stat.h>

#include "platform/dos/host_name_component.h"
#include "support/dos_fixture.h"

namespace tolv::test {
namespace {

using platform::HostDos;
using platform::HostNameComponent;
using platform::HostNameOfComponent;

TEST(HostNameComponent, EveryHostNameIsOneComponentAndOneWordAndReadsBack) {
  for (const std::string name : {"plain.txt", "Holiday in Spain 2024.jpg", "back\\slash", "a%b", "tab\tcr\r",
                                 "\xe6\x97\xa5.txt", "bad\xff", "~1.txt"}) {
    const std::string component = HostNameComponent(name);
    EXPECT_EQ(component.find_first_of("\\/ \t\r"), std::string::npos) << name;
    EXPECT_EQ(HostNameOfComponent(component), name);
    EXPECT_EQ(platform::DosNameLength("C:\\SUB\\" + component), 7u + 12u);
  }
  EXPECT_FALSE(HostNameOfComponent("README.TXT"));
  EXPECT_FALSE(HostNameOfComponent(""));
  EXPECT_EQ(platform::DosNameLength("C:\\SUB\\README.TXT"), 17u);

  const struct {
    const char* name;
    bool allowed;
  } cases[] = {{"new folder", true}, {"projects2027", true}, {"a.b.c", true}, {"\xc3\xa9t\xc3\xa9", true},
               {"", false},          {".", false},           {"..", false},   {"a:b", false},
               {"a*", false},        {"a?", false},          {"a\"b", false}, {"a<b", false},
               {"a>b", false},       {"a|b", false},         {"a\tb", false}, {"a\x7f", false}};
  for (const auto& c : cases) EXPECT_EQ(platform::IsHostNameAllowed(c.name), c.allowed) << c.name;
}

class ByHostName : public DosTest {};

TEST_F(ByHostName, ANameNamesExactlyThatHostNameNeverTheEntryOfItsAlias) {
  tree.File("c/P/longname1.txt", "one");
  tree.File("c/P/longname2.txt", "two");
  tree.File("c/P/Readme.txt", "mixed");
  HostDos host({Drive('C', tree.Path("c"))});
  auto read = [&](const std::string& hostName) -> std::string {
    auto r = host.Resolve("C:\\P\\" + HostNameComponent(hostName));
    if (!r) return "error";
    return r->exists ? r->host.filename().string() + "=" + r->dosPath : "absent";
  };
  EXPECT_EQ(read("longname2.txt"), "longname2.txt=C:\\P\\LONGNA~2.TXT");
  EXPECT_EQ(read("Readme.txt"), "Readme.txt=C:\\P\\README.TXT");
  EXPECT_EQ(read("README.TXT"), "absent");    // another case is another name
  EXPECT_EQ(read("LONGNA~1.TXT"), "absent");  // an alias is no host name
  // The identity of what a name names now.
  struct stat st {};
  ASSERT_EQ(stat(tree.Path("c/P/longname1.txt").c_str(), &st), 0);
  auto id = host.IdentityNow("C:\\P\\" + HostNameComponent("longname1.txt"));
  ASSERT_TRUE(id);
  EXPECT_EQ(id->inode, static_cast<std::uint64_t>(st.st_ino));
  EXPECT_FALSE(host.IdentityNow("C:\\P\\" + HostNameComponent("gone.txt")));

  // A copy to a name that is absent makes exactly that name.
  const auto outcome = host.CopyFile("C:\\P\\" + HostNameComponent("longname2.txt"),
                                     "C:\\P\\" + HostNameComponent("Copy of longname2.txt"), 4096);
  EXPECT_EQ(outcome.code, DosError::None);
  EXPECT_EQ(tree.Read("c/P/Copy of longname2.txt"), "two");
  // A directory of a name the host can hold; one it cannot is refused.
  EXPECT_TRUE(host.MakeDir("C:\\P\\" + HostNameComponent("new folder")));
  EXPECT_TRUE(fs::is_directory(tree.Path("c/P/new folder")));
  auto refused = host.MakeDir("C:\\P\\" + HostNameComponent("a:b"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.code(), DosError::BadFileName);
}

}  // namespace
}  // namespace tolv::test
