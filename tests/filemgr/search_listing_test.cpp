// F5 over a tree whose names need aliases, with links, hidden entries and
// directories that share a shortened stem: the result lines of every page
// and the listing file of each level of the walk, byte for byte.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "finding_fixture.h"

namespace tolv::test {
namespace {

// The lines of a listing file (CR LF ends), the free bytes line cut to its
// end: the free space of the disk the tests run on is not theirs to fix.
std::vector<std::string> ListingLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream data;
  data << in.rdbuf();
  std::vector<std::string> lines;
  const std::string text = data.str();
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at) + "<no line end>");
      break;
    }
    std::string line = text.substr(at, end - at);
    if (line.ends_with(" bytes free")) line = "<free> bytes free";
    lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

// The entry lines (host order, which the file system decides) sorted; the
// head and the totals stay where they are.
std::vector<std::string> WithEntriesSorted(std::vector<std::string> lines) {
  auto first = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return !l.empty() && l[0] != ' ' && l[0] != '.'; });
  auto last =
      std::find_if(first, lines.end(), [](const std::string& l) { return !l.empty() && l[0] == ' '; });
  std::sort(first, last);
  return lines;
}

class SearchListingTest : public FindingTest {
 protected:
  void SetUp() override {
    tree.Dir("WORK");
    for (int i = 1; i <= 24; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      tree.File("TREE/Long Directory Name/inner dir/Long File " + n + ".txt", "xx");
    }
    tree.File("TREE/Long Directory Name/Notes.txt", "notes");
    tree.File("TREE/Long Directory Name/a b.txt", "ab");
    tree.File("TREE/Longer Directory/only.dat", "1");
    for (const char* n : {"Readme.txt", "README.TXT", "readme.TXT"})
      tree.File(std::string("TREE/") + n, "same");
    tree.File("TREE/.hidden.txt", "h");
    tree.File("TREE/.dotdir/in.txt", "h");
    tree.File("TREE/X.DIR/z.txt", "z");
    tree.Dir("TREE/EMPTY");
    tree.File("TREE/noext", "n");
    fs::resize_file(tree.File("TREE/big.txt"), 1234567);
    fs::create_symlink("noext", tree.Path("TREE/link.txt"));
    fs::create_symlink("nowhere", tree.Path("TREE/dangling.txt"));
    fs::create_directory_symlink("Long Directory Name", tree.Path("TREE/linkdir"));
    // Every entry at one time, the directories (the drive's root too) last.
    std::vector<fs::path> dirs{tree.Root()};
    for (auto it = fs::recursive_directory_iterator(tree.Root()); it != fs::recursive_directory_iterator();
         ++it) {
      if (it->is_directory() && !it->is_symlink())
        dirs.push_back(it->path());
      else
        SetLocalTime(it->path(), 1995, 3, 4, 21, 15);
    }
    std::reverse(dirs.begin(), dirs.end());
    for (const fs::path& d : dirs) SetLocalTime(d, 1994, 11, 30, 0, 5);
    // The way down has a time of its own at each step, so that each
    // listing's "." and ".." tell which directories they stand for.
    SetLocalTime(tree.Root(), 1990, 1, 1, 1, 1);
    SetLocalTime(tree.Path("TREE"), 1991, 2, 2, 14, 2);
    SetLocalTime(tree.Path("TREE/Long Directory Name"), 1992, 3, 3, 3, 3);
    SetLocalTime(tree.Path("TREE/Long Directory Name/inner dir"), 1993, 4, 4, 16, 4);
  }
  std::vector<std::string> Level(int n) {
    return WithEntriesSorted(ListingLines(tree.Path("WORK/T@L@" + std::to_string(n))));
  }
};

