// F5 on fixture trees: the patterns, the start directories, the answers that
// search nothing, the pages, ESC, the bad trees and the temporary files.
#include <algorithm>

#include "finding_fixture.h"

namespace tolv::test {
namespace {

// The first word of every result line (the matched file's full name).
std::set<std::string> ResultNames(const std::vector<std::string>& lines) {
  std::set<std::string> names;
  for (const auto& line : lines) {
    if (line.find("FILE(S) FOUND") != std::string::npos) continue;
    names.insert(line.substr(1, line.find(' ', 1) - 1));
  }
  return names;
}

class SearchTest : public FindingTest {
 protected:
  void SetUp() override {
    for (const char* f :
         {"README.TXT", "README", "AB.TXT", "ABC.TXT", "ABCD.TXT", "AX.TXT", "ABX.TXT", "ABC.COM",
          "DOS/NAME.TXT", "DOS/FORMAT.COM", "DOS/SUB/DEEP.TXT", "NOTES/X.DOC", ".HIDDEN.TXT"})
      tree.File(f, "data");
  }
  void ExpectNoTempFiles() { EXPECT_TRUE(FilesNamed("T@L@").empty()); }
  std::string CountLine(int found) {
    return Padded(" " + std::to_string(found) + " FILE(S) FOUND - PRESS ANY KEY TO CONTINUE ");
  }
};

TEST_F(SearchTest, PatternsOverTheWholeDrive) {
  const struct {
    const char* answer;
    std::set<std::string> found;
  } cases[] = {
      {"*.*",
       {"C:\\README.TXT", "C:\\README", "C:\\AB.TXT", "C:\\ABC.TXT", "C:\\ABCD.TXT", "C:\\AX.TXT",
        "C:\\ABX.TXT", "C:\\ABC.COM", "C:\\DOS\\NAME.TXT", "C:\\DOS\\FORMAT.COM", "C:\\DOS\\SUB\\DEEP.TXT",
        "C:\\NOTES\\X.DOC"}},
      {"*.TXT",
       {"C:\\README.TXT", "C:\\AB.TXT", "C:\\ABC.TXT", "C:\\ABCD.TXT", "C:\\AX.TXT", "C:\\ABX.TXT",
        "C:\\DOS\\NAME.TXT", "C:\\DOS\\SUB\\DEEP.TXT"}},
      {"AB*.C*", {"C:\\ABC.COM"}},
      {"README.", {"C:\\README.TXT", "C:\\README"}},
      {"AB?.TXT", {"C:\\ABC.TXT", "C:\\ABX.TXT"}},
      {"*X.TXT", {"C:\\AX.TXT"}},
      {"nothere.*", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const auto next = Search(std::string(c.answer) + "{Enter}");
    ASSERT_FALSE(next.has_value());  // waiting at the count line
    const int n = static_cast<int>(c.found.size());
    EXPECT_EQ(ResultNames(Lines(3, 2 + n)), c.found);
    EXPECT_EQ(TrimTrailingBlanks(Row(3 + n)), "");
    EXPECT_EQ(Row(4 + n), CountLine(n));
    EXPECT_EQ(Row(1), Padded(" SEARCHING C:\\*.*"));
    EXPECT_EQ(env->S().errorCode, 0);
    ExpectNoTempFiles();
  }
}

TEST_F(SearchTest, ResultLineShowsSizeDateAndTimeAsListed) {
  SetLocalTime(tree.File("DOS/BIG.TXT", std::string(1234, 'x')), 1993, 1, 2, 12, 0);
  SetLocalTime(tree.Path("DOS/NAME.TXT"), 1995, 3, 4, 9, 15);
  const auto next = Search("C:\\DOS\\B*.TXT{Enter}x");
  EXPECT_EQ(next, Next::Rebuild);
  EXPECT_EQ(Row(1), Padded(" SEARCHING C:\\DOS\\*.*"));
  EXPECT_EQ(Row(3), Padded(" C:\\DOS\\BIG.TXT  1,234 01-02-93  12:00p"));
  EXPECT_EQ(Row(5), CountLine(1));
  EXPECT_EQ(env->AttrAt(3, 2), 15);  // screenFg on screenBg

  Search("c:\\dos\\n*.txt{Enter}");
  EXPECT_EQ(Row(3), Padded(" C:\\DOS\\NAME.TXT  4 03-04-95  09:15a"));
}

TEST_F(SearchTest, StartDirectories) {
  const struct {
    const char* listed;
    const char* answer;
    std::set<std::string> found;
  } cases[] = {
      // No backslash: the whole drive from its root, wherever the list is.
      {"C:\\DOS",
       "*.TXT",
       {"C:\\README.TXT", "C:\\AB.TXT", "C:\\ABC.TXT", "C:\\ABCD.TXT", "C:\\AX.TXT", "C:\\ABX.TXT",
        "C:\\DOS\\NAME.TXT", "C:\\DOS\\SUB\\DEEP.TXT"}},
      {"C:\\", "C:\\DOS\\*.TXT", {"C:\\DOS\\NAME.TXT", "C:\\DOS\\SUB\\DEEP.TXT"}},
      {"C:\\DOS", "\\A*.TXT", {"\\AB.TXT", "\\ABC.TXT", "\\ABCD.TXT", "\\AX.TXT", "\\ABX.TXT"}},
      {"C:\\", "dos\\*.txt", {"DOS\\NAME.TXT", "DOS\\SUB\\DEEP.TXT"}},
      {"C:\\", "C:\\DOS\\SUB\\DEEP.TXT", {"C:\\DOS\\SUB\\DEEP.TXT"}},
      {"C:\\", "C:\\NOWHERE\\*.*", {}},
      {"C:\\", "Q:\\*.*", {}},  // a drive that is not there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.listed) + " " + c.answer);
    ASSERT_FALSE(Search(std::string(c.answer) + "{Enter}", c.listed).has_value());
    const int n = static_cast<int>(c.found.size());
    EXPECT_EQ(ResultNames(Lines(3, 2 + n)), c.found);
    EXPECT_EQ(Row(4 + n), CountLine(n));
    EXPECT_EQ(Tones(), 0u);
    ExpectNoTempFiles();
  }
}

TEST_F(SearchTest, AnswersThatSearchNothing) {
  for (const char* keys : {"{Esc}", "{Enter}", "A;B.TXT{Enter}", "README{Enter}", "C:\\DOS\\{Enter}"}) {
    SCOPED_TRACE(keys);
    EXPECT_EQ(Search(keys), Next::Rebuild);
    EXPECT_EQ(Row(1).find("SEARCHING"), std::string::npos);
    EXPECT_EQ(Tones(), 0u);
    EXPECT_EQ(env->S().errorCode, 0);
    ExpectNoTempFiles();
  }
}

TEST_F(SearchTest, TwentyFirstMatchEndsThePage) {
  for (int i = 0; i < 25; ++i) tree.File("PAGE/F" + std::to_string(10 + i) + ".LOG", "");
  Start("C:\\PAGE\\*.LOG{Enter}{Snap} ");
  ASSERT_FALSE(Run(SearchCommand).has_value());
  const auto snaps = Snaps(env->screens.str());
  ASSERT_EQ(snaps.size(), 1u);
  const auto& first = snaps[0];
  std::vector<std::string> firstPage;
  for (int r = 3; r <= 23; ++r) firstPage.push_back(TrimTrailingBlanks(first[r - 1]));
  EXPECT_EQ(std::count_if(firstPage.begin(), firstPage.end(), [](auto& l) { return !l.empty(); }), 21);
  EXPECT_EQ(TrimTrailingBlanks(first[23]), "");
  EXPECT_EQ(first[24], Padded(" PRESS ANY KEY TO CONTINUE"));

  // The next page starts at row 3 under a new heading.
  EXPECT_EQ(Row(1), Padded(" SEARCHING C:\\PAGE\\*.*"));
  const auto secondPage = Lines(3, 6);
  EXPECT_EQ(TrimTrailingBlanks(Row(7)), "");
  EXPECT_EQ(Row(8), CountLine(25));
  std::vector<std::string> all = firstPage;
  all.insert(all.end(), secondPage.begin(), secondPage.end());
  std::set<std::string> expected;
  for (int i = 0; i < 25; ++i) expected.insert("C:\\PAGE\\F" + std::to_string(10 + i) + ".LOG");
  EXPECT_EQ(ResultNames(all), expected);
  ExpectNoTempFiles();
}

TEST_F(SearchTest, EscTypedAheadStopsEveryLevelWithTheCountSoFar) {
  for (int i = 0; i < 30; ++i) tree.File("A/B/C/E" + std::to_string(i) + ".LOG", "");
  tree.File("Z/LAST.LOG", "");
  const auto next = Search("*.LOG{Enter} {Ahead}{Esc}{/Ahead}");
  ASSERT_FALSE(next.has_value());
  // The page of 21 was followed by the space; the ESC came at the next peek.
  EXPECT_EQ(TrimTrailingBlanks(Row(3)), "");
  EXPECT_EQ(Row(4), CountLine(21));
  ExpectNoTempFiles();

  EXPECT_EQ(Search("*.LOG{Enter} {Ahead}{Esc}{/Ahead}x"), Next::Rebuild);
}

TEST_F(SearchTest, KeyOtherThanEscHidesALaterEsc) {
  // "x" waits in front of the ESC: the search runs to its end; the count
  // line drops the "x" and the ESC answers its question.
  EXPECT_EQ(Search("*.TXT{Enter}{Ahead}x{Esc}{/Ahead}"), Next::Rebuild);
  EXPECT_EQ(Row(12), CountLine(8));
  EXPECT_TRUE(env->Backend().ScriptUsedUp());
}

TEST_F(SearchTest, RefusedOnAWriteProtectedDrive) {
  Start("*.TXT{Enter}");
  env->S().diskWritable = false;
  EXPECT_EQ(Run(SearchCommand), Next::Reload);
  ASSERT_EQ(Tones(), 1u);
  EXPECT_EQ(env->Backend().Tones()[0], std::make_pair(500, 3));
  EXPECT_EQ(Row(1).find("SEARCHING"), std::string::npos);
}

TEST_F(SearchTest, OwnListingFilesAreNotResults) {
  // The listing files lie in the listed directory, which the walk meets at
  // the root or further down; a user's own T... file is still found.
  tree.File("NOTES/TOOLS.TXT", "data");
  for (const char* listed : {"C:\\", "C:\\DOS", "C:\\DOS\\SUB"}) {
    SCOPED_TRACE(listed);
    ASSERT_FALSE(Search("\\T*.*{Enter}", listed).has_value());
    EXPECT_EQ(ResultNames(Lines(3, 3)), std::set<std::string>{"\\NOTES\\TOOLS.TXT"});
    EXPECT_EQ(Row(5), CountLine(1));
    ExpectNoTempFiles();
  }
}

TEST_F(SearchTest, LinksToDirectoriesAreNotFollowed) {
  fs::create_directory_symlink(tree.Root(), tree.Path("LOOP"));
  fs::create_directory_symlink(tree.Path("DOS"), tree.Path("DOS/SUB/BACK"));
  ASSERT_FALSE(Search("*.TXT{Enter}").has_value());
  EXPECT_EQ(Row(12), CountLine(8));
  ExpectNoTempFiles();
}

TEST_F(SearchTest, DirectoriesBeyondTheCommandLinePassedOver) {
  // Level k lies in 3 + 9k characters; its DIR line fits 124 up to k = 11.
  std::string rel;
  for (int k = 0; k <= 13; ++k) {
    tree.File(rel + "L" + std::to_string(k) + ".DEP", "");
    rel += "DDDDDDDD/";
  }
  EXPECT_EQ(Search("*.DEP{Enter}x"), Next::Rebuild);
  EXPECT_EQ(env->S().errorCode, 0);
  EXPECT_EQ(Tones(), 0u);
  EXPECT_EQ(Row(16), CountLine(12));
  const auto lines = Lines(3, 14);
  ASSERT_EQ(lines.size(), 12u);
  // A line too long for its row keeps its end, the name included.
  const auto deepest =
      std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.find("L11.DEP") != l.npos; });
  ASSERT_NE(deepest, lines.end());
  EXPECT_EQ(deepest->size(), 80u);
  EXPECT_EQ(deepest->substr(0, 4), " ...");
  EXPECT_NE(deepest->find("DDDDDDDD\\L11.DEP  0 "), std::string::npos);
  for (const auto& l : lines) EXPECT_EQ(l.find("L12.DEP"), std::string::npos);
  ExpectNoTempFiles();
}

TEST_F(SearchTest, NamesWithShellCharactersRunNothing) {
  tree.File("a;b&c$(touch PWNED)/IN.TXT", "");
  tree.File("x `touch PWNED` y/IN.TXT", "");
  // Its alias keeps the quote (Q'PWNE~1), which DIR takes as a name character.
  tree.File("q'\"|>PWNED/IN.TXT", "");
  testing::internal::CaptureStdout();
  const auto next = Search("IN.TXT{Enter}");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_FALSE(next.has_value());
  EXPECT_EQ(Row(7), CountLine(3));
  EXPECT_TRUE(FilesNamed("PWNED").empty());
  EXPECT_FALSE(fs::exists(fs::current_path() / "PWNED"));
  ExpectNoTempFiles();
}

TEST_F(SearchTest, FilesOfTheUsersNamedLikeListingsAreLeftAlone) {
  // A read-only T@L@2 and a writable T@L@1 of the user's: neither is read as
  // a listing, written or removed; each level takes another free name, and
  // the user's files are results like any other.
  const std::string stale = "STALE    TXT             1 01-01-93  12:00p\r\n";
  const fs::path two = tree.File("T@L@2", stale);
  fs::permissions(two, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  tree.File("T@L@1", stale);
  EXPECT_EQ(Search("T@L@*.*{Enter}x"), Next::Rebuild);
  EXPECT_EQ(env->S().errorCode, 0);
  EXPECT_EQ(Tones(), 0u);
  EXPECT_EQ(tree.Read("T@L@1"), stale);
  EXPECT_EQ(tree.Read("T@L@2"), stale);
  EXPECT_EQ(fs::status(two).permissions() & fs::perms::owner_write, fs::perms::none);
  std::vector<std::string> left = FilesNamed("T@L@");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{tree.Path("T@L@1").string(), tree.Path("T@L@2").string()}));

