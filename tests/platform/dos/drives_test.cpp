// TOLV_DRIVES and its default.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos/host_dos.h"

namespace tolv::platform {
namespace {

// Checks the parser of drive lists on literal strings, then the function that reads the list from
// the environment. The parser tests need no set-up. The environment tests change TOLV_DRIVES and
// HOME for the whole process, so they run in a fixture that saves both values beforehand.
TEST(Drives, ParseEntries) {
  auto drives = ParseDrives("A=/media/usb;c=/home/ann;D:ro=/;E=;F=/a=b/c;;junk;1=/x;G:rw=/y;H:RO=/z/");
  ASSERT_EQ(drives.size(), 6u);
  // E keeps a drive with an empty root, F shows that only the first = splits an entry, and H that
  // the flag counts in capitals too and that /z/ loses its last slash.
  struct Expect {
    char letter;
    const char* root;
    bool readOnly;
  } want[] = {{'A', "/media/usb", false}, {'C', "/home/ann", false}, {'D', "/", true},
              {'E', "", false},           {'F', "/a=b/c", false},    {'H', "/z", true}};
  std::size_t i = 0;
  for (const auto& w : want) {
    while (i < drives.size() && drives[i].letter != w.letter) ++i;
    ASSERT_LT(i, drives.size()) << w.letter;
    EXPECT_EQ(drives[i].root, HostPath(w.root)) << w.letter;
    EXPECT_EQ(drives[i].readOnly, w.readOnly) << w.letter;
  }
  // "G:rw" is no known flag: skipped.
  for (const auto& d : drives) EXPECT_NE(d.letter, 'G');
}

TEST(Drives, LaterEntryForALetterWins) {
  auto drives = ParseDrives("C=/one;C:ro=/two");
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0].root, HostPath("/two"));
  EXPECT_TRUE(drives[0].readOnly);
}

class DrivesEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("TOLV_DRIVES")) saved_ = v;
    if (const char* h = std::getenv("HOME")) home_ = h;
  }
  void TearDown() override {
    if (saved_)
      setenv("TOLV_DRIVES", saved_->c_str(), 1);
    else
      unsetenv("TOLV_DRIVES");
    if (home_) setenv("HOME", home_->c_str(), 1);
  }
  // No value means the variable was unset, which differs from one set to an empty string.
  std::optional<std::string> saved_, home_;
};

TEST_F(DrivesEnvironment, DefaultIsHomeAndReadOnlyRoot) {
  setenv("HOME", "/home/someone", 1);
  for (const char* value : {static_cast<const char*>(nullptr), "", "nonsense"}) {
    if (value)
      setenv("TOLV_DRIVES", value, 1);
    else
      unsetenv("TOLV_DRIVES");
    auto drives = DrivesFromEnvironment();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].letter, 'C');
    EXPECT_EQ(drives[0].root, HostPath("/home/someone"));
    EXPECT_FALSE(drives[0].readOnly);
    EXPECT_EQ(drives[1].letter, 'D');
    EXPECT_EQ(drives[1].root, HostPath("/"));
    EXPECT_TRUE(drives[1].readOnly);
  }
  // One usable entry replaces the whole default: C and D are gone.
  setenv("TOLV_DRIVES", "X=/tmp", 1);
  auto drives = DrivesFromEnvironment();
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0].letter, 'X');
}

}  // namespace
}  // namespace tolv::platform
