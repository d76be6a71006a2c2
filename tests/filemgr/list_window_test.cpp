// ListWindow on fixture lists: layout, moving keys, first-letter search.
#include "filemgr/list_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_env.h"

namespace tolv {
namespace {

using test::Drive;
using test::TempTree;
using test::TestEnv;

// "entry001" ... as file-like lines of 37 characters.
std::vector<std::string> Numbered(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    // Adding 1000 and dropping the first digit pads with zeros: 7 becomes 1007 and then
    // "entry007". The names are distinct only up to 999, since 1000 gives "entry000" and 1001
    // gives "entry001" again.
    std::string name = "entry" + std::to_string(1000 + i).substr(1);
    name.resize(37, ' ');
    names.push_back(name);
  }
  return names;
}

// A list window on a headless console: element 0 the path, the entries,
// two spare empty elements, as LoadDirectory builds EntryList.
class ListFixture {
 public:
  ListFixture(std::string_view keys, std::vector<std::string> entries)
      : env_(keys, {Drive('C', tree_.Root())}) {
    // Entry n ends up at list[n] because the path takes element 0, so `current` counts from 1.
    list.push_back("C:\\*.*");
    for (auto& e : entries) list.push_back(e);
    list.push_back("");
    list.push_back("");
  }
  // Calls ListWindow as FileManager does until it hands back a key.
  Key NextKey() {
    // A call that hands back no key is repeated. When the script is used up, ScriptExhausted
    // passes through here with `mode` and `key` unchanged, and the tests with an empty script then
    // look at the screen that the first call drew.
    do {
      env_.console.MoveCursor({.row = 3, .column = 1});
      key = ListWindow(env_.S(), window, list, current, {.width = 78, .rows = 23, .redraw = mode});
      // A closing key took the bar off the rows, so a later call has to draw everything; after
      // other keys the window is already on the screen.
      mode = ClosesList(key) ? Redraw::Full : Redraw::None;
    } while (!key);
    return *key;
  }
  // Takes every key of the script.
  void TakeAll(int keys) {
    for (int i = 0; i < keys; ++i) NextKey();
  }
  // The number of entries scrolled off above row 4, so entry e stands on row e - offset + 3.
  int Offset() { return window.offset; }
  // The rows whose column 2 shows the bar colour.
  std::vector<int> BarRows() {
    // Column 1 belongs to the frame, so column 2 is the first one the bar can colour.
    std::vector<int> rows;
    for (int r = 1; r <= 25; ++r)
      if (env_.AttrAt(r, 2) == env_.S().colours.barColour.value) rows.push_back(r);
    return rows;
  }
  std::string Row(int r) { return env_.Row(r); }
  int Attr(int r, int c) { return env_.AttrAt(r, c); }
  ProgramState& S() { return env_.S(); }

  EntryList list;
  // 0 means that no entry is highlighted yet; the first call moves it to 1 unless the list is
  // empty.
  int current = 0;
  Redraw mode = Redraw::Full;
  ListWindowState window;
  std::optional<Key> key;

