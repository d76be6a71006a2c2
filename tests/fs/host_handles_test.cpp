// The handles through which the layers above hold what the host found or
// opened: a move's located names, an open file.
#include <filesystem>
#include <optional>
#include <string>

#include "fs/dos_services.h"
#include "fs/host_files.h"
#include "fs/host_queries.h"
#include "support/dos_fixture.h"

namespace tolv::test {
namespace {

namespace fs = std::filesystem;

class HostHandlesTest : public DosTest {
 protected:
  HostHandlesTest() : host({Drive('C', tree.Dir("c"))}), dos(host) {
    tree.Dir("c/TO");
    host.StartInWorkingDirectory();
  }
  platform::HostDos host;
  DosServices dos;
};

// A located move renames only where its target's name was free and its
// source was there; otherwise the move has to copy, and nothing changes.
// Neither the look nor the rename touches the services' failure code.
TEST_F(HostHandlesTest, LocatedMoveRenamesOrAsksForACopy) {
  struct Case {
    const char* name;
    bool source;
    bool target;
    RenameKind renamed;
  } cases[] = {
      {"free target", true, false, RenameKind::Renamed},
      {"target taken", true, true, RenameKind::MustCopy},
      {"no source", false, false, RenameKind::MustCopy},
  };
  for (const auto& c : cases) {
    fs::remove_all(tree.Path("c/A.TXT"));
    fs::remove_all(tree.Path("c/TO/A.TXT"));
    if (c.source) tree.File("c/A.TXT", "moved");
    if (c.target) tree.File("c/TO/A.TXT", "kept");
    dos.ChangeDir("NOWHERE");
    FileMove move = dos.LocateFileMove("A.TXT", "TO\\A.TXT");
    EXPECT_EQ(move.TargetFree(), !c.target) << c.name;
    EXPECT_EQ(move.SourceIdentity().has_value(), c.source) << c.name;
    if (c.source) {
      EXPECT_EQ(move.SourceIdentity(), FileIdentityNow(dos, "A.TXT")) << c.name;
    }
    EXPECT_EQ(dos.RenameFile(move).kind, c.renamed) << c.name;
    EXPECT_EQ(dos.DosErrorCode(), DosError::PathNotFound) << c.name;
    EXPECT_EQ(fs::exists(tree.Path("c/A.TXT")), c.source && c.renamed != RenameKind::Renamed) << c.name;
    if (c.source) {
      EXPECT_EQ(tree.Read("c/TO/A.TXT"), c.target ? "kept" : "moved") << c.name;
    }
  }
}

// A handle that holds no located names (made empty, or moved from) asks
// for a copy and renames nothing.
TEST_F(HostHandlesTest, EmptyMoveAsksForACopy) {
  tree.File("c/A.TXT", "stays");
  FileMove located = dos.LocateFileMove("A.TXT", "TO\\A.TXT");
  const FileMove taken = std::move(located);
  FileMove empty;
  for (FileMove* move : {&empty, &located}) {
    EXPECT_FALSE(move->TargetFree());
    EXPECT_FALSE(move->SourceIdentity());
    EXPECT_EQ(dos.RenameFile(*move).kind, RenameKind::MustCopy);
  }
  EXPECT_TRUE(taken.TargetFree());
  EXPECT_EQ(tree.Read("c/A.TXT"), "stays");
}

// A replacement put in place by Close is open until then and not after;
// one dropped without Close leaves the old file, as does one abandoned.
TEST_F(HostHandlesTest, ReplacedFileTakesItsPlaceOnlyWhenClosed) {
  const fs::path path = tree.File("c/LOG.TXT", "old");
  {
    Result<OpenedFile> dropped = OpenResolvedFile(dos, path, OpenedFile::Use::Replace);
    ASSERT_TRUE(dropped);
    ASSERT_TRUE(dropped->Write("dropped"));
    Result<OpenedFile> abandoned = OpenResolvedFile(dos, path, OpenedFile::Use::Replace);
    ASSERT_TRUE(abandoned);
    ASSERT_TRUE(abandoned->Write("abandoned"));
    abandoned->Abandon();
    EXPECT_FALSE(abandoned->IsOpen());
  }
  EXPECT_EQ(tree.Read("c/LOG.TXT"), "old");
  Result<OpenedFile> file = OpenResolvedFile(dos, path, OpenedFile::Use::Replace);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->IsOpen());
  ASSERT_TRUE(file->Write("new"));
  EXPECT_EQ(tree.Read("c/LOG.TXT"), "old");
  EXPECT_TRUE(file->Close());
  EXPECT_FALSE(file->IsOpen());
  EXPECT_EQ(tree.Read("c/LOG.TXT"), "new");
  Result<OpenedFile> read = OpenHostFileToRead(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Length(), 3);
  EXPECT_TRUE(read->IsAt(path));
}

}  // namespace
}  // namespace tolv::test
