// File copy and move: data, date and time, refusals, disk full, sparse
// files, long names kept.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/dos_fixture.h"
#include "support/tmpfs_mount.h"

namespace tolv::test {
namespace {

namespace fs = std::filesystem;
using platform::CopyHostFile;
using platform::HostDos;

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

std::size_t EntriesIn(const fs::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

class CopyTest : public DosTest {
 protected:
  HostDos Host() { return HostDos({Drive('C', tree.Path("c")), Drive('E', tree.Path("e"), true)}); }
  CopyTest() {
    tree.Dir("c");
    tree.Dir("e");
  }
};

TEST_F(CopyTest, CopiesDataAndDateButNotAttributes) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{3 << 20} + 17}) {
    std::string data = RandomBytes(size, static_cast<unsigned>(size));
    fs::path src = tree.File("c/src.bin", data);
    SetMtime(src, Utc(1996, 3, 15, 14, 5, 8));
    MakeReadOnly(src);
    auto out = CopyHostFile(src, tree.Path("c/dst.bin"), 4096);
    EXPECT_EQ(out.code, DosError::None) << size;
    EXPECT_EQ(out.stage, 2);
    EXPECT_EQ(tree.Read("c/dst.bin"), data) << size;
    struct stat st {};
    ASSERT_EQ(stat(tree.Path("c/dst.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, Utc(1996, 3, 15, 14, 5, 8));
    EXPECT_TRUE(st.st_mode & S_IWUSR) << "read-only attribute copied";
    EXPECT_EQ(EntriesIn(tree.Path("c")), 2u);
    fs::remove(src);
    fs::remove(tree.Path("c/dst.bin"));
  }
}

TEST_F(CopyTest, ReplacesAnOldTargetWhole) {
  fs::path src = tree.File("c/new.txt", "new contents");
  fs::path dst = tree.File("c/old.txt", "old contents that were longer");
  ASSERT_EQ(chmod(src.c_str(), 0600), 0);
  ASSERT_EQ(chmod(dst.c_str(), 0644), 0);
  auto out = CopyHostFile(src, dst, 4096);
  EXPECT_EQ(out.code, DosError::None);
  EXPECT_EQ(tree.Read("c/old.txt"), "new contents");
  // The source's permissions, not the old target's: never more readable.
  EXPECT_EQ(fs::status(dst).permissions() & fs::perms::all, fs::perms(0600));
  EXPECT_EQ(EntriesIn(tree.Path("c")), 2u);
}

TEST_F(CopyTest, Refusals) {
  tree.File("c/src.txt", "source");
  tree.File("c/locked.txt", "locked");
  MakeReadOnly(tree.Path("c/locked.txt"));
  tree.Dir("c/dir");
  ASSERT_EQ(mkfifo(tree.Path("c/fifo").c_str(), 0600), 0);
  ASSERT_EQ(link(tree.Path("c/src.txt").c_str(), tree.Path("c/hardlink.txt").c_str()), 0);
  fs::create_symlink("nowhere", tree.Path("c/dangling"));
  fs::create_symlink("/dev/zero", tree.Path("c/device"));
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    int code, stage;
  } cases[] = {
      {"missing source", "c/none.txt", "c/x.txt", 53, 1},
      {"source dir missing", "c/nodir/none.txt", "c/x.txt", 76, 1},
      {"source is a pipe", "c/fifo", "c/x.txt", 75, 1},  // must not block
      {"source is a directory", "c/dir", "c/x.txt", 75, 1},
      {"source is a device", "c/device", "c/x.txt", 75, 1},  // never reads on and on
      {"source is a dangling link", "c/dangling", "c/x.txt", 53, 1},
      {"read-only target", "c/src.txt", "c/locked.txt", 87, 2},
      {"onto itself", "c/src.txt", "c/src.txt", 75, 2},
      {"onto a hard link of itself", "c/src.txt", "c/hardlink.txt", 75, 2},
      {"onto a directory", "c/src.txt", "c/dir", 75, 2},
      {"target directory missing", "c/src.txt", "c/nodir/x.txt", 76, 2},
  };
  for (const auto& c : cases) {
    auto out = CopyHostFile(tree.Path(c.from), tree.Path(c.to), 4096);
    EXPECT_EQ(ErrorNumber(out.code), c.code) << c.what;
    EXPECT_EQ(out.stage, c.stage) << c.what;
  }
  EXPECT_EQ(tree.Read("c/src.txt"), "source");
  EXPECT_EQ(tree.Read("c/locked.txt"), "locked");
  EXPECT_FALSE(tree.Exists("c/x.txt"));
  EXPECT_EQ(EntriesIn(tree.Path("c")), 7u);
}

TEST_F(CopyTest, DiskFullKeepsTheOldTarget) {
  std::string data = RandomBytes(5 << 20, 3);
  tree.File("c/big.bin", data);
  tree.File("c/target.bin", "the old target");
  for (std::int64_t limit : {std::int64_t{0}, std::int64_t{4096}, std::int64_t{(5 << 20) - 1}}) {
    for (const char* target : {"c/target.bin", "c/fresh.bin"}) {
      auto out = CopyHostFile(tree.Path("c/big.bin"), tree.Path(target), 4096, limit);
      EXPECT_EQ(out.code, DosError::DiskFull) << limit << target;
      EXPECT_EQ(out.stage, 2);
    }
    EXPECT_EQ(tree.Read("c/target.bin"), "the old target");
    EXPECT_FALSE(tree.Exists("c/fresh.bin"));
    EXPECT_EQ(EntriesIn(tree.Path("c")), 2u) << "a temporary was left";
  }
  EXPECT_EQ(CopyHostFile(tree.Path("c/big.bin"), tree.Path("c/fresh.bin"), 4096, 5 << 20).code,
            DosError::None);
  EXPECT_EQ(tree.Read("c/fresh.bin"), data);
}

TEST_F(CopyTest, SparseFilesStaySparse) {
  fs::path src = tree.Path("c/sparse.img");
  {
    int fd = open(src.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "head", 4, 0), 4);
    ASSERT_EQ(pwrite(fd, "tail", 4, (5LL << 30)), 4);
    close(fd);
  }
  auto out = CopyHostFile(src, tree.Path("c/copy.img"), 4096);
  ASSERT_EQ(out.code, DosError::None);
  struct stat st {};
  ASSERT_EQ(stat(tree.Path("c/copy.img").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, (5LL << 30) + 4);
  EXPECT_LT(st.st_blocks * 512, 64LL << 20);
  int fd = open(tree.Path("c/copy.img").c_str(), O_RDONLY);
  char buf[4];
  EXPECT_EQ(pread(fd, buf, 4, 5LL << 30), 4);
  EXPECT_EQ(std::string(buf, 4), "tail");
  EXPECT_EQ(pread(fd, buf, 4, 0), 4);
  EXPECT_EQ(std::string(buf, 4), "head");
  close(fd);
}

// Files that say they are empty but are not, as in /proc, are read to
// their end; a read that would wait is refused.
TEST_F(CopyTest, FilesThatDoNotTellTheirLength) {
  auto out = CopyHostFile("/proc/self/status", tree.Path("c/status.txt"), 4096);
  ASSERT_EQ(out.code, DosError::None);
  EXPECT_EQ(tree.Read("c/status.txt").rfind("Name:", 0), 0u);
  tree.File("c/empty.txt");
  EXPECT_EQ(CopyHostFile(tree.Path("c/empty.txt"), tree.Path("c/copy.txt"), 4096).code, DosError::None);
  EXPECT_EQ(fs::file_size(tree.Path("c/copy.txt")), 0u);
}

TEST_F(CopyTest, DosNamesKeepLongHostNames) {
  tree.File("c/My Report.txt", "report");
  tree.Dir("c/out");
  tree.Dir("c/busy");
  tree.File("c/busy/MYREPO~1.TXT", "other");
  HostDos host = Host();
  // The alias as target: the copy takes the source's host name.
  EXPECT_EQ(host.CopyFile("C:\\MYREPO~1.TXT", "C:\\OUT\\MYREPO~1.TXT", 4096).code, DosError::None);
  EXPECT_EQ(tree.Read("c/out/My Report.txt"), "report");
  // Another name: taken as given.
  EXPECT_EQ(host.CopyFile("C:\\MYREPO~1.TXT", "C:\\OUT\\plain.txt", 4096).code, DosError::None);
  EXPECT_EQ(tree.Read("c/out/plain.txt"), "report");
  // The alias names an existing file there: that file is the target.
  EXPECT_EQ(host.CopyFile("C:\\MYREPO~1.TXT", "C:\\BUSY\\MYREPO~1.TXT", 4096).code, DosError::None);
  EXPECT_EQ(tree.Read("c/busy/MYREPO~1.TXT"), "report");
  EXPECT_FALSE(tree.Exists("c/busy/My Report.txt"));
  // A write-protected target drive, a read-only target.
  auto out = host.CopyFile("C:\\MYREPO~1.TXT", "E:\\X.TXT", 4096);
  EXPECT_EQ(out.code, DosError::WriteProtected);
  EXPECT_EQ(out.stage, 2);
  EXPECT_TRUE(fs::is_empty(tree.Path("e")));
  MakeReadOnly(tree.Path("c/out/plain.txt"));
  EXPECT_EQ(host.CopyFile("C:\\MYREPO~1.TXT", "C:\\OUT\\PLAIN.TXT", 4096).code, DosError::ReadOnlyExists);
  EXPECT_EQ(host.CopyFile("C:\\NONE.TXT", "C:\\OUT\\X.TXT", 4096).stage, 1);
}

// The source's host name is kept for an alias target only where it would
// be that alias in the target and leave every other entry there its DOS
// name; otherwise a file already there would change its name (and lose
// its description), so the target is made under the DOS name as given.
TEST_F(CopyTest, AnAliasTargetNeverChangesTheNamesOfTheFilesThere) {
  struct Case {
    const char* what;
    std::vector<const char*> sources;  // in c/src
    const char* there;                 // the one file already in c/dst
    const char* thereDos;              // its DOS name, before and after
    const char* from;                  // DOS name of the source in C:\SRC
    const char* made;                  // the host name the target gets
  } cases[] = {
      {"a name differing only in case", {"A.TXT", "a.txt"}, "a.txt", "A.TXT", "A~1.TXT", "A~1.TXT"},
      {"a long name sorting before one there",
       {"Documents-a", "Documents-b"},
       "Documents-c",
       "DOCUME~1",
       "DOCUME~2",
       "DOCUME~2"},
      {"a long name that keeps its alias",
       {"Documents-a", "Documents-b"},
       "other.txt",
       "OTHER.TXT",
       "DOCUME~1",
       "Documents-a"},
  };
  for (bool move : {false, true}) {
    for (const auto& c : cases) {
      const std::string what = std::string(move ? "move: " : "copy: ") + c.what;
      fs::remove_all(tree.Path("c"));
      for (const char* name : c.sources) tree.File(std::string("c/src/") + name, name);
      tree.File(std::string("c/dst/") + c.there, "already there");
      const std::string source = std::string("C:\\SRC\\") + c.from;
      const std::string target = std::string("C:\\DST\\") + c.from;
      {
        HostDos host = Host();
        if (move) {
          EXPECT_TRUE(host.Rename(source, target)) << what;
        } else {
          EXPECT_EQ(host.CopyFile(source, target, 4096).code, DosError::None) << what;
        }
      }
      EXPECT_EQ(tree.Read(std::string("c/dst/") + c.there), "already there") << what;
      EXPECT_EQ(EntriesIn(tree.Path("c/dst")), 2u) << what;
      // Seen afresh: the file that was there keeps its DOS name, the new
      // one has the name it was given.
      HostDos fresh = Host();
      auto old = fresh.Resolve(std::string("C:\\DST\\") + c.thereDos);
      ASSERT_TRUE(old) << what;
      EXPECT_EQ(old->host.filename(), c.there) << what;
      auto made = fresh.Resolve(target);
      ASSERT_TRUE(made) << what;
      EXPECT_EQ(made->host.filename(), c.made) << what;
    }
  }
}

// Onto another file system the data goes through the kernel in pieces:
// every byte arrives at its own offset, across the pieces and around the
// holes of a sparse file, and the holes stay holes.
TEST_F(CopyTest, AcrossFileSystemsEveryByteArrivesAtItsOffset) {
  TmpfsMount other(tree.Path("t"), "48m");
  if (!other.Mounted()) GTEST_SKIP() << "another file system needs root (a tmpfs mount)";
  struct Piece {
    off_t at;
    std::size_t size;
  };
  struct Case {
    const char* name;
    std::vector<Piece> data;
    off_t length;  // with a hole at the end when longer than the data
  } cases[] = {
      {"whole.bin", {{0, (8 << 20) + 123}}, (8 << 20) + 123},
      {"sparse.bin", {{0, 4}, {(9 << 20) + 7, 4096}, {12 << 20, 4}}, (12 << 20) + 4},
      {"hole_at_end.bin", {{4096, 10000}}, 16 << 20},
  };
  for (const Case& c : cases) {
    const fs::path src = tree.Path("c") / c.name;
    int fd = open(src.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    unsigned seed = 1;
    for (const Piece& p : c.data) {
      const std::string bytes = RandomBytes(p.size, seed++);
      ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), p.at), static_cast<ssize_t>(bytes.size()));
    }
    ASSERT_EQ(ftruncate(fd, c.length), 0);
    close(fd);
    const fs::path copy = tree.Path("t") / c.name;
    ASSERT_EQ(CopyHostFile(src, copy, 4096).code, DosError::None) << c.name;
    EXPECT_TRUE(tree.Read(fs::relative(copy, tree.Path("")).string()) ==
                tree.Read(fs::relative(src, tree.Path("")).string()))
        << c.name;
    struct stat st {};
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, c.length) << c.name;
    std::int64_t data = 0;
    for (const Piece& p : c.data) data += static_cast<std::int64_t>(p.size);
    EXPECT_LT(st.st_blocks * 512, data + (1 << 20)) << c.name << ": the holes were filled";
    fs::remove(copy);
  }
}