TEST_F(SearchListingTest, LevelFilesWhileTheWalkWaitsDeepDown) {
  // Eight matches lie outside INNERD~1 and 24 in it: the first page fills
  // there, whatever order the host lists the entries in.
  ASSERT_FALSE(Search("C:\\TREE\\*.TXT{Enter}", "C:\\WORK").has_value());
  EXPECT_EQ(Row(25), Padded(" PRESS ANY KEY TO CONTINUE"));
  const std::string root = "<DIR>               01-01-90  01:01a";
  const std::string top = "<DIR>               02-02-91  02:02p";
  const std::string middle = "<DIR>               03-03-92  03:03a";
  const std::string deep = "<DIR>               04-04-93  04:04p";
  EXPECT_EQ(Level(1), (std::vector<std::string>{
                          " Volume in drive C has no label",
                          " Directory of C:\\TREE",
                          " ",
                          ".            " + top,
                          "..           " + root,
                          "BIG      TXT           1,234,567 03-04-95  09:15p",
                          "EMPTY        <DIR>               11-30-94  12:05a",
                          "LINK     TXT                   1 03-04-95  09:15p",
                          "LONGDI~1     " + middle,
                          "LONGER~1     <DIR>               11-30-94  12:05a",
                          "NOEXT                          1 03-04-95  09:15p",
                          "README~1 TXT                   4 03-04-95  09:15p",
                          "README~2 TXT                   4 03-04-95  09:15p",
                          "README~3 TXT                   4 03-04-95  09:15p",
                          "X        DIR <DIR>               11-30-94  12:05a",
                          "       12 file(s)       1,234,581 bytes",
                          "<free> bytes free",
                      }));
  EXPECT_EQ(Level(2), (std::vector<std::string>{
                          " Volume in drive C has no label",
                          " Directory of C:\\TREE\\LONGDI~1",
                          " ",
                          ".            " + middle,
                          "..           " + top,
                          "AB~1     TXT                   2 03-04-95  09:15p",
                          "INNERD~1     " + deep,
                          "NOTES    TXT                   5 03-04-95  09:15p",
                          "        5 file(s)               7 bytes",
                          "<free> bytes free",
                      }));
  std::vector<std::string> inner = {" Volume in drive C has no label",
                                    " Directory of C:\\TREE\\LONGDI~1\\INNERD~1", " ", ".            " + deep,
                                    "..           " + middle};
  for (int i = 1; i <= 24; ++i) {
    const std::string alias = i < 10 ? "LONGFI~" + std::to_string(i) : "LONGF~" + std::to_string(i);
    inner.push_back(alias + " TXT                   2 03-04-95  09:15p");
  }
  inner.push_back("       26 file(s)              48 bytes");
  inner.push_back("<free> bytes free");
  EXPECT_EQ(Level(3), inner);
  EXPECT_FALSE(tree.Exists("WORK/T@L@4"));
}

TEST_F(SearchListingTest, ResultLinesOfBothPages) {
  ASSERT_FALSE(Search("C:\\TREE\\*.TXT{Enter}{Snap} ", "C:\\WORK").has_value());
  const auto snaps = Snaps(env->screens.str());
  ASSERT_EQ(snaps.size(), 1u);
  std::multiset<std::string> shown;
  for (int r = 3; r <= 23; ++r) shown.insert(TrimTrailingBlanks(snaps[0][r - 1]));
  for (const std::string& line : Lines(3, 13)) shown.insert(line);
  std::multiset<std::string> expected = {
      " C:\\TREE\\BIG.TXT  1,234,567 03-04-95  09:15p",
      " C:\\TREE\\LINK.TXT  1 03-04-95  09:15p",
      " C:\\TREE\\README~1.TXT  4 03-04-95  09:15p",
      " C:\\TREE\\README~2.TXT  4 03-04-95  09:15p",
      " C:\\TREE\\README~3.TXT  4 03-04-95  09:15p",
      " C:\\TREE\\LONGDI~1\\AB~1.TXT  2 03-04-95  09:15p",
      " C:\\TREE\\LONGDI~1\\NOTES.TXT  5 03-04-95  09:15p",
      " C:\\TREE\\X.DIR\\Z.TXT  1 03-04-95  09:15p",
  };
  for (int i = 1; i <= 24; ++i) {
    const std::string alias = i < 10 ? "LONGFI~" + std::to_string(i) : "LONGF~" + std::to_string(i);
    expected.insert(" C:\\TREE\\LONGDI~1\\INNERD~1\\" + alias + ".TXT  2 03-04-95  09:15p");
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(TrimTrailingBlanks(Row(14)), "");
  EXPECT_EQ(Row(15), Padded(" 32 FILE(S) FOUND - PRESS ANY KEY TO CONTINUE "));
  EXPECT_TRUE(FilesNamed("T@L@").empty());
}

}  // namespace
}  // namespace tolv::test
