// A directory's name table kept up to date name by name gives the same DOS
// names and lookups as the whole directory aliased afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/dos_names.h"
#include "platform/dos/name_table.h"

namespace tolv::test {
namespace {

using platform::NameTable;

// Every name of the table gets what AssignAliases gives the same names,
// every DOS name finds its entry, and every host name its index.
void ExpectLikeAFreshTable(const NameTable& table, const std::string& step) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < table.Size(); ++i) names.push_back(table.HostName(i));
  const std::vector<std::string> fresh = platform::AssignAliases(names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(table.Alias(i), fresh[i]) << step << ": " << names[i];
    EXPECT_EQ(table.Lookup(fresh[i]), std::optional<std::size_t>(i)) << step << ": " << fresh[i];
    EXPECT_EQ(table.IndexOfHostName(names[i]), std::optional<std::size_t>(i)) << step << ": " << names[i];
    EXPECT_EQ(table.AliasFor(names[i]), fresh[i]) << step << ": " << names[i];
  }
}

TEST(NameTable, NamesTakenInAndOutGiveTheAliasesOfTheWholeDirectory) {
  // Stems and cases that collide: kept names that lose their own name when
  // a twin comes, ~N groups that renumber, and names that look like aliases.
  const std::vector<std::string> pool = {"README.TXT",   "readme.txt",
                                         "ReadMe.Txt",   "Documents",
                                         "DocumeAA",     "documents.old",
                                         "Docume~1",     "DOCUME~2",
                                         "a.b.c",        "A.C",
                                         ".hidden",      "x y.txt",
                                         "XY.TXT",       "long name here.jpeg",
                                         "longna~1.jpe", "F1.DAT",
                                         "f1.dat",       "tolv",
                                         "TOLV",         "archive.tar.gz"};
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    NameTable table;
    std::vector<std::string> start = pool;
    std::shuffle(start.begin(), start.end(), rng);
    start.resize(rng() % pool.size());
    for (const auto& n : start) table.Append(n, 0);
    // A first use of each kind before the changes, so that every index
    // the table keeps is there to be kept up to date.
    if (table.Size() > 0) {
      (void)table.Lookup("README.TXT");
      (void)table.Alias(0);
    }
    for (int step = 0; step < 40; ++step) {
      const std::string& name = pool[rng() % pool.size()];
      if (rng() % 2) {
        table.Add(name, 0);
      } else {
        table.Remove(name);
      }
      ExpectLikeAFreshTable(table, "round " + std::to_string(round) + " step " + std::to_string(step));
    }
  }
}

TEST(NameTable, AFreshTableNamesEachEntryAsTheWholeDirectoryDoes) {
  // A table asked for one DOS name at a time, before any index or alias is
  // made, and one that made every alias first, against the names aliased
  // afresh: kept names, twins that lose theirs, ~N groups.
  const std::vector<std::vector<std::string>> tables = {
      {"README.TXT", "readme.txt", "ReadMe.Txt", "NOTES.TXT"},
      {"Documents", "DocumeAA", "documents.old", "Docume~1", "DOCUME~2", "DOCUME~1.OLD"},
      {"a.b.c", "A.C", ".hidden", "x y.txt", "XY.TXT", "tolv", "TOLV", "Tolv.c"},
      {"long name here.jpeg", "longna~1.jpe", "LONGNA~2.JPE", "long name there.jpeg", "F1.DAT", "f1.dat"},
  };
  std::mt19937 rng(11);
  auto check = [](const std::vector<std::string>& names, const std::string& what) {
    const std::vector<std::string> fresh = platform::AssignAliases(names);
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    NameTable oneByOne, whole;
    for (const auto& n : names) oneByOne.Append(n, 0), whole.Append(n, 0);
    whole.MakeAliases();
    for (std::size_t i : order) {
      EXPECT_EQ(oneByOne.Alias(i), fresh[i]) << what << ": " << names[i];
      EXPECT_EQ(whole.Alias(i), fresh[i]) << what << ": " << names[i];
    }
  };
  for (std::size_t t = 0; t < tables.size(); ++t) check(tables[t], "table " + std::to_string(t));
  // Random directories of short valid names, many of them twins.
  for (int round = 0; round < 30; ++round) {
    std::vector<std::string> names;
    const int count = 1 + static_cast<int>(rng() % 60);
    for (int k = 0; k < count; ++k) {
      std::string n = "n" + std::to_string(rng() % 25);
      if (rng() % 2) n += ".t";
      if (rng() % 3 == 0) n[0] = 'N';
      if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    }
    check(names, "round " + std::to_string(round));
  }
}

TEST(NameTable, AddingANameTwiceKeepsOneAndTakesTheNewType) {
  NameTable table;
  table.Append("sub", 0);
  EXPECT_TRUE(table.InHostOrder());
  table.Add("sub", 4);
  EXPECT_EQ(table.Size(), 1u);
  EXPECT_EQ(table.HostType(0), 4);
  table.Remove("absent");
  EXPECT_EQ(table.Size(), 1u);
  table.Add("new", 0);
  EXPECT_FALSE(table.InHostOrder());
  // A name not in the directory gets the alias it would have there.
  EXPECT_EQ(table.AliasFor("SUB"), "SUB~1");
  EXPECT_EQ(table.AliasFor("other"), "OTHER");
}

// Names added and removed again (a temporary file) leave the names read
// in the host's order; a read name removed does not.
TEST(NameTable, HostOrderSurvivesOnlyAddedNamesGoingAgain) {
  NameTable table;
  for (const char* n : {"a", "b", "c"}) table.Append(n, 0);
  table.Add("t1", 0);
  table.Add("t2", 0);
  table.Remove("t1");
  EXPECT_FALSE(table.InHostOrder());
  table.Remove("t2");
  EXPECT_TRUE(table.InHostOrder());
  EXPECT_EQ(table.HostName(2), "c");
  table.Remove("a");
  EXPECT_FALSE(table.InHostOrder());
  table.Add("a", 0);
  EXPECT_FALSE(table.InHostOrder());
}

}  // namespace
}  // namespace tolv::test
