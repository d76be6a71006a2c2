// 8.3 names: validity, aliases, wildcard matching, names to create.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/dos/dos_names.h"

namespace tolv::platform {
namespace {

TEST(DosNames, ValidityOfHostNames) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"README.TXT", true}, {"readme.txt", true}, {"A", true},         {"ABCDEFGH.IJK", true},
      {"ABCDEFGHI", false}, {"ABC.DEFG", false},  {"A.B.C", false},    {".bashrc", false},
      {"NAME.", false},     {"", false},          {"A B", false},      {"A+B", false},
      {"!#$%&'()", true},   {"-@^_{}~.X", true},  {"CHESS.l@g", true}, {"\xe9T\xe9", false},
      {"a;b", false},       {"$(ls)", true},      {"x\ny", false},     {".", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValid83(c.name), c.valid) << c.name;
}

// Aliases of whole directories: each row is one directory's host names and
// the DOS names they get, in the same order.
TEST(DosNames, AliasesOfDirectories) {
  struct Case {
    std::vector<std::string> hosts;
    std::vector<std::string> dos;
  } cases[] = {
      {{"README.TXT", "notes"}, {"README.TXT", "NOTES"}},
      {{"Documents", "archive.tar.gz", ".bashrc"}, {"DOCUME~1", "ARCHIV~1.GZ", "BASHRC~1"}},
      // Equal but for case: both get ~N, in byte order of the host names.
      {{"readme.txt", "README.TXT"}, {"README~2.TXT", "README~1.TXT"}},
      // A kept name is taken: the generated alias skips it.
      {{"Documents", "DOCUME~1"}, {"DOCUME~2", "DOCUME~1"}},
      // Shared stems count on in byte order, whatever the host order.
      {{"Documents3", "Documents1", "Documents2"}, {"DOCUME~3", "DOCUME~1", "DOCUME~2"}},
      // No valid character at all, invalid characters dropped, long extension cut.
      {{"\xc3\xa9\xc3\xa9", "a b;c.javascript", "$(rm -rf x)"}, {"~1", "ABC~1.JAV", "$(RM-R~1"}},
      {{"...", "..x"}, {"~1", "X~1"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AssignAliases(c.hosts), c.dos) << c.hosts.front();
  }
}

TEST(DosNames, AliasesStayValidAndUniqueBeyondNine) {
  std::vector<std::string> hosts;
  for (int i = 0; i < 120; ++i) hosts.push_back("Long name " + std::to_string(i) + ".text");
  hosts.push_back("LONGNA~1.TEX");  // kept, so ~1 is taken
  std::vector<std::string> dos = AssignAliases(hosts);
  std::set<std::string> seen(dos.begin(), dos.end());
  EXPECT_EQ(seen.size(), dos.size());
  for (const auto& d : dos) EXPECT_TRUE(IsValid83(d)) << d;
  EXPECT_EQ(dos.back(), "LONGNA~1.TEX");
  // "Long name 0.text" sorts first and gets the first free number.
  EXPECT_EQ(dos[0], "LONGNA~2.TEX");
  EXPECT_TRUE(std::count(dos.begin(), dos.end(), "LONGN~10.TEX") == 1);
  EXPECT_TRUE(std::count(dos.begin(), dos.end(), "LONG~100.TEX") == 1);
}

TEST(DosNames, AliasesDoNotDependOnHostOrder) {
  std::vector<std::string> hosts = {"Alpha one", "alpha two", "ALPHA.TXT", "alpha.txt", "beta", "Beta Two"};
  std::vector<std::string> first = AssignAliases(hosts);
  std::mt19937 rng(7);
  for (int round = 0; round < 5; ++round) {
    std::vector<std::size_t> order(hosts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<std::string> shuffled;
    for (auto i : order) shuffled.push_back(hosts[i]);
    std::vector<std::string> dos = AssignAliases(shuffled);
    for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(dos[k], first[order[k]]);
  }
}

TEST(DosNames, PatternMatching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "NOEXT", true},
      {"*", "NOEXT", true},
      {"*", "README.TXT", false},
      {"*.TXT", "readme.txt", true},
      {"*.TXT", "README.TX", false},
      {"A?.TXT", "A.TXT", true},
      {"A?.TXT", "AB.TXT", true},
      {"A?.TXT", "ABC.TXT", false},
      {"R*ME.TXT", "RXYZ.TXT", true},  // characters after "*" in a field do not count
      {"*.", "NOEXT", true},
      {"*.", "A.B", false},
      {"README.TXT", "README.TXT", true},
      {"README.TXTX", "README.TXT", true},  // fields are cut to 8 and 3
      {"DOCUMENTS", "DOCUMENT", true},
      {"", "A", false},
      {"???????? .???", "ABCDEFGH.IJK", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(DosNames, NamesToCreate) {
  struct Case {
    const char* given;
    const char* made;  // nullptr: refused
  } cases[] = {
      {"CHESS.l@g", "CHESS.l@g"}, {"verylongname.text", "verylong.tex"},
      {"NAME.", "NAME"},          {"A B", nullptr},
      {"*.TXT", nullptr},         {"A.B.C", nullptr},
      {".hidden", nullptr},       {"", nullptr},
      {"x\"y", nullptr},          {"\xff", nullptr},
  };
  for (const auto& c : cases) {
    auto made = NormaliseDosName(c.given);
    if (c.made) {
      ASSERT_TRUE(made.has_value()) << c.given;
      EXPECT_EQ(*made, c.made);
    } else {
      EXPECT_FALSE(made.has_value()) << c.given;
    }
  }
}

}  // namespace
}  // namespace tolv::platform
