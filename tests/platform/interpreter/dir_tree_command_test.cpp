// DIR and TREE run through the interpreter over a temporary drive, their
// output redirected into files and read back as the search and F12 read it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <set>
#include <sstream>

#include "support/interpreter_fixture.h"

namespace tolv::test {
namespace {

// A host time whose local clock reads 05-06-2024 14:05.
std::time_t May6At1405() {
  std::tm tm{};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 mean May 2024.
  tm.tm_year = 124, tm.tm_mon = 4, tm.tm_mday = 6, tm.tm_hour = 14, tm.tm_min = 5;
  // -1 lets mktime find out whether summer time applies. A fixed 0 would put the local clock an
  // hour off in zones that have it in May.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

void SetTime(const fs::path& p, std::time_t t) {
  timespec times[2] = {{t, 0}, {t, 0}};
  // Without the flag a link's target would get the time instead of the link. A failed assertion
  // here leaves only this helper, and the calling test goes on.
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// The host gives directory entries in no fixed order, so listings are compared as sets of name and
// kind.
std::set<std::pair<std::string, int>> Names(const std::vector<ParsedEntry>& entries) {
  std::set<std::pair<std::string, int>> names;
  for (const auto& e : entries) names.insert({e.name, e.kind});
  return names;
}

// Each test gets a fresh drive C: whose entries each stand for one case of the listing: a known
// size and time, lower-case host names, dot files, an empty directory, one with hidden content
// only, links to a directory and to a file, and a FIFO.
class DirCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.tree.File("README.TXT", std::string(1234, 'x'));
    SetTime(f.tree.Path("README.TXT"), May6At1405());
    f.tree.File("Makefile", "all:");
    f.tree.File(".hidden", "h");
    f.tree.File("SUB/INNER.C", "int x;");
    f.tree.Dir("EMPTY");
    f.tree.File("HIDONLY/.profile", "p");
    // A relative link target is resolved from the link's own directory, so "SUB" means the one in
    // the root.
    fs::create_directory_symlink("SUB", f.tree.Path("LINKDIR"));
    fs::create_symlink("README.TXT", f.tree.Path("linkfile.txt"));
    ASSERT_EQ(mkfifo(f.tree.Path("PIPE").c_str(), 0600), 0);
  }
  // Runs DIR with its output sent to the target and returns the file's raw text. The file is read
  // back under the spelling given, which relies on new files keeping their case.
  std::string DirInto(std::string_view spec, std::string_view target) {
    platform::InterpreterRun run = f.Run("DIR " + std::string(spec) + " > " + std::string(target));
    // An ASSERT would not compile here, because it returns without a value.
    EXPECT_TRUE(run.started);
    return f.tree.Read(target);
  }
  InterpreterFixture f;
};

TEST_F(DirCommandTest, RootListingParsesBackAsTheSearchReadsIt) {
  std::string text = DirInto("C:\\*.*", "T@L@1");
  std::vector<std::string> lines = TextLines(text);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], " Volume in drive C has no label");
  EXPECT_EQ(lines[1], " Directory of C:\\");
  std::vector<ParsedEntry> parsed = ParseDirOutput(text);
  // Hidden file, FIFO (system) and the link to a directory are left out;
  // the redirection's own file exists by the time DIR reads the directory.
  std::set<std::pair<std::string, int>> expected = {{"README.TXT", 1}, {"MAKEFILE", 1}, {"SUB", 2},
                                                    {"EMPTY", 2},      {"HIDONLY", 2},  {"LINKFILE.TXT", 1},
                                                    {"T@L@1", 1}};
  EXPECT_EQ(Names(parsed), expected);
  for (const ParsedEntry& e : parsed) {
    if (e.kind == 1) {
      EXPECT_EQ(e.line.substr(12, 5), "     ") << e.line;  // the size starts at 18 or later
    }
    EXPECT_EQ(e.line.find(" <DIR>") == 12, e.kind == 2) << e.line;
    if (e.name == "README.TXT") {
      EXPECT_EQ(SizeDateTime(e.line), "1,234 05-06-24  02:05p");
    }
  }
  EXPECT_NE(text.find("\r\n"), std::string::npos);
  EXPECT_EQ(f.handover.suspended, 0);  // redirected: the screen stays
}

TEST_F(DirCommandTest, SubdirectoryHasDotLinesThatAreSkipped) {
  std::string text = DirInto("C:\\SUB\\*.*", "T@L@2");
  std::vector<std::string> lines = TextLines(text);
  // Three heading lines, two dot lines and INNER.C make six. The output file is not among them, as
  // it is created in the root and not in SUB.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[1], " Directory of C:\\SUB");
  EXPECT_EQ(lines[3].substr(0, 18), ".            <DIR>");
  EXPECT_EQ(lines[4].substr(0, 18), "..           <DIR>");
  EXPECT_EQ(Names(ParseDirOutput(text)), (std::set<std::pair<std::string, int>>{{"INNER.C", 1}}));
}

