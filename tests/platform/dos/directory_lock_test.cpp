// The directory lock around a log's read, merge and rewrite: a second
// holder waits for the first, and never for ever.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/dos/directory_lock.h"

namespace tolv::platform {
namespace {

class DirectoryLockTest : public ::testing::Test {
 protected:
  HostPath dir;
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolv-lock-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(DirectoryLockTest, ASecondHolderWaitsUntilTheFirstLetsGo) {
  auto first = std::make_unique<DirectoryLock>(dir);
  ASSERT_TRUE(first->Held());
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first.reset();
  });
  const auto start = std::chrono::steady_clock::now();
  DirectoryLock second(dir);
  const auto waited = std::chrono::steady_clock::now() - start;
  release.join();
  EXPECT_TRUE(second.Held());
  EXPECT_GE(waited, std::chrono::milliseconds(150));
}

TEST_F(DirectoryLockTest, ALockNeverLetGoIsPassedOverAndAMissingDirectoryLocksNothing) {
  const DirectoryLock first(dir);
  ASSERT_TRUE(first.Held());
  const DirectoryLock second(dir);
  EXPECT_FALSE(second.Held());
  const DirectoryLock missing(dir / "gone");
  EXPECT_FALSE(missing.Held());
}

TEST_F(DirectoryLockTest, AKeptDirectoryIsLockedAndLetGoLineByLineAndReopenedWhereItWasReplaced) {
  KeptDirectory kept(dir);
  {
    const DirectoryLock line(kept);
    ASSERT_TRUE(line.Held());
    EXPECT_FALSE(line.OpenedBefore());
    // Another holder of the same directory by its path is kept out.
    EXPECT_FALSE(DirectoryLock(dir).Held());
  }
  // Let go after each line, though the directory stays open.
  EXPECT_TRUE(DirectoryLock(dir).Held());
  {
    const DirectoryLock line(kept);
    EXPECT_TRUE(line.Held());
    EXPECT_TRUE(line.OpenedBefore());
  }
  // A directory put in the old one's place is the one locked after Reopen;
  // before it, the old one (now elsewhere) still is.
  std::filesystem::rename(dir, dir.native() + "-old");
  std::filesystem::create_directory(dir);
  {
    const DirectoryLock stale(kept);
    EXPECT_TRUE(DirectoryLock(dir).Held());
  }
  kept.Reopen();
  {
    const DirectoryLock line(kept);
    ASSERT_TRUE(line.Held());
    EXPECT_FALSE(DirectoryLock(dir).Held());
  }
  std::filesystem::remove_all(dir.native() + "-old");
}

}  // namespace
}  // namespace tolv::platform
