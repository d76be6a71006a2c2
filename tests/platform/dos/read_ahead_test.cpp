// Directories read ahead of a walk are handed over only as a read at that
// moment would find them: the same names, aliases and entry facts; never
// for a directory changed since the read, replaced, not yet settled, or
// changed by the layer; never what the walk has passed by.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <numeric>

#include "platform/dos/host_entries.h"
#include "platform/dos/read_ahead.h"
#include "support/dos_fixture.h"

namespace tolv::test {
namespace {

namespace fs = std::filesystem;
using platform::DirIdentity;
using platform::DosEntry;
using platform::HostListing;
using platform::ReadAhead;

class ReadAheadTest : public DosTest {
 protected:
  ReadAheadTest() {
    for (const char* f : {"a/Long File Name One.txt", "a/Long File Name Two.txt", "a/README", "a/.hidden",
                          "b/x.dat", "c/one.txt"})
      tree.File(f, "data");
    fs::create_symlink("README", tree.Path("a/to-readme"));
    fs::create_symlink("nowhere", tree.Path("a/dangling"));
    tree.Dir("a/sub");
    MakeReadOnly(tree.Path("a/README"));
    SetMtime(tree.Path("a/Long File Name One.txt"), Utc(1975, 6, 1));
    SetMtime(tree.Path("a/Long File Name Two.txt"), Utc(2001, 2, 3, 4, 5, 6));
  }

  // Every entry of a listing as the walk's DIR would take it.
  static std::vector<std::string> Described(const HostListing& listing) {
    std::vector<std::size_t> all(listing.Size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    std::vector<std::string> out;
    listing.EachEntry(all, [&](const DosEntry& e) {
      out.push_back(e.name + "|" + e.hostName + "|" + std::to_string(e.attributes) + "|" +
                    std::to_string(e.size) + "|" + std::to_string(e.year) + "-" + std::to_string(e.month) +
                    "-" + std::to_string(e.day) + " " + std::to_string(e.hour) + ":" +
                    std::to_string(e.minute) + ":" + std::to_string(e.second) + "|" +
                    (e.symlink ? "link" : ""));
    });
    return out;
  }
  std::string Dir(std::string_view rel) const { return tree.Path(rel).string(); }
  static std::string Dir(const TempTree& t, std::string_view rel) { return t.Path(rel).string(); }
  static struct stat StatOf(const std::string& dir) {
    struct stat st {};
    EXPECT_EQ(stat(dir.c_str(), &st), 0) << dir;
    return st;
  }
  // The walk is at the tree's root and will go down into a, b and c.
  static void Place(ReadAhead& ahead, const TempTree& t) {
    ahead.Below(t.Root().string(), {{"a", 0}, {"b", 1}, {"c", 2}});
    ahead.Finish();
  }
  void Place(ReadAhead& ahead) const { Place(ahead, tree); }
};

TEST_F(ReadAheadTest, HandsOverWhatAReadNowGives) {
  ReadAhead ahead(1, 0, std::nullopt);
  Place(ahead);
  for (const char* rel : {"a", "b", "c"}) {
    SCOPED_TRACE(rel);
    const std::string dir = Dir(rel);
    auto ready = ahead.Take(dir, StatOf(dir));
    ASSERT_TRUE(ready.has_value());
    HostListing handed(ready->table, dir, -1);
    handed.UseLooks(ready->facts);
    auto now = HostListing::Open(dir);
    ASSERT_TRUE(now.ok());
    EXPECT_EQ(Described(handed), Described(*now));
  }
  EXPECT_EQ(ahead.Handed(), 3u);
}

TEST_F(ReadAheadTest, NeverHandsOverWhatMayHaveChanged) {
  const struct Case {
    const char* what;
    time_t settleSeconds;
    std::function<void(const TempTree&, ReadAhead&)> change;  // after the read, before the walk lists "a"
  } cases[] = {
      {"a name made since", 0, [](const TempTree& t, ReadAhead&) { t.File("a/new.txt", ""); }},
      {"a name removed since", 0, [](const TempTree& t, ReadAhead&) { fs::remove(t.Path("a/README")); }},
      {"its mode changed", 0,
       [](const TempTree& t, ReadAhead&) { fs::permissions(t.Path("a"), fs::perms::owner_all); }},
      {"another directory under its name", 0,
       [](const TempTree& t, ReadAhead&) {
         fs::rename(t.Path("a"), t.Path("old-a"));
         fs::copy(t.Path("old-a"), t.Path("a"), fs::copy_options::recursive);
       }},
      {"the layer changed its names", 0,
       [](const TempTree& t, ReadAhead& ahead) { ahead.Changed(Dir(t, "a")); }},
      {"the layer changed the names of its parent", 0,
       [](const TempTree& t, ReadAhead& ahead) { ahead.Changed(t.Root().string()); }},
      {"its times had not settled when it was read", 3600, [](const TempTree&, ReadAhead&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempTree t;
    for (const char* f : {"a/README", "a/other.txt", "b/x.dat", "c/one.txt"}) t.File(f, "data");
    // Its modification time lies in the past, so that any change since the
    // read moves it.
    SetMtime(t.Path("a"), Utc(2020, 1, 1));
    ReadAhead ahead(1, c.settleSeconds, std::nullopt);
    Place(ahead, t);
    c.change(t, ahead);
    EXPECT_FALSE(ahead.Take(Dir(t, "a"), StatOf(Dir(t, "a"))).has_value());
    EXPECT_EQ(ahead.Handed(), 0u);
  }
}

TEST_F(ReadAheadTest, WhatTheWalkPassedByOrWritesInIsNotHandedOver) {
  // The walk skipped a and b and went on with c: a and b are dropped.
  {
    ReadAhead ahead(1, 0, std::nullopt);
    Place(ahead);
    EXPECT_TRUE(ahead.Take(Dir("c"), StatOf(Dir("c"))).has_value());
    EXPECT_FALSE(ahead.Take(Dir("a"), StatOf(Dir("a"))).has_value());
    EXPECT_FALSE(ahead.Take(Dir("b"), StatOf(Dir("b"))).has_value());
    EXPECT_EQ(ahead.Handed(), 1u);
  }
  // The directory the walk writes its own files in is never read ahead.
  {
    const struct stat b = StatOf(Dir("b"));
    ReadAhead ahead(1, 0, DirIdentity{b.st_dev, b.st_ino});
    Place(ahead);
    EXPECT_TRUE(ahead.Take(Dir("a"), StatOf(Dir("a"))).has_value());
    EXPECT_FALSE(ahead.Take(Dir("b"), b).has_value());
    EXPECT_TRUE(ahead.Take(Dir("c"), StatOf(Dir("c"))).has_value());
  }
  // Without helpers nothing is read ahead, and nothing waits.
  {
    ReadAhead ahead(0, 0, std::nullopt);
    Place(ahead);
    EXPECT_FALSE(ahead.Take(Dir("a"), StatOf(Dir("a"))).has_value());
  }
  // Only the subdirectories of a directory the walk was told of, or of the
  // one it started in, are placed.
  {
    ReadAhead ahead(1, 0, std::nullopt);
    Place(ahead);
    ahead.Below(Dir("elsewhere"), {{"a", 0}});
    ahead.Finish();
    EXPECT_TRUE(ahead.Take(Dir("a"), StatOf(Dir("a"))).has_value());
  }
}

}  // namespace
}  // namespace tolv::test