// The first two directories exist but show nothing, the third is missing, and Q: is no drive. The
// message still goes into the redirected file, so a reader of that file finds no entries instead
// of an old listing.
TEST_F(DirCommandTest, DirectoriesWithoutEntriesAndBadPathsGiveNoEntryLines) {
  struct Case {
    const char* spec;
    const char* message;
  } cases[] = {{"C:\\EMPTY\\*.*", " File not found"},
               {"C:\\HIDONLY\\*.*", " File not found"},
               {"C:\\NOPE\\*.*", " Path not found"},
               {"Q:\\*.*", " Invalid drive specification"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    std::string text = DirInto(c.spec, "T@L@3");
    EXPECT_TRUE(ParseDirOutput(text).empty()) << text;
    std::vector<std::string> lines = TextLines(text);
    // Looked for among all lines, because the headings that come before it differ between the
    // cases.
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.message), lines.end()) << text;
  }
}

TEST_F(DirCommandTest, CommandWordAnyCaseAndOutputToTheTerminal) {
  platform::InterpreterRun run = f.Run("dir c:\\sub");
  EXPECT_TRUE(run.started);
  // Without a redirection the screen is handed over once and must be taken back once.
  EXPECT_EQ(f.handover.suspended, 1);
  EXPECT_EQ(f.handover.resumed, 1);
  EXPECT_EQ(Names(ParseDirOutput(f.terminal.Out())), (std::set<std::pair<std::string, int>>{{"INNER.C", 1}}));
}

TEST(RedirectionTest, NewFilesKeepTheCaseGivenAndLinksAreNeverFollowed) {
  InterpreterFixture f;
  f.tree.File("real.txt", "keep");
  fs::create_symlink("real.txt", f.tree.Path("LINK.TXT"));
  // The target does not exist, so opening the link for creation would make nowhere.txt; its
  // absence is checked below.
  fs::create_symlink("nowhere.txt", f.tree.Path("DANGLE.TXT"));

  f.Run("tree C: > C:\\dirtree.tmp");
  f.Run("DIR C:\\*.* > T@L@1");
  std::set<std::string> names;
  // Reads the names as the host stores them, since the exact case is what matters here.
  for (const auto& e : fs::directory_iterator(f.tree.Root())) names.insert(e.path().filename().string());
  EXPECT_TRUE(names.count("dirtree.tmp"));
  EXPECT_TRUE(names.count("T@L@1"));

  // "link.txt" differs from the link only in case and must fail as well, not become a new file
  // beside it.
  for (const char* target : {"LINK.TXT", "link.txt", "DANGLE.TXT"}) {
    platform::InterpreterRun run = f.Run(std::string("DIR C:\\*.* > ") + target);
    // The interpreter itself did start; the refused redirection shows only in the exit status.
    EXPECT_TRUE(run.started);
    EXPECT_NE(run.exitStatus, 0) << target;
  }
  EXPECT_EQ(f.tree.Read("real.txt"), "keep");
  EXPECT_TRUE(fs::is_symlink(f.tree.Path("LINK.TXT")));
  EXPECT_FALSE(f.tree.Exists("nowhere.txt"));

  // A read-only file is not overwritten, also for root.
  f.tree.File("RO.TXT", "old");
  // The host lets root open such a file for writing, so the refusal has to rest on the permission
  // bits.
  fs::permissions(f.tree.Path("RO.TXT"), fs::perms::owner_read);
  EXPECT_NE(f.Run("DIR > RO.TXT").exitStatus, 0);
  EXPECT_EQ(f.tree.Read("RO.TXT"), "old");
}