// A copy, and a move to another file system (a copy and a delete), keep
// the source's permission bits without set-id and sticky bits, and its
// date; the read-only attribute is not copied. The process's umask plays
// no part.
TEST_F(CopyTest, PermissionsTravelWithCopiesAndMovesAcrossFileSystems) {
  TmpfsMount other(tree.Path("t"), "4m");
  struct Case {
    mode_t source, copy;
  } cases[] = {{0600, 0600},  {0640, 0640},  {0750, 0750},  {0755, 0755},
               {04755, 0755}, {02750, 0750}, {01644, 0644}, {0444, 0644}};
  const mode_t savedMask = umask(077);
  HostDos host({Drive('C', tree.Path("c")), Drive('T', tree.Path("t"))});
  for (const auto& c : cases) {
    const std::string label = std::to_string(c.source);
    fs::path src = tree.File("c/src.bin", "data");
    ASSERT_EQ(chmod(src.c_str(), c.source), 0);
    SetMtime(src, Utc(2001, 2, 3, 4, 5, 6));
    auto modeOf = [](const fs::path& p) {
      struct stat st {};
      EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
      return std::pair<mode_t, std::time_t>(st.st_mode & 07777, st.st_mtim.tv_sec);
    };
    const std::pair<mode_t, std::time_t> expected(c.copy, Utc(2001, 2, 3, 4, 5, 6));
    // A new file and one that replaces an older, more readable one.
    for (const char* target : {"c/new.bin", "c/old.bin"}) {
      if (std::string(target) == "c/old.bin") {
        ASSERT_EQ(chmod(tree.File(target, "old").c_str(), 0666), 0);
      }
      EXPECT_EQ(CopyHostFile(src, tree.Path(target), 4096).code, DosError::None) << label << target;
      EXPECT_EQ(modeOf(tree.Path(target)), expected) << label << target;
      fs::remove(tree.Path(target));
    }
    if (other.Mounted()) {
      EXPECT_EQ(host.Rename("C:\\SRC.BIN", "T:\\SRC.BIN").code(), DosError::NotSameDevice) << label;
      EXPECT_EQ(host.CopyFile("C:\\SRC.BIN", "T:\\SRC.BIN", 4096).code, DosError::None) << label;
      EXPECT_EQ(modeOf(tree.Path("t/src.bin")), expected) << label;
      fs::remove(tree.Path("t/src.bin"));
    }
    fs::permissions(src, fs::perms::owner_write, fs::perm_options::add);
    fs::remove(src);
  }
  umask(savedMask);
  if (!other.Mounted()) GTEST_SKIP() << "moves to another file system need root (a tmpfs mount)";
}

