// The cache of directory names never serves a stale name: changes made
// behind the layer's back (plain POSIX calls here) are seen at the next
// lookup, whether the directory is watched yet or not; entry facts always
// come from the host; listings keep the host's order; the cache is bounded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <set>

#include "platform/dos/host_entries.h"
#include "platform/dos/name_cache.h"
#include "support/dos_fixture.h"

namespace tolv::test {
namespace {

namespace fs = std::filesystem;
using platform::HostDos;
using platform::NameCache;

class NameCacheTest : public DosTest {
 protected:
  NameCacheTest() { tree.Dir("c/D"); }
  HostDos Host() { return HostDos({Drive('C', tree.Path("c"))}); }

  // The DOS names of C:\D, as a search lists them.
  static std::string DosNames(HostDos& host) {
    auto found = host.Find("C:\\D\\*.*", 0x37);
    std::set<std::string> names;
    if (found)
      for (const auto& e : *found) names.insert(e.name);
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
  }
  // The host name a DOS name resolves to, "-" when nothing has it.
  static std::string HostNameOf(HostDos& host, const std::string& dosName) {
    auto r = host.Resolve(dosName);
    if (!r || !r->exists) return "-";
    return r->host.filename().string();
  }
  static std::set<std::string> Names(const platform::HostListing& listing) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < listing.Size(); ++i) names.insert(listing.HostName(i));
    return names;
  }
};

TEST_F(NameCacheTest, ChangesBehindTheLayersBackAreSeenAtTheNextLookup) {
  struct Case {
    const char* what;
    std::vector<const char*> files;  // below C:\D before the change
    std::function<void(TempTree&)> change;
    std::vector<std::pair<const char*, const char*>> resolves;  // DOS name -> host name or "-"
    const char* dosNames;                                       // of C:\D afterwards
  } cases[] = {
      {"a file created",
       {"keep.txt"},
       [](TempTree& t) { t.File("c/D/new.txt", "n"); },
       {{"C:\\D\\NEW.TXT", "new.txt"}},
       "KEEP.TXT NEW.TXT"},
      {"a file deleted",
       {"keep.txt", "old.txt"},
       [](TempTree& t) { ASSERT_EQ(unlink(t.Path("c/D/old.txt").c_str()), 0); },
       {{"C:\\D\\OLD.TXT", "-"}},
       "KEEP.TXT"},
      {"a file renamed",
       {"a.txt"},
       [](TempTree& t) { ASSERT_EQ(rename(t.Path("c/D/a.txt").c_str(), t.Path("c/D/b.txt").c_str()), 0); },
       {{"C:\\D\\A.TXT", "-"}, {"C:\\D\\B.TXT", "b.txt"}},
       "B.TXT"},
      {"an alias moves on when a name sharing its stem appears",
       {"Documents"},
       [](TempTree& t) { t.File("c/D/DocumeAAA", "x"); },
       {{"C:\\D\\DOCUME~1", "DocumeAAA"}, {"C:\\D\\DOCUME~2", "Documents"}},
       "DOCUME~1 DOCUME~2"},
      {"a kept name is lost when a twin in other case appears",
       {"readme.txt"},
       [](TempTree& t) { t.File("c/D/README.TXT", "x"); },
       {{"C:\\D\\README~1.TXT", "README.TXT"}, {"C:\\D\\README~2.TXT", "readme.txt"}},
       "README~1.TXT README~2.TXT"},
      {"an alias vanishes with the name that took it",
       {"Documents", "DocumeAAA"},
       [](TempTree& t) { ASSERT_EQ(unlink(t.Path("c/D/DocumeAAA").c_str()), 0); },
       {{"C:\\D\\DOCUME~1", "Documents"}, {"C:\\D\\DOCUME~2", "-"}},
       "DOCUME~1"},
      {"a directory on the path replaced by another of the same name",
       {"SUB/f.txt"},
       [](TempTree& t) {
         ASSERT_EQ(rename(t.Path("c/D/SUB").c_str(), t.Path("c/D/OLD").c_str()), 0);
         t.File("c/D/SUB/g.txt", "g");
       },
       {{"C:\\D\\SUB\\F.TXT", "-"}, {"C:\\D\\SUB\\G.TXT", "g.txt"}, {"C:\\D\\OLD\\F.TXT", "f.txt"}},
       "OLD SUB"},
  };
  // Looked at once, a directory is not watched yet; used more often, it is.
  for (int uses : {1, 3}) {
    for (const auto& c : cases) {
      const std::string what = std::string(c.what) + ", used " + std::to_string(uses) + "x";
      fs::remove_all(tree.Path("c/D"));
      tree.Dir("c/D");
      for (const char* f : c.files) tree.File(std::string("c/D/") + f, "x");
      HostDos host = Host();
      if (uses == 1) {
        (void)HostNameOf(host, c.resolves.front().first);
      } else {
        for (int i = 0; i < uses; ++i) {
          for (const auto& [dosName, hostName] : c.resolves) (void)HostNameOf(host, dosName);
          (void)DosNames(host);
        }
      }
      c.change(tree);
      for (const auto& [dosName, hostName] : c.resolves)
        EXPECT_EQ(HostNameOf(host, dosName), hostName) << what;
      EXPECT_EQ(DosNames(host), c.dosNames) << what;
    }
  }
}