// An existing file written again holds exactly the new listing, whatever
// it held before; where DIR lists the file's own directory, the file shows
// as emptied, as a new one would.
TEST(RedirectionTest, AnExistingFileIsReplacedWholeAndShowsEmptyInItsOwnListing) {
  InterpreterFixture f;
  f.tree.File("SUB/INNER.C", "int x;");
  const std::string old(5000, 'z');
  f.tree.File("OUT.TXT", old);
  // Everything but the free space, which the shared disk changes meanwhile.
  auto withoutFreeSpace = [&f](std::string_view name) {
    std::string text = f.tree.Read(name);
    return text.substr(0, text.rfind("\r\n", text.size() - 3));
  };
  f.Run("DIR C:\\SUB > FRESH.TXT");
  // Over the long old text, then over a listing, then over a short text.
  for (const std::optional<std::string>& before :
       {std::optional<std::string>(), std::optional<std::string>(), std::optional<std::string>("zz")}) {
    if (before) f.tree.File("OUT.TXT", *before);
    ASSERT_EQ(f.Run("DIR C:\\SUB > OUT.TXT").exitStatus, 0);
    EXPECT_EQ(f.tree.Read("OUT.TXT").find('z'), std::string::npos);
    EXPECT_EQ(withoutFreeSpace("OUT.TXT"), withoutFreeSpace("FRESH.TXT"));
  }

  // The file's own directory, however DIR and the redirection name it
  // (directly, or one of them through a link to it).
  fs::create_directory_symlink(f.tree.Path("SUB"), f.tree.Path("LINK"));
  const struct {
    const char* line;
    const char* file;
  } ownDirectory[] = {{"DIR C:\\*.* > OUT.TXT", "OUT.TXT"},
                      {"DIR C:\\SUB > SUB\\OUT.TXT", "SUB/OUT.TXT"},
                      {"DIR C:\\LINK > SUB\\OUT.TXT", "SUB/OUT.TXT"},
                      {"DIR C:\\SUB > LINK\\OUT.TXT", "SUB/OUT.TXT"}};
  for (const auto& c : ownDirectory) {
    SCOPED_TRACE(c.line);
    f.tree.File(c.file, old);
    ASSERT_EQ(f.Run(c.line).exitStatus, 0);
    const std::string text = f.tree.Read(c.file);
    EXPECT_EQ(text.find('z'), std::string::npos);
    std::string size;
    for (const std::string& line : TextLines(text)) {
      std::istringstream words(line);
      std::string name, ext;
      if (words >> name >> ext && name == "OUT" && ext == "TXT") words >> size;
    }
    EXPECT_EQ(size, "0");
  }
}

// NUL swallows the output of every listing, whatever DIR would do with a
// file of that name, and the command still succeeds.
TEST(RedirectionTest, NulTakesEveryListingAndTheCommandSucceeds) {
  InterpreterFixture f;
  f.tree.File("SUB/INNER.C", "int x;");
  for (const char* line :
       {"DIR > NUL", "DIR C:\\SUB > NUL", "DIR C:\\*.* > nul", "DIR C:\\SUB >> NUL", "tree C: > NUL"}) {
    SCOPED_TRACE(line);
    platform::InterpreterRun run = f.Run(line);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_FALSE(f.tree.Exists("NUL"));
    EXPECT_EQ(f.terminal.Out(), "");
  }
}

// While listings are kept, the text of a DIR written whole into its file is
// kept too, byte for byte as the file holds it; any other run keeps none.
TEST(RedirectionTest, KeptListingIsWhatTheFileHolds) {
  InterpreterFixture f;
  f.tree.File("SUB/INNER.C", "int x;");
  f.Run("DIR C:\\SUB > T@L@1");
  EXPECT_FALSE(f.interpreter.TakeListing());  // not kept
  f.interpreter.KeepListings(true);
  struct Case {
    const char* line;
    const char* file;
  };
  for (const Case& c : {Case{"DIR C:\\SUB > T@L@1", "T@L@1"}, Case{"DIR C:\\*.* > T@L@1", "T@L@1"},
                        Case{"DIR C:\\SUB\\*.* > T@L@2", "T@L@2"}}) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(f.Run(c.line).exitStatus, 0);
    const std::optional<std::string> kept = f.interpreter.TakeListing();
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, f.tree.Read(c.file));
    EXPECT_FALSE(f.interpreter.TakeListing());  // taken once
  }
  for (const char* other : {"tree C: > T@L@3", "DIR C:\\SUB", "DIR C:\\NOWHERE\\X\\*.* > C:\\NOWHERE\\T"}) {
    SCOPED_TRACE(other);
    f.Run("DIR C:\\SUB > T@L@1");  // kept, and not taken
    f.Run(other);
    EXPECT_FALSE(f.interpreter.TakeListing());
  }
  f.interpreter.KeepListings(false);
  f.Run("DIR C:\\SUB > T@L@1");
  EXPECT_FALSE(f.interpreter.TakeListing());
}

