// The sorts: key orders, the places of equal keys, and the date keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fs/dos_services.h"
#include "model/sort.h"
#include "program/entry_list.h"

namespace tolv {
namespace {

// A 37-character file line (name, size, date, time with am/pm flag) and an
// optional description.
std::string FileLine(const std::string& name, const std::string& date = "01-01-96",
                     const std::string& time = "10:00a", const std::string& description = "") {
  std::string line = name;
  // Padding to 12 fixes the name field's width. With nine size columns, two blanks, an
  // eight-character date and a six-character time, the line reaches 37 characters. A description
  // therefore starts at offset 38, after one more blank.
  line.resize(12, ' ');
  line += "      100 " + date + " " + time;
  EXPECT_EQ(line.size(), 37u);
  if (!description.empty()) line += " " + description;
  return line;
}

// Both ends of the range are included. A field of nothing but blanks gives an empty name, because
// npos + 1 wraps to 0.
std::vector<std::string> Names(const EntryList& list, int from, int to) {
  std::vector<std::string> names;
  for (int i = from; i <= to; ++i) {
    std::string n = list[static_cast<std::size_t>(i)].substr(0, 12);
    names.push_back(n.substr(0, n.find_last_not_of(' ') + 1));
  }
  return names;
}

// Shell's method exactly as its steps read: an element moves past every
// greater-or-equal key at each comparison.
template <class Lines, class Key>
void ReferenceShell(Lines& lines, std::vector<Key>& keys, int lo, int hi) {
  int g = hi - lo + 1;
  // The gap is halved before the first pass, so four lines get gaps 2 and 1, while a range of one
  // line or none gets no pass.
  for (g /= 2; g >= 1; g /= 2) {
    // Each of the g interleaved chains is finished before the next one starts. With unique keys
    // this order would not show.
    for (int s = lo; s <= lo + g - 1; ++s) {
      for (int i = s; i <= hi - g; i += g) {
        // The line and its key are copied out first, since the shifting below overwrites their
        // slot.
        auto x = lines[i + g];
        Key k = keys[i + g];
        int j = i;
        // Testing j >= lo first keeps the index inside the range. The negated less-than also lets
        // an element pass its equals, so every pass reverses the ties within a chain; a plain
        // greater-than would keep them in order and give other results.
        while (j >= lo && !(keys[j] < k)) {
          lines[j + g] = lines[j];
          keys[j + g] = keys[j];
          j -= g;
        }
        // j has stopped one gap below the free slot, hence j + g.
        lines[j + g] = x;
        keys[j + g] = k;
      }
    }
  }
}

// The extension key is the extension padded to three characters, then the stem padded to nine,
// with the dot dropped: "a.b" becomes "b", two blanks, "a" and eight blanks.
TEST(SortKeys, NameAndExtensionKeysAreTwelveCharacters) {
  const std::pair<const char*, const char*> extension[] = {
      {"readme.txt", "txtreadme   "},   {"makefile", "   makefile "}, {"a.b", "b  a        "},
      {"abcdefgh.xyz", "xyzabcdefgh "}, {"", "            "},
  };
  for (const auto& [name, key] : extension) {
    EXPECT_EQ(ExtensionKey(FileLine(name)), key) << name;
    std::string padded = name;
    padded.resize(12, ' ');
    EXPECT_EQ(NameKey(FileLine(name)), padded);
  }
  EXPECT_EQ(NameKey("ab"), "ab          ");  // short lines are blank-padded
}

// Day 1 is 01-01-80 and a day has 1440 minutes. 02:05p is minute 14 * 60 + 5 = 845, 12:30a is
// minute 30 and 12:30p is minute 750. The two-digit year 00 counts as 2000, so its key lies above
// those of the 1990s.
TEST(SortKeys, DateKeyIsDayNumberTimesMinutesPlusMinuteOfTheDay) {
  const struct {
    const char* date;
    const char* time;
    std::int32_t key;
  } cases[] = {
      {"01-01-80", "12:00a", 1 * 1440},
      {"01-01-80", "12:30a", 1 * 1440 + 30},
      {"01-01-80", "12:30p", 1 * 1440 + 12 * 60 + 30},
      {"01-01-80", "11:59p", 1 * 1440 + 23 * 60 + 59},
      {"03-01-84", "02:05p", 1522 * 1440 + 14 * 60 + 5},
      {"01-01-00", "01:00a", 7306 * 1440 + 60},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateKey(FileLine("f", c.date, c.time)), c.key) << c.date << ' ' << c.time;
}

TEST(SortEntries, ByNameIsCharacterCodeOrderOfTheNameField) {
  EntryList list = {"C:\\*.*",
                    "..",
                    FileLine("b.bat"),
                    FileLine("ab.bat"),
                    FileLine("a.bat"),
                    FileLine("Z.BAT"),
                    FileLine("1.txt"),
                    "",
                    ""};
  // One directory line and five file lines make the sorted range 2 to 6. Digits come before
  // capitals and capitals before small letters, and "a.bat" precedes "ab.bat" because the dot has
  // a lower code than "b".
  SortEntries(list, 1, 5, SortKey::Name);
  EXPECT_EQ(Names(list, 2, 6), (std::vector<std::string>{"1.txt", "Z.BAT", "a.bat", "ab.bat", "b.bat"}));
  EXPECT_EQ(list[1], "..");
  EXPECT_EQ(list[7], "");
}

TEST(SortEntries, ByExtensionPutsFilesWithoutExtensionFirst) {
  EntryList list = {"C:\\*.*",
                    FileLine("alpha.com"),
                    FileLine("zed.bas"),
                    FileLine("makefile"),
                    FileLine("prog.bas"),
                    FileLine("readme"),
                    "",
                    ""};
  // A missing extension is three blanks in the key, which sort before any letter. Within "bas" the
  // stem decides, so prog precedes zed.
  SortEntries(list, 0, 5, SortKey::Extension);
  EXPECT_EQ(Names(list, 1, 5),
            (std::vector<std::string>{"makefile", "readme", "prog.bas", "zed.bas", "alpha.com"}));
}

TEST(SortEntries, ByDateIsNewestFirst) {
  EntryList list = {
      "C:\\*.*",
      FileLine("twopm", "03-15-96", "02:05p"),   // 14:05
      FileLine("nineam", "03-15-96", "09:00a"),  // 09:00, older
      FileLine("midnight", "03-16-96", "12:30a"),
      FileLine("oneam", "03-16-96", "01:00a"),
      FileLine("noon", "03-17-96", "12:30p"),
      FileLine("before", "03-17-96", "11:59a"),
      FileLine("y2000", "01-01-00", "12:00a"),
      FileLine("y1999", "12-31-99", "11:59p"),
      "",
      "",
  };
  SortEntries(list, 0, 8, SortKey::Date);
  EXPECT_EQ(Names(list, 1, 8), (std::vector<std::string>{"y2000", "y1999", "noon", "before", "oneam",
                                                         "midnight", "twopm", "nineam"}));
}

TEST(SortEntries, EqualKeysLandWhereTheStepsPutThem) {
  // Four lines of the same minute: the gap-2 pass and the gap-1 pass each
  // turn equal keys round, then the date sort reverses the range.
  EntryList list = {"C:\\*.*", FileLine("a"), FileLine("b"), FileLine("c"), FileLine("d"), "", ""};
  // Gap 2 turns a b c d into c d a b, gap 1 turns that into b a d c, and the final reversal gives
  // c d a b.
  SortEntries(list, 0, 4, SortKey::Date);
  EXPECT_EQ(Names(list, 1, 4), (std::vector<std::string>{"c", "d", "a", "b"}));

  // Equal name fields with different descriptions: whole lines move.
  EntryList same = {"x",
                    FileLine("dup", "01-01-96", "10:00a", "first"),
                    FileLine("dup", "01-01-96", "10:00a", "second"),
                    FileLine("dup", "01-01-96", "10:00a", "third"),
                    "",
                    ""};
  // Three lines get only the gap-1 pass, so the ties come out exactly reversed, with no second
  // reversal as in the date sort.
  SortEntries(same, 0, 3, SortKey::Name);
  EXPECT_EQ(same[1].substr(38), "third");
  EXPECT_EQ(same[2].substr(38), "second");
  EXPECT_EQ(same[3].substr(38), "first");
}

TEST(SortEntries, MatchesTheStepByStepMethodOnRandomLinesWithManyTies) {
  // A fixed seed repeats the same lists on every run, so a reported round can be reproduced.
  std::mt19937 random(20240611);
  for (int round = 0; round < 40; ++round) {
    const int dirs = static_cast<int>(random() % 4);
    const int files = static_cast<int>(random() % 300);
    EntryList list(static_cast<std::size_t>(dirs + files + 3));
    list[0] = "C:\\*.*";
    for (int i = 1; i <= dirs; ++i) list[static_cast<std::size_t>(i)] = "DIR" + std::to_string(i);
    const char* exts[] = {"txt", "bas", "", "c"};
    // Only 48 names and 16 date keys are possible, so long lists are full of ties. The line number
    // in the description tells tied lines apart in the final comparison.
    for (int i = dirs + 1; i <= dirs + files; ++i) {
      std::string name = std::string(1, static_cast<char>('a' + random() % 3)) + std::to_string(random() % 4);
      if (const char* e = exts[random() % 4]; *e) name += std::string(".") + e;
      std::string time = "0" + std::to_string(1 + random() % 2) + ":0" + std::to_string(random() % 2) +
                         (random() % 2 ? "p" : "a");
      list[static_cast<std::size_t>(i)] = FileLine(name, "0" + std::to_string(1 + random() % 2) + "-01-96",
                                                   time, "line " + std::to_string(i));
    }
    for (SortKey request : {SortKey::Name, SortKey::Extension, SortKey::Date}) {
      EntryList fast = list;
      SortEntries(fast, dirs, files, request);

      EntryList slow = list;
      const int lo = dirs + 1, hi = dirs + files;
      if (request == SortKey::Date) {
        // The keys are as long as the whole list, so one index serves both a line and its key.
        std::vector<std::int32_t> keys(slow.size());
        for (int i = lo; i <= hi; ++i)
          keys[static_cast<std::size_t>(i)] = DateKey(slow[static_cast<std::size_t>(i)].Text());
        ReferenceShell(slow, keys, lo, hi);
        // Newest first comes from an ascending sort and then a reversal. Sorting with the
        // comparison turned round would leave ties in other places.
        for (int a = lo, b = hi; a < b; ++a, --b)
          std::swap(slow[static_cast<std::size_t>(a)], slow[static_cast<std::size_t>(b)]);
      } else {
        std::vector<std::string> keys(slow.size());
        for (int i = lo; i <= hi; ++i) {
          const std::string line = slow[static_cast<std::size_t>(i)].Text();
          keys[static_cast<std::size_t>(i)] = request == SortKey::Name ? NameKey(line) : ExtensionKey(line);
        }
        ReferenceShell(slow, keys, lo, hi);
      }
      ASSERT_EQ(fast, slow) << "round " << round << " request " << static_cast<int>(request);
    }
  }
}

TEST(SortEntries, LeavesEverythingAloneWithoutFileLinesOrARequest) {
  EntryList onlyDirs = {"C:\\*.*", "..", "ZED", "ALPHA", "", ""};
  for (SortKey request : {SortKey::Name, SortKey::Extension, SortKey::Date}) {
    EntryList list = onlyDirs;
    // With no file lines the range is empty, so even the unsorted directory names stay put.
    SortEntries(list, 3, 0, request);
    EXPECT_EQ(list, onlyDirs);
  }
  EntryList one = {"C:\\*.*", FileLine("b"), FileLine("a"), "", ""};
  EntryList list = one;
  SortEntries(list, 0, 2, SortKey::None);
  EXPECT_EQ(list, one);
  EntryList single = one;
  SortEntries(single, 0, 1, SortKey::Date);
  EXPECT_EQ(single, one);
}

TEST(SortByName, SortsAGivenRangeOnly) {
  std::vector<std::string> names = {"spec", "..", "[-A-]", "ZED", "MID", "ALPHA", ""};
  // The range 3 to 5 includes both ends. The empty last string would sort first if it were taken
  // in.
  SortByName(names, 0, 3, 5);
  EXPECT_EQ(names, (std::vector<std::string>{"spec", "..", "[-A-]", "ALPHA", "MID", "ZED", ""}));
}

}  // namespace
}  // namespace tolv