TEST_F(NameCacheTest, EntryFactsAlwaysComeFromTheHost) {
  tree.File("c/D/data.txt", "12");
  HostDos host = Host();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(host.Find("C:\\D\\DATA.TXT", 0x27));
  // Writing a file and changing its mode leave the directory's times alone.
  tree.File("c/D/data.txt", "123456");
  ASSERT_EQ(chmod(tree.Path("c/D/data.txt").c_str(), 0444), 0);
  SetMtime(tree.Path("c/D/data.txt"), Utc(1999, 12, 31, 23, 59, 58));
  auto found = host.Find("C:\\D\\*.*", 0x27);
  ASSERT_TRUE(found);
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ(found->front().size, 6u);
  EXPECT_TRUE(found->front().attributes & platform::attr::ReadOnly);
  EXPECT_EQ(found->front().year, 1999);
  EXPECT_EQ(host.DeleteFile("C:\\D\\DATA.TXT").code(), DosError::AccessDenied);
}

TEST_F(NameCacheTest, ListingsComeInTheHostsOrderAfterChanges) {
  for (int i = 0; i < 20; ++i) tree.File("c/D/f" + std::to_string(i) + ".txt");
  HostDos host = Host();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(host.ListDirectory(tree.Path("c/D")));
  for (int i = 20; i < 30; ++i) tree.File("c/D/f" + std::to_string(i) + ".txt");
  ASSERT_EQ(unlink(tree.Path("c/D/f3.txt").c_str()), 0);
  ASSERT_TRUE(host.MakeDir("C:\\D\\NEWDIR"));
  ASSERT_TRUE(host.DeleteFile("C:\\D\\F7.TXT"));
  auto listed = host.ListDirectory(tree.Path("c/D"));
  ASSERT_TRUE(listed);
  auto fresh = platform::HostListing::Open(tree.Path("c/D"));
  ASSERT_TRUE(fresh);
  ASSERT_EQ(listed->size(), fresh->Size());
  for (std::size_t i = 0; i < fresh->Size(); ++i) EXPECT_EQ((*listed)[i].hostName, fresh->HostName(i)) << i;
}

TEST_F(NameCacheTest, WatchedTablesTakeInChangesWithoutReadingAgain) {
  const fs::path dir = tree.Path("c/D");
  for (const char* n : {"a", "b", "c"}) tree.File(std::string("c/D/") + n);
  NameCache cache;
  ASSERT_TRUE(cache.Listing(dir, false));
  auto held = cache.Listing(dir, false);
  ASSERT_TRUE(held);
  EXPECT_EQ(cache.Watched(), 1u);
  tree.File("c/D/d");
  ASSERT_EQ(rename(tree.Path("c/D/a").c_str(), tree.Path("c/D/e").c_str()), 0);
  ASSERT_EQ(unlink(tree.Path("c/D/b").c_str()), 0);
  auto now = cache.Listing(dir, false);
  ASSERT_TRUE(now);
  EXPECT_EQ(Names(*now), (std::set<std::string>{"c", "d", "e"}));
  EXPECT_FALSE(now->Names()->InHostOrder());
  // A listing handed out before keeps the names it had.
  EXPECT_EQ(Names(*held), (std::set<std::string>{"a", "b", "c"}));
  // Asked for the host's order, the directory is read again.
  auto ordered = cache.Listing(dir, true);
  ASSERT_TRUE(ordered);
  EXPECT_TRUE(ordered->Names()->InHostOrder());
  EXPECT_EQ(Names(*ordered), (std::set<std::string>{"c", "d", "e"}));
}

