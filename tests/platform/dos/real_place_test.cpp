// Rights follow the real place: every change the layer makes through a
// link is judged by where the link really leads (a write-protected drive,
// outside every drive, or the same drive), and a link as the last name is
// never written or removed through.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>

#include "platform/dos/host_file.h"
#include "platform/dos/real_place.h"
#include "support/dos_fixture.h"
#include "support/tree_snapshot.h"

namespace tolv::test {
namespace {

namespace fs = std::filesystem;
using platform::HostDos;
using platform::HostFile;

// C: writable, D: write-protected, "out" outside every drive. C: holds a
// link into each: ROLINK (D:), OUTLINK (out), INLINK (C: itself).
struct LinkTree {
  TempTree tree;
  LinkTree() {
    for (const char* dir : {"c/REAL", "d/RODIR", "out/OUTDIR"}) {
      tree.File(std::string(dir) + "/f.txt", "precious");
      tree.Dir(std::string(dir) + "/sub");
    }
    tree.File("c/local.txt", "local");
    fs::create_directory_symlink(tree.Path("c/REAL"), tree.Path("c/INLINK"));
    fs::create_directory_symlink(tree.Path("d/RODIR"), tree.Path("c/ROLINK"));
    fs::create_directory_symlink(tree.Path("out/OUTDIR"), tree.Path("c/OUTLINK"));
  }
  HostDos Host() const { return HostDos({Drive('C', tree.Path("c")), Drive('D', tree.Path("d"), true)}); }
};

// The working directory follows the drives: DosTest puts it back.
using RealPlaceTest = DosTest;

int Code(const Result<bool>& r) { return r ? 0 : ErrorNumber(r.code()); }

// Writes "new" through a file of the program's own statements.
int WriteThrough(Result<HostFile> opened) {
  if (!opened) return ErrorNumber(opened.code());
  if (auto w = opened->Write("new"); !w) return ErrorNumber(w.code());
  return Code(opened->Close());
}

TEST_F(RealPlaceTest, EveryChangeThroughALinkIsJudgedByWhereItLeads) {
  struct Operation {
    const char* what;
    bool changesSomething;  // where it may, the operation leaves a trace in the linked directory
    std::function<int(HostDos&, const std::string& dos, const fs::path& host)> run;
  };
  const Operation operations[] = {
      {"make a directory", true,
       [](HostDos& h, const std::string& d, const fs::path&) { return Code(h.MakeDir(d + "\\NEW")); }},
      {"remove a directory", true,
       [](HostDos& h, const std::string& d, const fs::path&) { return Code(h.RemoveDir(d + "\\SUB")); }},
      {"delete a file", true,
       [](HostDos& h, const std::string& d, const fs::path&) { return Code(h.DeleteFile(d + "\\F.TXT")); }},
      {"rename in it", true,
       [](HostDos& h, const std::string& d, const fs::path&) {
         return Code(h.Rename(d + "\\F.TXT", d + "\\G.TXT"));
       }},
      {"move into it", true,
       [](HostDos& h, const std::string& d, const fs::path&) {
         return Code(h.Rename("C:\\LOCAL.TXT", d + "\\LOCAL.TXT"));
       }},
      {"move out of it", true,
       [](HostDos& h, const std::string& d, const fs::path&) {
         return Code(h.Rename(d + "\\F.TXT", "C:\\OUT.TXT"));
       }},
      {"copy a new file", true,
       [](HostDos& h, const std::string& d, const fs::path&) {
         return ErrorNumber(h.CopyFile("C:\\LOCAL.TXT", d + "\\NEW.TXT", 4096).code);
       }},
      {"copy over a file", true,
       [](HostDos& h, const std::string& d, const fs::path&) {
         return ErrorNumber(h.CopyFile("C:\\LOCAL.TXT", d + "\\F.TXT", 4096).code);
       }},
      {"write test", false,
       [](HostDos& h, const std::string& d, const fs::path&) {
         if (!h.ChangeDir(d)) return -1;
         return Code(h.WriteTest('C', "LIKE-WOW.TLV"));
       }},
      {"replace a file", true,
       [](HostDos& h, const std::string&, const fs::path& p) {
         return WriteThrough(HostFile::OpenReplace(p / "f.txt", h.Places()));
       }},
      {"create a file", true,
       [](HostDos& h, const std::string&, const fs::path& p) {
         return WriteThrough(HostFile::OpenReplace(p / "NEW.l@g", h.Places()));
       }},
      {"append to a file", true,
       [](HostDos& h, const std::string&, const fs::path& p) {
         return WriteThrough(HostFile::OpenAppend(p / "f.txt", h.Places()));
       }},
      {"remove a file", true,
       [](HostDos& h, const std::string&, const fs::path& p) {
         return Code(platform::RemoveHostFile(p / "f.txt", h.Places()));
       }},
  };
  struct Link {
    const char* name;
    const char* realDir;  // where it leads
    int code;             // what every change through it gives
  };
  const Link links[] = {{"ROLINK", "d/RODIR", 70}, {"OUTLINK", "out/OUTDIR", 70}, {"INLINK", "c/REAL", 0}};
  for (const Operation& op : operations) {
    for (const Link& link : links) {
      LinkTree fresh;  // every case on its own tree
      HostDos host = fresh.Host();
      const auto d = SnapshotTree(fresh.tree.Path("d"));
      const auto out = SnapshotTree(fresh.tree.Path("out"));
      const auto linked = SnapshotTree(fresh.tree.Path(link.realDir));
      const int code = op.run(host, std::string("C:\\") + link.name, fresh.tree.Path("c") / link.name);
      EXPECT_EQ(code, link.code) << op.what << " through " << link.name;
      EXPECT_TRUE(SnapshotTree(fresh.tree.Path("d")) == d) << op.what << " through " << link.name;
      EXPECT_TRUE(SnapshotTree(fresh.tree.Path("out")) == out) << op.what << " through " << link.name;
      if (link.code == 0) {
        EXPECT_EQ(SnapshotTree(fresh.tree.Path(link.realDir)) != linked, op.changesSomething) << op.what;
      }
      EXPECT_EQ(fresh.tree.Read("c/local.txt").empty(),
                link.code == 0 && std::string(op.what) == "move into it")
          << op.what << " through " << link.name;
    }
  }
}

TEST_F(RealPlaceTest, ALinkAsTheLastNameIsReplacedOrRemovedItselfNeverWrittenThrough) {
  struct Link {
    const char* leadsTo;
  } links[] = {{"d/RODIR/f.txt"}, {"out/OUTDIR/f.txt"}, {"c/REAL/f.txt"}};
  for (const Link& link : links) {
    LinkTree fresh;
    fresh.tree.Dir("c/T");
    fs::create_symlink(fresh.tree.Path(link.leadsTo), fresh.tree.Path("c/T/keep.txt"));
    HostDos host = fresh.Host();
    // Copying onto the link's name replaces the link by the copy.
    EXPECT_EQ(host.CopyFile("C:\\LOCAL.TXT", "C:\\T\\KEEP.TXT", 4096).code, DosError::None) << link.leadsTo;
    EXPECT_FALSE(fs::is_symlink(fresh.tree.Path("c/T/keep.txt"))) << link.leadsTo;
    EXPECT_EQ(fresh.tree.Read("c/T/keep.txt"), "local");
    EXPECT_EQ(fresh.tree.Read(link.leadsTo), "precious") << link.leadsTo;
    // Deleting a link removes the link alone.
    fs::remove(fresh.tree.Path("c/T/keep.txt"));
    fs::create_symlink(fresh.tree.Path(link.leadsTo), fresh.tree.Path("c/T/keep.txt"));
    EXPECT_TRUE(host.DeleteFile("C:\\T\\KEEP.TXT")) << link.leadsTo;
    EXPECT_FALSE(fresh.tree.Exists("c/T/keep.txt"));
    EXPECT_EQ(fresh.tree.Read(link.leadsTo), "precious") << link.leadsTo;
    // The program's own files are never written through a link either.
    fs::create_symlink(fresh.tree.Path(link.leadsTo), fresh.tree.Path("c/T/T.l@g"));
    auto append = HostFile::OpenAppend(fresh.tree.Path("c/T/T.l@g"), host.Places());
    EXPECT_FALSE(append) << link.leadsTo;
    EXPECT_EQ(WriteThrough(HostFile::OpenReplace(fresh.tree.Path("c/T/T.l@g"), host.Places())), 0);
    EXPECT_FALSE(fs::is_symlink(fresh.tree.Path("c/T/T.l@g")));
    EXPECT_EQ(fresh.tree.Read(link.leadsTo), "precious") << link.leadsTo;
  }
}

TEST_F(RealPlaceTest, ReadingAndListingThroughLinksStayAllowed) {
  LinkTree t;
  HostDos host = t.Host();
  for (const char* link : {"C:\\ROLINK", "C:\\OUTLINK", "C:\\INLINK"}) {
    auto found = host.Find(std::string(link) + "\\*.*", 0x37);
    ASSERT_TRUE(found) << link;
    EXPECT_EQ(found->size(), 2u) << link;
    EXPECT_TRUE(host.ChangeDir(link)) << link;
    auto opened = HostFile::OpenRead(host.CurrentHostDir() / "f.txt");
    EXPECT_TRUE(opened) << link;
  }
}

// The drive a real place belongs to is the one with the longest real root
// that holds it, whatever path its mapping was written with.
TEST_F(RealPlaceTest, TheLongestRealRootDecides) {
  LinkTree t;
  TempTree& tree = t.tree;
  tree.Dir("c/REAL/inner");
  fs::create_directory_symlink(tree.Path("c"), tree.Path("c-by-link"));
  struct Case {
    std::vector<platform::DriveMapping> drives;
    const char* dir;
    int code;
  } cases[] = {
      // A write-protected drive inside a writable one, mapped through a link.
      {{Drive('C', tree.Path("c")), Drive('E', tree.Path("c-by-link/REAL"), true)}, "c/REAL/inner", 70},
      {{Drive('C', tree.Path("c")), Drive('E', tree.Path("c-by-link/REAL"), true)}, "c", 0},
      // A writable drive inside a write-protected one.
      {{Drive('D', tree.Root(), true), Drive('C', tree.Path("c-by-link"))}, "c/REAL", 0},
      {{Drive('D', tree.Root(), true), Drive('C', tree.Path("c-by-link"))}, "out", 70},
      // No drive at all holds it.
      {{Drive('C', tree.Path("c"))}, "out", 70},
  };
  for (const auto& c : cases) {
    platform::WritePlaces places(c.drives);
    auto opened = places.OpenForWriting(tree.Path(c.dir));
    EXPECT_EQ(opened ? 0 : ErrorNumber(opened.code()), c.code) << c.dir;
  }
  platform::WritePlaces places({Drive('C', tree.Path("c"))});
  EXPECT_EQ(places.OpenForWriting(tree.Path("c/none")).code(), DosError::PathNotFound);
  EXPECT_EQ(places.OpenForWriting(tree.Path("c/local.txt")).code(), DosError::PathNotFound);
}

// The check is made on the open directory and the change relative to it:
// a link put in the directory's place after it was opened is not followed.
TEST_F(RealPlaceTest, ADirectorySwappedForALinkAfterTheCheckDoesNotWin) {
  LinkTree t;
  TempTree& tree = t.tree;
  platform::WritePlaces places({Drive('C', tree.Path("c")), Drive('D', tree.Path("d"), true)});
  auto opened = places.OpenForWriting(tree.Path("c/REAL"));
  ASSERT_TRUE(opened);
  fs::rename(tree.Path("c/REAL"), tree.Path("c/MOVED"));
  fs::create_directory_symlink(tree.Path("d/RODIR"), tree.Path("c/REAL"));
  ASSERT_EQ(unlinkat(opened->fd(), "f.txt", 0), 0);
  EXPECT_EQ(tree.Read("d/RODIR/f.txt"), "precious");
  EXPECT_FALSE(tree.Exists("c/MOVED/f.txt"));
}

// A directory checked before is judged again where it is now: moved out of
// every drive (a link left in its place), or removed, it is no longer
// written; put back, it is again.
TEST_F(RealPlaceTest, ADirectoryCheckedBeforeIsJudgedWhereItIsNow) {
  LinkTree t;
  TempTree& tree = t.tree;
  platform::WritePlaces places({Drive('C', tree.Path("c")), Drive('D', tree.Path("d"), true)});
  auto code = [&](const char* dir) {
    auto opened = places.OpenForWriting(tree.Path(dir));
    return opened ? DosError::None : opened.code();
  };
  ASSERT_EQ(code("c/REAL"), DosError::None);
  ASSERT_EQ(code("c/REAL"), DosError::None);
  fs::rename(tree.Path("c/REAL"), tree.Path("out/MOVED"));
  fs::create_directory_symlink(tree.Path("out/MOVED"), tree.Path("c/REAL"));
  EXPECT_EQ(code("c/REAL"), DosError::WriteProtected);
  fs::remove(tree.Path("c/REAL"));
  fs::rename(tree.Path("out/MOVED"), tree.Path("c/REAL"));
  EXPECT_EQ(code("c/REAL"), DosError::None);
  // Held open while it goes: the open directory is no longer anywhere.
  auto held = places.OpenForWriting(tree.Path("c/REAL"));
  ASSERT_TRUE(held);
  fs::remove_all(tree.Path("c/REAL"));
  EXPECT_EQ(places.CheckOpen(held->fd(), tree.Path("c/REAL")), DosError::PathNotFound);
}

// While the files of one command are copied or moved with the directories
// held open, each file still goes where its names lead at that moment, and
// only where that place may be written: what happens to the directories
// between two files gives the same outcome, on the same tree, as it does
// without the hold.
TEST_F(RealPlaceTest, DirectoriesHeldForACommandAreJudgedAgainForEveryFile) {
  // The changes between the first file and the second; links are relative,
  // so that two trees can be compared.
  struct Change {
    const char* what;
    std::function<void(const TempTree&)> make;
    int copyCode;  // what the second copy into C:\REAL gives
  };
  const Change changes[] = {
      {"nothing", [](const TempTree&) {}, 0},
      {"moved out of every drive, a link left in its place",
       [](const TempTree& t) {
         fs::rename(t.Path("c/REAL"), t.Path("out/MOVED"));
         fs::create_directory_symlink("../out/MOVED", t.Path("c/REAL"));
       },
       70},
      {"replaced by a link onto the write-protected drive",
       [](const TempTree& t) {
         fs::rename(t.Path("c/REAL"), t.Path("c/OLD"));
         fs::create_directory_symlink("../d/RODIR", t.Path("c/REAL"));
       },
       70},
      {"replaced by a new directory",
       [](const TempTree& t) {
         fs::rename(t.Path("c/REAL"), t.Path("c/OLD"));
         fs::create_directory(t.Path("c/REAL"));
       },
       0},
      {"removed", [](const TempTree& t) { fs::remove_all(t.Path("c/REAL")); }, 76},
      {"the drive's root link pointed at another directory",
       [](const TempTree& t) {
         fs::remove(t.Path("croot"));
         fs::create_directory_symlink("out", t.Path("croot"));
       },
       0},
  };
  struct Operation {
    const char* what;
    std::function<int(HostDos&, int file)> run;
  };
  auto n = [](const char* pattern, int file) {
    std::string s(pattern);
    s[s.find('#')] = static_cast<char>('0' + file);
    return s;
  };
  const Operation operations[] = {
      {"copy into it",
       [&](HostDos& h, int i) {
         return ErrorNumber(h.CopyFile("C:\\LOCAL.TXT", n("C:\\REAL\\N#.TXT", i), 4096).code);
       }},
      {"move into it",
       [&](HostDos& h, int i) { return Code(h.Rename(n("C:\\L#.TXT", i), n("C:\\REAL\\L#.TXT", i))); }},
      {"move out of it",
       [&](HostDos& h, int i) { return Code(h.Rename(n("C:\\REAL\\F#.TXT", i), n("C:\\DEST\\F#.TXT", i))); }},
      {"delete in it", [&](HostDos& h, int i) { return Code(h.DeleteFile(n("C:\\REAL\\F#.TXT", i))); }},
  };
  struct Outcome {
    int first = -1, second = -1;
    std::map<std::string, std::string> tree;
  };
  auto run = [&](const Operation& op, const Change& change, bool held) {
    TempTree t;
    for (int i : {1, 2}) {
      t.File(n("c/REAL/F#.TXT", i), "precious");
      t.File(n("c/L#.TXT", i), "moved");
    }
    t.File("c/LOCAL.TXT", "local");
    t.Dir("c/DEST");
    t.Dir("d/RODIR");
    t.Dir("out/REAL");
    t.File("out/LOCAL.TXT", "other");
    fs::create_directory_symlink("c", t.Path("croot"));
    HostDos host({Drive('C', t.Path("croot")), Drive('D', t.Path("d"), true)});
    Outcome o;
    {
      std::optional<HostDos::PlacesHold> hold;
      if (held) hold.emplace(host);
      o.first = op.run(host, 1);
      change.make(t);
      o.second = op.run(host, 2);
    }
    o.tree = SnapshotTree(t.Path(""));
    return o;
  };
  for (const Operation& op : operations) {
    for (const Change& change : changes) {
      const Outcome held = run(op, change, true), unheld = run(op, change, false);
      EXPECT_EQ(held.first, 0) << op.what << ", " << change.what;
      EXPECT_EQ(held.second, unheld.second) << op.what << ", " << change.what;
      EXPECT_TRUE(held.tree == unheld.tree) << op.what << ", " << change.what;
      if (std::string(op.what) == "copy into it") {
        EXPECT_EQ(held.second, change.copyCode) << change.what;
      }
    }
  }
}

}  // namespace
}  // namespace tolv::test
