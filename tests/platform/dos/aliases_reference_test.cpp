// The alias assignment gives exactly what the plain try-every-number way
// gives, on tables chosen to trip it and on random directories whose names
// crowd a few stems (fixed seeds).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/dos_names.h"
#include "support/reference_aliases.h"

namespace tolv::test {
namespace {

void ExpectLikeReference(const std::vector<std::string>& names, const std::string& what) {
  const std::vector<std::string> want = ReferenceAliases(names);
  const std::vector<std::string> got = platform::AssignAliases(names);
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < names.size(); ++i) ASSERT_EQ(got[i], want[i]) << what << ": " << names[i];
}

// `count` names "PREFIX<i>SUFFIX" for i from `from`.
std::vector<std::string> Numbered(const std::string& prefix, int from, int count, const std::string& suffix) {
  std::vector<std::string> names;
  for (int i = from; i < from + count; ++i) names.push_back(prefix + std::to_string(i) + suffix);
  return names;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(AliasesAgainstReference, TrickyTables) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
  } cases[] = {
      {"empty", {}},
      {"kept names only", {"A.TXT", "B", "C.D"}},
      // Stems that share their first characters meet once N has more digits:
      // FILE00~1 and FILE01~1 differ, but FILE~100 is the same for both.
      {"shared prefixes past ~9 and ~99",
       Joined({Numbered("file00 long ", 0, 150, ".txt"), Numbered("file01 long ", 0, 150, ".txt"),
               Numbered("file0 ", 0, 40, ".txt")})},
      // Kept names of the generated form take their numbers, with and
      // without extension, plus forms that only look generated.
      {"kept names of the generated form", Joined({Numbered("Long name ", 0, 30, ".text"),
                                                   {"LONGNA~1.TEX", "LONGN~12.TEX", "LONG~0.TEX",
                                                    "LONGNA~X.TEX", "LONG~01.TEX", "LONGNA~3", "~5.TEX"}})},
      // Short stems keep their whole stem across digit counts.
      {"short stems",
       Joined({Numbered("ab ", 0, 120, ".c"), Numbered("ab", 0, 5, "x.c"), {"AB~7.C", "AB~100.C"}})},
      {"tildes in stems", {"a~1~2 long", "A~1~2~long", "a~~~~~~~~", "~~~", "~1", "~1 x", "x~1~1.~~"}},
      {"case twins and dots",
       {"readme.txt", "README.TXT", "ReadMe.Txt", "...", "..x", ".x.y.z", "x.", ".", "a..b"}},
      {"symbols below the dot", {"ab-cd long", "ab-.c", "ab.c long", "ab!x", "ab#.c", "ab$$$$$$$$.c"}},
      {"one group crossing ~9999", Numbered("Holiday picture ", 0, 10050, ".jpeg")},
  };
  for (const Case& c : cases) ExpectLikeReference(c.names, c.what);
}

// Random directories drawn from a small alphabet, so that stems, kept
// names and generated forms collide often.
TEST(AliasesAgainstReference, RandomDirectories) {
  static const char* kPieces[] = {"a",    "B",     "ab",   "AB", "abc",    "~",       "~1",
                                  "~2",   "1",     "9",    "0",  ".",      " ",       "-",
                                  "long", "x.txt", ".TXT", "é",  "docume", "DOCUME~", "nts"};
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    const std::size_t size = 1 + random() % (seed % 4 == 0 ? 3000 : 200);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < size; ++i) {
      std::string name;
      const std::size_t pieces = 1 + random() % 5;
      for (std::size_t k = 0; k < pieces; ++k) name += kPieces[random() % std::size(kPieces)];
      if (random() % 3 == 0) name += std::to_string(random() % 200);
      names.push_back(std::move(name));
    }
    // A directory never holds a name twice.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::shuffle(names.begin(), names.end(), random);
    ExpectLikeReference(names, "seed " + std::to_string(seed));
  }
}

}  // namespace
}  // namespace tolv::test