TEST_F(NameCacheTest, UnwatchedTablesTrustOnlyTimesThatSettled) {
  const fs::path dir = tree.Path("c/D");
  tree.File("c/D/a");
  // Directories made just now have times that a second change within the
  // same tick of the clock would not move: never trusted.
  {
    NameCache cache(false);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cache.Listing(dir, false));
    tree.File("c/D/b");
    auto now = cache.Listing(dir, false);
    ASSERT_TRUE(now);
    EXPECT_EQ(Names(*now), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(cache.Watched(), 0u);
  }
  // Times taken as settled at once: a table is read again when they move.
  NameCache cache(false, 0);
  ASSERT_TRUE(cache.Listing(dir, false));
  tree.File("c/D/c");
  SetMtime(dir, Utc(1990, 1, 1));
  auto moved = cache.Listing(dir, false);
  ASSERT_TRUE(moved);
  EXPECT_EQ(Names(*moved), (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(NameCacheTest, ANameAddedRightAfterTheFirstReadIsListedAtTheNextUse) {
  // The directory changed a moment ago, so its times cannot tell a change
  // within the same tick of the clock: where watches can be had it is
  // watched from its first read on, else read again at its second use; in
  // the host's order or not, and whether the first listing is still held
  // or not.
  struct Case {
    const char* dir;
    bool watch;
    bool inHostOrder;
    bool holdFirst;
  } cases[] = {
      {"c/w1", true, false, false}, {"c/w2", true, true, false},   {"c/w3", true, false, true},
      {"c/w4", true, true, true},   {"c/u1", false, false, false}, {"c/u2", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    tree.File(std::string(c.dir) + "/a");
    NameCache cache(c.watch);
    std::optional<platform::HostListing> first;
    {
      auto listed = cache.Listing(tree.Path(c.dir), c.inHostOrder);
      ASSERT_TRUE(listed);
      if (c.holdFirst) first.emplace(std::move(*listed));
      EXPECT_EQ(cache.Watched(), c.watch ? 1u : 0u);
    }
    tree.File(std::string(c.dir) + "/b");
    auto next = cache.Listing(tree.Path(c.dir), c.inHostOrder);
    ASSERT_TRUE(next);
    EXPECT_EQ(Names(*next), (std::set<std::string>{"a", "b"}));
    if (first) {
      EXPECT_EQ(Names(*first), (std::set<std::string>{"a"}));
    }
    EXPECT_EQ(cache.Watched(), c.watch ? 1u : 0u);
  }
}

TEST_F(NameCacheTest, TheCacheIsBounded) {
  const std::size_t dirs = NameCache::kMaxDirectories + 20;
  for (std::size_t i = 0; i < dirs; ++i) tree.Dir("c/D/d" + std::to_string(i));
  NameCache cache;
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < dirs; ++i)
      ASSERT_TRUE(cache.Listing(tree.Path("c/D/d" + std::to_string(i)), false));
  EXPECT_LE(cache.Directories(), NameCache::kMaxDirectories);
  EXPECT_LE(cache.Watched(), NameCache::kMaxDirectories);
  // What was dropped is read again when asked for.
  tree.File("c/D/d0/late");
  auto first = cache.Listing(tree.Path("c/D/d0"), false);
  ASSERT_TRUE(first);
  EXPECT_EQ(Names(*first), (std::set<std::string>{"late"}));
}

// Past the bound on names, the largest directory stays while small ones
// come and go around it: walking to it and listing it again reads neither
// it nor the directory last used again.
TEST_F(NameCacheTest, TheLargestTableOutlastsTheBoundOnNames) {
  for (int i = 0; i < 30; ++i) tree.File("c/BIG/f" + std::to_string(i));
  for (const char* d : {"c/S1", "c/S2", "c/S3"}) {
    tree.File(std::string(d) + "/a");
    tree.File(std::string(d) + "/b");
  }
  // Unwatched tables, trusted at once.
  NameCache cache(false, 0, 5);
  auto big = cache.Listing(tree.Path("c/BIG"), true);
  ASSERT_TRUE(big);
  for (const char* d : {"c", "c/S1", "c/S2", "c/S3"}) ASSERT_TRUE(cache.Listing(tree.Path(d), false)) << d;
  auto again = cache.Listing(tree.Path("c/BIG"), true);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Names(), big->Names());  // the same table, not a new read
  auto last = cache.Listing(tree.Path("c/S3"), false);
  ASSERT_TRUE(last);
  EXPECT_EQ(Names(*last), (std::set<std::string>{"a", "b"}));
  // 30 + 2 + 2 + 2 + 2 names: only what fits in 5 beside the largest stays.
  EXPECT_LE(cache.Directories(), 3u);
}

}  // namespace
}  // namespace tolv::test