// While listings are kept, the file of one name is kept open and written
// again in place: after every run it holds exactly that run's listing,
// longer or shorter than the one before, emptied first where DIR lists
// the directory holding it. A file removed behind it is made anew, and a
// link put in its place is never written through, as for any redirection.
TEST(RedirectionTest, KeptFileIsWrittenAgainInPlace) {
  InterpreterFixture f;
  f.tree.File("SUB/INNER.C", "int x;");
  f.tree.File("OTHER", "other");
  f.interpreter.KeepListings(true);
  struct Case {
    const char* line;
    const char* before;  // what happens to T@L@1 behind the interpreter first
    bool written;
  };
  for (const Case& c : {Case{"DIR C:\\SUB > T@L@1", "", true}, Case{"DIR C:\\*.* > T@L@1", "", true},
                        Case{"DIR C:\\SUB > T@L@1", "", true}, Case{"DIR C:\\SUB > T@L@1", "remove", true},
                        Case{"DIR C:\\*.* > T@L@1", "link", false}}) {
    SCOPED_TRACE(std::string(c.line) + " " + c.before);
    const fs::path file = f.tree.Path("T@L@1");
    if (std::string_view(c.before) == "remove") fs::remove(file);
    if (std::string_view(c.before) == "link") {
      fs::remove(file);
      fs::create_symlink("OTHER", file);
    }
    const platform::InterpreterRun run = f.Run(c.line);
    EXPECT_EQ(run.exitStatus == 0, c.written);
    const std::optional<std::string> kept = f.interpreter.TakeListing();
    ASSERT_EQ(kept.has_value(), c.written);
    if (!c.written) continue;
    EXPECT_EQ(*kept, f.tree.Read("T@L@1"));
    // The root's own listing shows its file emptied, not the listing before.
    const std::size_t own = kept->find("\nT@L@1");
    if (own != std::string::npos) {
      EXPECT_EQ(kept->substr(own + 1 + 17, 15), std::string(14, ' ') + "0");
    }
  }
  EXPECT_EQ(f.tree.Read("OTHER"), "other");
  f.interpreter.KeepListings(false);
}

TEST(RedirectionTest, WriteProtectedDriveLosesTheOutputAndWritesNothing) {
  InterpreterFixture f(/*readOnly=*/true);
  // Put there through the host, past the write protection of the drive.
  f.tree.File("A.TXT", "a");
  platform::InterpreterRun run = f.Run("DIR C:\\*.* > T@L@1");
  EXPECT_TRUE(run.started);
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_FALSE(f.tree.Exists("T@L@1"));
  // The listing must not fall back to the screen when its file cannot be made.
  EXPECT_EQ(f.terminal.Out(), "");
}

class TreeCommandTest : public ::testing::Test {
 protected:
  // Removes the output after reading it, so that nothing is left of it for a later listing.
  std::vector<std::string> TreeLines() {
    f.Run("tree C: > C:\\dirtree.tmp");
    std::vector<std::string> lines = TextLines(f.tree.Read("dirtree.tmp"));
    fs::remove(f.tree.Path("dirtree.tmp"));
    return lines;
  }
  InterpreterFixture f;
};

TEST_F(TreeCommandTest, DriveWithoutSubdirectories) {
  f.tree.File("A.TXT", "a");
  // Hidden directories do not count, so the drive is reported as having none.
  f.tree.Dir(".config");
  std::vector<std::string> lines = TreeLines();
  ASSERT_EQ(lines.size(), 4u);
  // The first three lines are the heading; the drawing, or this message, starts at index 3.
  EXPECT_EQ(lines[3], "No sub-directories exist");
}

TEST_F(TreeCommandTest, SmallTreeWithAliasesLinkLoopAndHiddenDirectory) {
  f.tree.Dir("Documents/Letters");
  f.tree.Dir("UTIL");
  f.tree.Dir(".cache/deep");
  // Entering UP would lead from the root to UTIL and back without end. It is drawn as a leaf.
  fs::create_directory_symlink("..", f.tree.Path("UTIL/UP"));  // a loop back to the root
  std::vector<std::string> lines = TreeLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[3], "C:\\");
  std::vector<std::string> body(lines.begin() + 4, lines.end());
  // Two directories with one child each; .cache and what lies under it are left out.
  ASSERT_EQ(body.size(), 4u);

  // These are the code page 437 line characters: C3 for a branch with more to follow, C0 for the
  // last one, C4 for the stroke.
  const std::string tee = "\xC3\xC4\xC4\xC4", corner = "\xC0\xC4\xC4\xC4";
  // What stands before a child depends on its parent: a bar if the parent has a later sibling,
  // blanks if it was the last.
  const std::string bar = "\xB3   ", gap = "    ";
  // Host order decides which of the two comes last.
  bool docsFirst = body[0].find("DOCUME~1") != std::string::npos;
  std::vector<std::string> expected =
      docsFirst ? std::vector<std::string>{tee + "DOCUME~1", bar + corner + "LETTERS", corner + "UTIL",
                                           gap + corner + "UP"}
                : std::vector<std::string>{tee + "UTIL", bar + corner + "UP", corner + "DOCUME~1",
                                           gap + corner + "LETTERS"};
  EXPECT_EQ(body, expected);
}

}  // namespace
}  // namespace tolv::test
