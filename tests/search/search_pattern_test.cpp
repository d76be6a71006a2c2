// The search pattern, the candidate of a listed name and their comparison.
#include <gtest/gtest.h>

#include <string>

#include "search/search_files.h"

namespace tolv {
namespace {

struct PatternCase {
  const char* name;
  const char* pattern;
  bool nameWild;
  bool extWild;
};

TEST(PrepareSearchPattern, FillsWildPartsAndKeepsTheRest) {
  const PatternCase cases[] = {
      {"*.*", "????????.???", true, true},
      {"*.TXT", "????????.TXT", true, false},
      {"AB*.C*", "AB??????.C??", true, true},
      {"README.TXT", "README.TXT", false, false},
      {"README.", "README.", false, false},
      {"AB?.TXT", "AB?.TXT", false, false},
      {"*X.TXT", "?X??????.TXT", true, false},
      {"README.TEXT", "README.TEX", false, false},  // the extension is cut to three
      {"*.TXT*", "????????.TXT", true, false},      // the "*" fell away with the cut
      {"A**.T", "A?*?????.T", true, false},         // only the first "*" becomes "?"
      {".TXT", ".TXT", false, false},
      {"LONGFILENAME.TXT", "LONGFILENAME.TXT", false, false},  // kept as typed
      // A wild base beyond eight characters is cut to eight first.
      {"ABCDEFGHIJ*.TXT", "ABCDEFGH.TXT", true, false},
      {"ABCDEFG*XY.TXT", "ABCDEFG?.TXT", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchPattern p = PrepareSearchPattern(c.name);
    EXPECT_EQ(p.pattern, c.pattern);
    EXPECT_EQ(p.nameWild, c.nameWild);
    EXPECT_EQ(p.extWild, c.extWild);
  }
}

TEST(BuildCandidate, PadsOnlyTheWildParts) {
  EXPECT_EQ(BuildCandidate("ABC.TXT", true, false), "ABC?????.TXT");
  EXPECT_EQ(BuildCandidate("ABC.T", false, true), "ABC.T??");
  EXPECT_EQ(BuildCandidate("README", true, true), "README??.???");
  EXPECT_EQ(BuildCandidate("README", false, false), "README.");
  EXPECT_EQ(BuildCandidate("ABCDEFGH.TXT", true, true), "ABCDEFGH.TXT");
}

struct MatchCase {
  const char* typed;
  const char* entry;
  bool found;
};

TEST(MatchesPattern, FindsWhatTheTypedNameDescribes) {
  const MatchCase cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "README", true},
      {"*.*", "A.B", true},
      {"*.TXT", "README.TXT", true},
      {"*.TXT", "README.DOC", false},
      {"*.TXT", "README", false},
      {"AB*.C*", "ABC.COM", true},
      {"AB*.C*", "AB.C", true},
      {"AB*.C*", "ABX.EXE", false},
      {"AB*.C*", "XAB.COM", false},
      // Only the pattern's own length is compared.
      {"README.", "README.TXT", true},
      {"README.", "README", true},
      {"README.", "READMEX.TXT", false},
      {"AB?.TXT", "ABC.TXT", true},
      {"AB?.TXT", "AB.TXT", false},
      {"AB?.TXT", "ABCD.TXT", false},
      // The second character is X, not the last one.
      {"*X.TXT", "AX.TXT", true},
      {"*X.TXT", "BXYZ.TXT", true},
      {"*X.TXT", "ABX.TXT", false},
      {"README.TXT", "README.TXT", true},
      {"README.TXT", "README.TX", false},
      {"A**.T", "AB*.T", true},  // a second "*" stands for itself
      {"A**.T", "ABX.T", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.entry);
    const SearchPattern p = PrepareSearchPattern(c.typed);
    EXPECT_EQ(MatchesPattern(BuildCandidate(c.entry, p.nameWild, p.extWild), p.pattern), c.found);
  }
}

TEST(DirCommandLine, NamesTheLevelsFile) {
  EXPECT_EQ(DirCommandLine("C:\\", 1), "DIR C:\\*.* > T@L@1");
  EXPECT_EQ(DirCommandLine("C:\\DOS\\UTIL\\", 12), "DIR C:\\DOS\\UTIL\\*.* > T@L@12");
  EXPECT_EQ(SearchTempName(3), "T@L@3");
}

TEST(IsRunnableDirCommand, RefusesLinesTooLongOrNotPlainNames) {
  const struct {
    std::string startDir;
    bool runnable;
  } cases[] = {
      {"C:\\", true},
      {"\\", true},
      {"DOS\\", true},
      {"C:\\DOS\\..\\", true},
      {"C:\\AB&C$(~1\\{X}\\", true},  // characters DOS names may hold
      {"C:\\A B\\", false},
      {"C:\\BOB'S\\", true},  // a quote is a DOS name character
      {"C:\\A>B\\", false},
      {"C:\\A|B\\", false},
      {"C:\\A\"B\\", false},
      {"C:\\A<B\\", false},
      {"C:\\*\\", false},
      {"C:\\A?\\", false},
      {"C:\\A/W\\", false},
      {"C:\\A\tB\\", false},
      {"C:\\A:B\\", false},  // a colon only after the drive letter
      // 14 fixed characters and one digit: 109 characters of directory fit.
      {"C:\\" + std::string(105, 'A') + "\\", true},
      {"C:\\" + std::string(106, 'A') + "\\", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startDir);
    EXPECT_EQ(IsRunnableDirCommand(c.startDir, DirCommandLine(c.startDir, 1)), c.runnable);
  }
}

}  // namespace
}  // namespace tolv
