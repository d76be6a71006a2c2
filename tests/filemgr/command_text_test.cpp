// The texts and path pieces the commands build.
#include <gtest/gtest.h>

#include "filemgr/cmd_target.h"
#include "filemgr/cmd_text.h"

namespace tolv::cmd {
namespace {

// Compares the results of small text helpers with literal strings, without drives, keys or program
// state. The first test fixes the wording and spacing of the status lines, and the second runs one
// table of paths through four path helpers and then tries short answers against the drive check.
TEST(CommandTextTest, ProgressAndFailureLines) {
  // The name arrives padded to 12 characters and keeps its blanks, so "readme.txt" shows two of
  // its own plus the two before TO. Everything is upper-cased here, whereas CantLine leaves the
  // name as given.
  EXPECT_EQ(ProgressLine(false, "C:\\Util\\", "readme.txt  ", "a:\\games\\"),
            " COPYING C:\\UTIL\\README.TXT    TO  A:\\GAMES\\");
  EXPECT_EQ(ProgressLine(true, "C:\\", "a.b         ", "A:"), " MOVING C:\\A.B           TO  A:");
  EXPECT_EQ(CantLine(false, "readme.txt"),
            " CAN'T COPY readme.txt - PRESS ANY KEY FOR NEXT FILE OR [ESCAPE] TO QUIT ");
  EXPECT_EQ(CantLine(true, "a"), " CAN'T MOVE a - PRESS ANY KEY FOR NEXT FILE OR [ESCAPE] TO QUIT ");
}

TEST(CommandTextTest, PathPieces) {
  struct Case {
    const char* in;
    const char* cut;      // CutListingSuffix
    const char* spec;     // FileSpecification
    const char* listing;  // FullListingPath
    const char* target;   // TargetDirectoryText
  };
  for (const Case& c : {
           // The "\*.*" is cut only where something stands before it, so "\*.*" alone stays whole.
           Case{"C:\\UTIL\\*.*", "C:\\UTIL", "*.*", "C:\\UTIL\\*.*", "C:\\UTIL\\*.*\\"},
           Case{"C:\\*.*", "C:", "*.*", "C:\\*.*", "C:\\*.*\\"},
           Case{"\\*.*", "\\*.*", "*.*", "\\*.*", "\\*.*\\"},
           Case{"C:\\UTIL\\*.TXT", "C:\\UTIL\\*.TXT", "*.TXT", "C:\\UTIL\\*.TXT", "C:\\UTIL\\*.TXT\\"},
           Case{"A:", "A:", "", "A:", "A:"},
           Case{"A:\\", "A:\\", "", "A:\\", "A:\\"},
           Case{"TEMP", "TEMP", "TEMP", "TEMP", "TEMP\\"},
           Case{"", "", "", "", ""},
       }) {
    EXPECT_EQ(CutListingSuffix(c.in), c.cut) << c.in;
    EXPECT_EQ(FileSpecification(c.in), c.spec) << c.in;
    EXPECT_EQ(FullListingPath(c.in), c.listing) << c.in;
    EXPECT_EQ(TargetDirectoryText(c.in), c.target) << c.in;
  }
  for (const char* drive : {"A:", "a:", "A:\\", "Z:\\"}) EXPECT_TRUE(IsDriveAnswer(drive)) << drive;
  for (const char* other : {"A", "A:\\X", "AB:", "A:/", ""}) EXPECT_FALSE(IsDriveAnswer(other)) << other;
}

}  // namespace
}  // namespace tolv::cmd
