// Rights follow the real place: every change the layer makes through a
// link is judged by where the link really leads (a write-protected drive,
// outside every drive, or the same drive), and a link as the last name is
// never written or removed through.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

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

}  // namespace
}  // namespace tolv::test