// An ACL as the kernel keeps it in system.posix_acl_access or _default:
// entries of (tag, permissions, id).
std::string AclBytes(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
  std::string bytes;
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  put(2, 4);
  for (const auto& [tag, perm, id] : entries) {
    put(tag, 2);
    put(perm, 2);
    put(id, 4);
  }
  return bytes;
}
constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMaskEntry = 0x10, kOther = 0x20,
                        kNoId = 0xffffffff, kNobody = 65534;

TEST_F(CopyTest, ACopyGetsNoAccessTheSourceDoesNotGive) {
  // The target directory hands "nobody may read" to every new file.
  const std::string inherit = AclBytes({{kUserObj, 7, kNoId},
                                        {kUser, 4, kNobody},
                                        {kGroupObj, 5, kNoId},
                                        {kMaskEntry, 5, kNoId},
                                        {kOther, 5, kNoId}});
  fs::path target = tree.Dir("c/SHARED");
  if (setxattr(target.c_str(), "system.posix_acl_default", inherit.data(), inherit.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no ACLs: " << std::strerror(errno);
  struct Case {
    const char* what;
    mode_t source;
    std::string sourceAcl;  // empty: none
    mode_t copy;
  };
  const Case cases[] = {
      {"a plain 0640 file", 0640, "", 0640},
      {"a plain 0600 file", 0600, "", 0600},
      // Its group bits (the mask) give more than its owning group has.
      {"a file whose ACL names a user", 0640,
       AclBytes({{kUserObj, 6, kNoId},
                 {kUser, 4, kNobody},
                 {kGroupObj, 0, kNoId},
                 {kMaskEntry, 4, kNoId},
                 {kOther, 0, kNoId}}),
       0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path src = tree.File("c/src.bin", "secret");
    ASSERT_EQ(chmod(src.c_str(), c.source), 0);
    if (!c.sourceAcl.empty()) {
      ASSERT_EQ(setxattr(src.c_str(), "system.posix_acl_access", c.sourceAcl.data(), c.sourceAcl.size(), 0),
                0);
    }
    // A new file and one that replaces an older one.
    for (const char* name : {"c/SHARED/new.bin", "c/SHARED/old.bin"}) {
      if (std::string(name).ends_with("old.bin")) tree.File(name, "old");
      ASSERT_EQ(CopyHostFile(src, tree.Path(name), 4096).code, DosError::None) << name;
      char acl[256];
      EXPECT_LT(getxattr(tree.Path(name).c_str(), "system.posix_acl_access", acl, sizeof acl), 0)
          << name << ": the copy keeps ACL entries";
      struct stat st {};
      ASSERT_EQ(stat(tree.Path(name).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, c.copy) << name;
      fs::remove(tree.Path(name));
    }
    fs::remove(src);
  }
}

TEST_F(CopyTest, MoveIsARename) {
  std::string data = RandomBytes(1 << 20, 9);
  tree.File("c/Long Holiday Photo.jpeg", data);
  tree.File("c/keep.txt", "keep");
  tree.File("c/other.txt", "other");
  tree.Dir("c/dest");
  tree.Dir("c/tree/sub");
  tree.File("e/ro.txt", "ro");
  struct stat before {};
  ASSERT_EQ(stat(tree.Path("c/Long Holiday Photo.jpeg").c_str(), &before), 0);
  tree.Dir("c/inuse");
  tree.Dir("c/nest/inner");
  HostDos host(
      {Drive('C', tree.Path("c")), Drive('E', tree.Path("e"), true), Drive('G', tree.Path("c/tree/sub"))});
  ASSERT_TRUE(host.ChangeDir("C:\\INUSE"));

  ASSERT_TRUE(host.Rename("C:\\LONGHO~1.JPE", "C:\\DEST\\LONGHO~1.JPE"));
  struct stat after {};
  ASSERT_EQ(stat(tree.Path("c/dest/Long Holiday Photo.jpeg").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // the same file: nothing copied
  EXPECT_FALSE(tree.Exists("c/Long Holiday Photo.jpeg"));

  struct Case {
    const char* what;
    const char* from;
    const char* to;
    int code;
  } cases[] = {
      {"existing target", "C:\\KEEP.TXT", "C:\\OTHER.TXT", 75},
      {"onto itself", "C:\\KEEP.TXT", "c:\\keep.txt", 75},
      {"missing source", "C:\\NONE.TXT", "C:\\X.TXT", 53},
      {"missing target dir", "C:\\KEEP.TXT", "C:\\NODIR\\X.TXT", 76},
      {"bad target name", "C:\\KEEP.TXT", "C:\\A B", 64},
      {"into its own subtree", "C:\\NEST", "C:\\NEST\\INNER\\NEST", 75},
      {"from a write-protected drive", "E:\\RO.TXT", "E:\\RO2.TXT", 70},
      {"onto a write-protected drive", "C:\\KEEP.TXT", "E:\\KEEP.TXT", 70},
      {"the root", "C:\\", "C:\\X", 75},
      {"a current directory", "C:\\INUSE", "C:\\MOVED", 75},
      {"a directory holding a drive", "C:\\TREE", "C:\\MOVED", 75},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumber(host.Rename(c.from, c.to).code()), c.code) << c.what;
  EXPECT_EQ(tree.Read("c/keep.txt"), "keep");
  EXPECT_EQ(tree.Read("c/other.txt"), "other");
  EXPECT_TRUE(tree.Exists("e/ro.txt"));
  ASSERT_TRUE(host.Rename("C:\\KEEP.TXT", "C:\\DEST\\kept.txt"));
  EXPECT_EQ(tree.Read("c/dest/kept.txt"), "keep");
}

// A move whose two names are located ahead of the rename acts on what that
// look found, and never on more: a target that appears meanwhile is left
// alone, a source that goes meanwhile is not looked for again, and a
// target that is there, or named by a pattern, is never taken as free.
TEST_F(CopyTest, AMoveLocatedAheadActsOnWhatTheLookFound) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    std::function<void(const TempTree&)> meanwhile;
    bool targetFree;
    int code;            // of the rename; -1: it is not tried (the move copies)
    const char* source;  // what then has the source's name ("" nothing)
    const char* target;  // what then has the target's name
  };
  const Case cases[] = {
      {"nothing changes", "C:\\MOVE.TXT", "C:\\DEST\\MOVE.TXT", [](const TempTree&) {}, true, 0, "", "moved"},
      {"the target is there", "C:\\MOVE.TXT", "C:\\DEST\\OLD.TXT", [](const TempTree&) {}, false, -1, "moved",
       "old"},
      {"the target appears after the look", "C:\\MOVE.TXT", "C:\\DEST\\MOVE.TXT",
       [](const TempTree& t) { t.File("c/dest/MOVE.TXT", "intruder"); }, true, 75, "moved", "intruder"},
      {"the source goes after the look", "C:\\MOVE.TXT", "C:\\DEST\\MOVE.TXT",
       [](const TempTree& t) { fs::remove(t.Path("c/MOVE.TXT")); }, true, 76, "", ""},
      {"a pattern as the target", "C:\\MOVE.TXT", "C:\\DEST\\*.TXT", [](const TempTree&) {}, false, -1,
       "moved", ""},
      {"no such source", "C:\\NONE.TXT", "C:\\DEST\\NONE.TXT", [](const TempTree&) {}, true, -1, "moved", ""},
      // A source the rename must not take is left to the copy.
      {"a read-only source", "C:\\RO.TXT", "C:\\DEST\\RO.TXT", [](const TempTree&) {}, true, -1, "moved", ""},
      {"a link as the source", "C:\\LINK.TXT", "C:\\DEST\\LINK.TXT", [](const TempTree&) {}, true, -1,
       "moved", ""},
      {"a pipe as the source", "C:\\PIPE", "C:\\DEST\\PIPE", [](const TempTree&) {}, true, -1, "moved", ""},
  };
  for (const Case& c : cases) {
    TempTree t;
    t.File("c/MOVE.TXT", "moved");
    t.File("c/dest/OLD.TXT", "old");
    chmod(t.File("c/RO.TXT", "read-only").c_str(), 0444);
    fs::create_symlink("MOVE.TXT", t.Path("c/LINK.TXT"));
    ASSERT_EQ(mkfifo(t.Path("c/PIPE").c_str(), 0644), 0);
    HostDos host({Drive('C', t.Path("c"))});
    HostDos::FileMove located = host.LocateFileMove(c.from, c.to);
    EXPECT_EQ(located.TargetFree(), c.targetFree) << c.what;
    c.meanwhile(t);
    const RenameOutcome renamed = host.RenameFile(located);
    EXPECT_EQ(renamed.kind == RenameKind::MustCopy  ? -1
              : renamed.kind == RenameKind::Renamed ? 0
                                                    : ErrorNumber(renamed.code),
              c.code)
        << c.what;
    const std::string targetName = std::string(c.to).substr(std::string(c.to).rfind('\\') + 1);
    // What has a name: a file's contents, "" for nothing, never read
    // through anything else (a pipe would wait).
    auto read = [&](const std::string& path) {
      if (!fs::is_symlink(t.Path(path)) && !t.Exists(path)) return std::string();
      return fs::is_regular_file(fs::symlink_status(t.Path(path))) ? t.Read(path)
                                                                   : std::string("<not a file>");
    };
    EXPECT_EQ(read("c/MOVE.TXT"), c.source) << c.what;
    if (targetName.find('*') == std::string::npos) {
      EXPECT_EQ(read("c/dest/" + targetName), c.target) << c.what;
    }
    EXPECT_EQ(read("c/dest/OLD.TXT"), "old") << c.what;
  }
}

}  // namespace
}  // namespace tolv::test