 private:
  // Must stay declared before env_: members are built in this order and the initialiser of env_
  // reads tree_.Root(). On destruction env_ goes first, while its directory still exists.
  TempTree tree_;
  TestEnv env_;
};

std::string Frame(char left, char right) { return left + std::string(78, '\xCD') + right; }

TEST(ListWindow, DrawsTheFramedListWithTheHighlightOnTheFirstEntry) {
  std::vector<std::string> entries = {"..", "[-A-]", "readme.txt"};
  entries[2].resize(37, ' ');
  entries.push_back(std::string(77, 'x') + "CUT");  // longer than 77 characters
  ListFixture f("", entries);
  EXPECT_THROW(f.NextKey(), ScriptExhausted);
  ProgramState& s = f.S();
  EXPECT_EQ(f.current, 1);
  EXPECT_EQ(s.lastListRow, 7);
  EXPECT_EQ(f.Row(3), Frame('\xCC', '\xB9'));
  EXPECT_EQ(f.Row(4), "\xBA " + std::string("..") + std::string(75, ' ') + "\xBA");
  EXPECT_EQ(f.Row(5), "\xBA [-A-]" + std::string(72, ' ') + "\xBA");
  EXPECT_EQ(f.Row(6), "\xBA " + f.list[3].Text() + std::string(77 - 37, ' ') + "\xBA");
  EXPECT_EQ(f.Row(7), "\xBA " + std::string(77, 'x') + "\xBA");  // cut at column 79
  EXPECT_EQ(f.Row(8), Frame('\xC8', '\xBC'));
  for (int r = 9; r <= 23; ++r) EXPECT_EQ(f.Row(r), std::string(80, ' ')) << "row " << r;
  EXPECT_EQ(f.BarRows(), (std::vector<int>{4}));
  for (int c = 2; c <= 79; ++c) EXPECT_EQ(f.Attr(4, c), 63) << "column " << c;
  EXPECT_EQ(f.Attr(4, 1), 15);
  EXPECT_EQ(f.Attr(4, 80), 15);
  EXPECT_EQ(f.Attr(5, 2), 15);
}

TEST(ListWindow, EnterAndEscCloseTheListWithTheRowsRedrawn) {
  for (const char* k : {"{Enter}", "{Esc}"}) {
    ListFixture f(k, Numbered(5));
    f.current = 3;
    f.NextKey();
    EXPECT_TRUE(ClosesList(f.key)) << k;
    EXPECT_EQ(f.current, 3) << k;
    EXPECT_TRUE(f.BarRows().empty()) << k;
  }
}

TEST(ListWindow, PlainKeysOutsideTheSearchRangeChangeNothing) {
  // {{} is how the script spells a plain brace, as the key expected below shows.
  ListFixture f("{Space}{{}", Numbered(5));
  f.NextKey();
  EXPECT_EQ(f.key, Key::Space());
  EXPECT_FALSE(ClosesList(f.key));
  f.NextKey();
  EXPECT_EQ(f.key, Key::Char('{'));
  EXPECT_EQ(f.current, 1);
  EXPECT_EQ(f.BarRows(), (std::vector<int>{4}));
}

struct MoveCase {
  const char* name;
  int count;
  int start;
  const char* keys;
  // Must match the number of keys in `keys`: TakeAll reads just that many, and a higher count ends
  // in ScriptExhausted.
  int keyCount;
  int current;
  int offset;
};

TEST(ListWindow, MovingKeys) {
  // Rows 4 to 22 hold 19 entries, so a page is 19 and the largest offset is count - 19. With 50
  // entries, PgDn from 3 gives entry 22 at offset 19; the next one can scroll only 12 more, to 31,
  // and the highlight moves by the same 12 to 34. PgUp after End goes from 50 at offset 31 to 31
  // at offset 12, then by the remaining 12 to 19 at offset 0.
  const std::vector<MoveCase> cases = {
      {"19 fit: Up on the first wraps", 19, 1, "{Up}", 1, 19, 0},
      {"19 fit: Down on the last wraps", 19, 19, "{Down}", 1, 1, 0},
      {"20 scroll: Up on the first stays", 20, 1, "{Up}", 1, 1, 0},
      {"20 scroll: Down on the last stays", 20, 20, "{Down}", 1, 20, 1},
      {"20 scroll: Down to the last scrolls by one", 20, 1,
       "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}"
       "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}",
       19, 20, 1},
      {"20 scroll: back up to the top", 20, 20,
       "{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}", 20, 1, 0},
      {"19 fit: PgDn changes nothing", 19, 5, "{PgDn}", 1, 5, 0},
      {"19 fit: PgUp changes nothing", 19, 5, "{PgUp}", 1, 5, 0},
      {"50: PgDn keeps the row", 50, 3, "{PgDn}", 1, 22, 19},
      {"50: PgDn twice shows the last page", 50, 3, "{PgDn}{PgDn}", 2, 34, 31},
      {"50: PgDn at the end stays", 50, 3, "{PgDn}{PgDn}{PgDn}", 3, 34, 31},
      {"50: End", 50, 1, "{End}", 1, 50, 31},
      {"50: End, PgUp", 50, 1, "{End}{PgUp}", 2, 31, 12},
      {"50: End, PgUp, PgUp stops at the top", 50, 1, "{End}{PgUp}{PgUp}", 3, 19, 0},
      {"50: Home", 50, 40, "{Home}", 1, 1, 0},
      {"19 fit: End", 19, 1, "{End}", 1, 19, 0},
      {"other extended keys move nothing", 50, 7, "{F1}{Left}{Ins}", 3, 7, 0},
  };
  for (const auto& c : cases) {
    ListFixture f(c.keys, Numbered(c.count));
    // Set before the first draw, which scrolls a far start into view: 40 of 50 begins at offset
    // 21, on row 22.
    f.current = c.start;
    f.TakeAll(c.keyCount);
    EXPECT_EQ(f.current, c.current) << c.name;
    EXPECT_EQ(f.Offset(), c.offset) << c.name;
    EXPECT_FALSE(ClosesList(f.key)) << c.name;
    const int row = c.current - c.offset + 3;
    EXPECT_EQ(f.BarRows(), (std::vector<int>{row})) << c.name;
    EXPECT_EQ(f.Row(row).substr(2, 8), f.list[c.current].substr(0, 8)) << c.name;
  }
}

TEST(ListWindow, NineteenEntriesFitAndTwentyScroll) {
  ListFixture fits("", Numbered(19));
  EXPECT_THROW(fits.NextKey(), ScriptExhausted);
  EXPECT_EQ(fits.S().lastListRow, 22);
  EXPECT_FALSE(fits.window.scrolls);
  EXPECT_EQ(fits.Row(22).substr(2, 8), "entry019");
  EXPECT_EQ(fits.Row(23), Frame('\xC8', '\xBC'));

  ListFixture scrolls("", Numbered(20));
  EXPECT_THROW(scrolls.NextKey(), ScriptExhausted);
  // The same last row as with 19 entries: the twentieth stays out of sight until the list scrolls.
  EXPECT_EQ(scrolls.S().lastListRow, 22);
  EXPECT_TRUE(scrolls.window.scrolls);
  EXPECT_EQ(scrolls.Row(22).substr(2, 8), "entry019");
  EXPECT_EQ(scrolls.Row(23), Frame('\xC8', '\xBC'));
}

TEST(ListWindow, PgDnNearTheEndShowsTheLastEntryOnRow22) {
  ListFixture f("{PgDn}{PgDn}", Numbered(50));
  // The first PgDn goes to offset 19, the second stops at 50 - 19 = 31, which puts entry 32 on row
  // 4.
  f.TakeAll(2);
  EXPECT_EQ(f.Row(4).substr(2, 8), "entry032");
  EXPECT_EQ(f.Row(22).substr(2, 8), "entry050");
}

TEST(ListWindow, StartsAtTheFirstEntryWhenTheHighlightIsBeyondAShorterList) {
  ListFixture f("", Numbered(4));
  // Past the end of the list the highlight returns to 1, not to the last entry, 4.
  f.current = 30;
  EXPECT_THROW(f.NextKey(), ScriptExhausted);
  EXPECT_EQ(f.current, 1);

  ListFixture g("", Numbered(40));
  g.current = 30;  // a reload keeps the entry: the window shows it on the last row
  EXPECT_THROW(g.NextKey(), ScriptExhausted);
  EXPECT_EQ(g.current, 30);
  EXPECT_EQ(g.Offset(), 11);
  EXPECT_EQ(g.BarRows(), (std::vector<int>{22}));
}

TEST(ListWindow, SeparatorLinesAreSteppedOver) {
  std::vector<std::string> entries = {"one", std::string(20, '\xC4'), std::string(20, '\xC4'), "two"};
  ListFixture f("{Down}{Up}", entries);
  // One Down crosses both separators, from entry 1 to 4, and one Up crosses them back.
  f.NextKey();
  EXPECT_EQ(f.current, 4);
  f.NextKey();
  EXPECT_EQ(f.current, 1);
}

TEST(ListWindow, FirstLetterSearch) {
  // As the root of C: lists them: drive entries, directories, then files.
  const std::vector<std::string> entries = {"[-A-]",     "[-D-]",    "DOCS",    "GAMES",
                                            "apple.txt", "data.txt", "dog.txt", "[-C-]"};
  struct Case {
    const char* keys;
    int keyCount;
    int start;
    // Counted from 1 as in the list: 2 stands for entries[1], the entry of drive D.
    int expected;
  };
  const std::vector<Case> cases = {
      {"d", 1, 1, 2},                         // the drive entry: its third character counts
      {"dd", 2, 1, 3},                        // then the directory
      {"ddd", 3, 1, 6},                       // then the files, in either case
      {"dddd", 4, 1, 7}, {"ddddd", 5, 1, 2},  // and round to the top once
      {"D", 1, 3, 6},    {"c", 1, 1, 8},      // the entry of drive C
      {"z", 1, 4, 4},                         // no match: nothing moves
      {"g", 1, 4, 4},                         // the only match is the highlighted entry itself
      {"a", 1, 8, 1},                         // from the last entry the search starts at the first
  };
  for (const auto& c : cases) {
    ListFixture f(c.keys, entries);
    f.current = c.start;
    f.TakeAll(c.keyCount);
    EXPECT_EQ(f.current, c.expected) << c.keys << " from " << c.start;
  }
}

TEST(ListWindow, FirstLetterSearchScrollsTheMatchIntoView) {
  std::vector<std::string> entries = Numbered(60);
  entries[39] = "xylophone";  // entry 40
  entries[4] = "yak";         // entry 5
  // The other names start with e, so x and y have one match each. End puts the highlight on 60, so
  // the search for y has to wrap to the top and scroll back up to reach entry 5.
  ListFixture f("x{End}y", entries);
  f.NextKey();
  EXPECT_EQ(f.current, 40);
  EXPECT_EQ(f.Offset(), 21);  // the match on the last row
  EXPECT_EQ(f.BarRows(), (std::vector<int>{22}));
  f.TakeAll(2);
  EXPECT_EQ(f.current, 5);
  EXPECT_EQ(f.Offset(), 4);  // the match on the first row
  EXPECT_EQ(f.BarRows(), (std::vector<int>{4}));
}

TEST(ListWindow, RedrawingTheRowsCoversTheFunctionBox) {
  ListFixture f("{Down}", Numbered(3));
  f.NextKey();
  // Row 12 lies below the three entries and the bottom frame on row 7, so this checks that the
  // blank rows are written again too.
  f.S().console.PrintAt("BOX", 12, 20, Attribute{31});
  f.mode = Redraw::Rows;
  EXPECT_THROW(f.NextKey(), ScriptExhausted);
  EXPECT_EQ(f.Row(12), std::string(80, ' '));
  EXPECT_EQ(f.Attr(12, 20), 15);
}

TEST(ListWindow, AnEmptyListShowsItsWindowAndTakesKeys) {
  ListFixture f("{Down}{End}x{Esc}", {});
  // The path and the two spare elements are still in the list; Down, End and a letter must not
  // take the highlight onto them.
  f.TakeAll(4);
  EXPECT_EQ(f.key, Key::Esc());
  EXPECT_EQ(f.current, 0);
  EXPECT_EQ(f.Row(3), Frame('\xCC', '\xB9'));
  EXPECT_EQ(f.Row(4), Frame('\xC8', '\xBC'));
  EXPECT_TRUE(f.BarRows().empty());
}

TEST(ListWindow, AHundredThousandEntries) {
  std::vector<std::string> entries = Numbered(100000);
  // The one name starting with z, so the search has a single target although the numbers repeat in
  // so long a list.
  entries.back() = "zebra";
  ListFixture f("{End}{Home}z{Up}", entries);
  f.NextKey();
  EXPECT_EQ(f.current, 100000);
  EXPECT_EQ(f.Offset(), 100000 - 19);
  f.NextKey();
  EXPECT_EQ(f.current, 1);
  f.NextKey();
  EXPECT_EQ(f.current, 100000);
  f.NextKey();
  EXPECT_EQ(f.current, 99999);
  // Up moves the bar without scrolling: 99999 - 99981 + 3 = 21.
  EXPECT_EQ(f.BarRows(), (std::vector<int>{21}));
}

}  // namespace
}  // namespace tolv