  std::vector<std::string> results;
  for (const std::string& line : Lines(3, 4)) results.push_back(line.substr(0, line.find("  ")));
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results, (std::vector<std::string>{" C:\\T@L@1", " C:\\T@L@2"}));
}

TEST_F(SearchTest, MissingListingIsTrappedAndNothingIsLeft) {
  EnvVar comspec("COMSPEC", "/bin/true");            // runs nothing, writes no listing
  ASSERT_FALSE(Search("*.TXT{Enter}").has_value());  // the trap waits
  EXPECT_EQ(Row(25).substr(0, 44), " DOS ERROR # 53 - PRESS ANY KEY TO CONTINUE ");
  EXPECT_EQ(Search("*.TXT{Enter}x"), Next::Leave);
  EXPECT_EQ(env->S().errorCode, 53);
  EXPECT_EQ(Tones(), 1u);
  ExpectNoTempFiles();
}

}  // namespace
}  // namespace tolv::test

namespace tolv::test {
namespace {

// A walk over a tree whose directories are read ahead and handed over
// shows exactly what the walk finds reading each directory itself: the
// same results on every page, with the same aliases, sizes, dates and
// times, through hidden directories, links, colliding long names and
// directories too deep for their DIR line.
class ReadAheadSearchTest : public FindingTest {
 protected:
  void SetUp() override {
    for (const char* f : {"README.TXT", "Long Directory Name/Long File Name One.txt",
                          "Long Directory Name/Long File Name Two.txt", "Long Directory Named/inner/deep.txt",
                          "Long Directory Named/inner/other.dat", "DOS/NAME.TXT", "DOS/SUB/DEEP.TXT",
                          "DOS/SUB/X.COM", ".hidden/IN.TXT", "empty/.keep", "last/LAST.TXT"})
      tree.File(f, "data of some length");
    // 1999-12-31 23:59:58 UTC
    const timespec when[2] = {{946684798, 0}, {946684798, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, tree.Path("DOS/SUB/DEEP.TXT").c_str(), when, 0), 0);
    fs::create_directory_symlink(tree.Path("DOS"), tree.Path("LINKED"));
    std::string rel = "deep/";
    for (int k = 0; k <= 13; ++k) {
      tree.File(rel + "L" + std::to_string(k) + ".TXT", "");
      rel += "DDDDDDDD/";
    }
    for (int k = 0; k < 12; ++k) tree.File("many/D" + std::to_string(k) + "/F.TXT", std::string(k, 'x'));
  }
  // Every page of the search and the count line, with the directories it
  // had read ahead and handed over.
  std::pair<std::vector<std::vector<std::string>>, std::size_t> Pages(const std::string& answer,
                                                                      bool settled) {
    Start(answer + "{Enter}{Snap} {Snap} {Snap} {Snap} {Snap} {Snap} {Snap}");
    // Times taken as settled at once: the directories are read ahead and
    // handed over; otherwise this tree, made a moment ago, never is.
    if (settled) env->host.TrustTimesAfter(0);
    Run(SearchCommand);
    EXPECT_EQ(env->S().errorCode, 0);
    EXPECT_TRUE(FilesNamed("T@L@").empty());
    return {Snaps(env->screens.str()), env->host.DirectoriesReadAhead()};
  }
};

TEST_F(ReadAheadSearchTest, HandedOverDirectoriesShowWhatTheWalkFinds) {
  for (const char* answer : {"*.*", "*.TXT", "L1*.TXT", "F.TXT"}) {
    SCOPED_TRACE(answer);
    const auto [walked, none] = Pages(answer, false);
    const auto [ahead, handed] = Pages(answer, true);
    EXPECT_EQ(none, 0u);
    EXPECT_GT(handed, 20u);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(ahead, walked);
  }
}

}  // namespace
}  // namespace tolv::test
