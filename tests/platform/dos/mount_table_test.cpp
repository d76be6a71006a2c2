// Bind mounts are links: a path under a bind mount is told as it lies where
// the mounted directory itself is, read from a mount table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/mount_table.h"

namespace tolv::test {
namespace {

using platform::MountEntry;
using platform::ParseMountInfo;
using platform::PlaceUnderMounts;

TEST(MountTable, LinesGiveDeviceRootAndMountPointWithTheirEscapesUndone) {
  const std::vector<MountEntry> mounts = ParseMountInfo(
      "32 2 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
      "50 32 254:0 /x/d/RO\\040DIR /x/c/my\\134bind ro,relatime shared:1 - ext4 /dev/vda rw\n"
      "short line\n"
      "51 32 0:27 / /dev/shm rw - tmpfs tmpfs rw");
  ASSERT_EQ(mounts.size(), 3u);
  EXPECT_EQ(mounts[0].device, "254:0");
  EXPECT_EQ(mounts[1].root, "/x/d/RO DIR");
  EXPECT_EQ(mounts[1].mountPoint, "/x/c/my\\bind");
  EXPECT_EQ(mounts[2].mountPoint, "/dev/shm");
}

TEST(MountTable, APathUnderABindIsWhereTheMountedDirectoryLies) {
  const std::vector<MountEntry> table = {
      {"254:0", "/", "/"},
      {"0:27", "/", "/tmp"},                     // a tmpfs
      {"254:0", "/x/d/RODIR", "/x/c/BIND"},      // a bind within the root file system
      {"0:27", "/w/out", "/x/c/TMPBIND"},        // a bind of a directory of the tmpfs
      {"254:0", "/x/c/BIND/sub", "/x/c/TWICE"},  // a bind of a path that is itself a bind
      {"0:99", "/volume/data", "/data"},         // its file system is mounted nowhere else
      {"0:50", "/@", "/srv"},                    // subvolumes: no mount shows the whole file system
      {"0:50", "/@home", "/home"},
      {"0:50", "/@home/u/ro", "/srv/c/HOMEBIND"},
  };
  struct Case {
    const char* path;
    const char* place;
  };
  const Case cases[] = {
      {"/", "/"},
      {"/x/c", "/x/c"},
      {"/x/c/BIND", "/x/d/RODIR"},
      {"/x/c/BIND/sub/deeper", "/x/d/RODIR/sub/deeper"},
      {"/x/c/BINDER", "/x/c/BINDER"},  // a longer name is no path below the mount point
      {"/x/c/TMPBIND/f", "/tmp/w/out/f"},
      {"/tmp/w", "/tmp/w"},
      {"/x/c/TWICE/a", "/x/d/RODIR/sub/a"},
      {"/data/f", "/data/f"},
      {"/home/u", "/home/u"},
      {"/srv/c/HOMEBIND/f", "/home/u/ro/f"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceUnderMounts(table, c.path), c.place) << c.path;
}

TEST(MountTable, TheMountMadeLastAtAPointHidesTheOnesBelowIt) {
  const std::vector<MountEntry> table = {
      {"254:0", "/", "/"},
      {"254:0", "/x/d/RODIR", "/x/c/BIND"},
      {"0:27", "/", "/x/c/BIND"},  // a tmpfs mounted over the bind
  };
  EXPECT_EQ(PlaceUnderMounts(table, "/x/c/BIND/f"), "/x/c/BIND/f");
  // A table that leads round in a circle ends.
  const std::vector<MountEntry> circle = {{"1:1", "/a", "/b"}, {"1:1", "/", "/a"}, {"1:1", "/b", "/c"}};
  EXPECT_FALSE(PlaceUnderMounts(circle, "/b/f").empty());
}

}  // namespace
}  // namespace tolv::test
