// The file line of a directory entry.
#include <gtest/gtest.h>

#include "fs/dos_services.h"

namespace tolv {
namespace {

// Checks the text made from a directory entry, with entries built in memory and no host or files
// behind them. The first test compares whole lines, both formatted alone and appended to earlier
// text. The second tests the size scaling by itself, at the limits where the unit changes.
TEST(FileLine, LayoutOf37Positions) {
  auto entry = [](std::string name, std::uint64_t size, int y, int mo, int d, int h, int mi) {
    DosEntry e;
    e.name = std::move(name);
    e.size = size;
    e.year = y, e.month = mo, e.day = d, e.hour = h, e.minute = mi;
    return e;
  };
  // Name 12, size 9 right-aligned, blank, date 8, blank, time 6: 37 in all. A full name and a
  // nine-digit size touch.
  struct Case {
    DosEntry e;
    const char* line;
  } cases[] = {
      {entry("NOTES", 0, 2000, 1, 1, 0, 0), "NOTES               0 01-01-00 12:00a"},
      {entry("README.TXT", 1234, 1996, 3, 15, 14, 5), "README.TXT       1234 03-15-96 02:05p"},
      {entry("ABCDEFGH.IJK", 123456789, 1980, 1, 1, 12, 0), "ABCDEFGH.IJK123456789 01-01-80 12:00p"},
      {entry("A", 99999999, 2099, 12, 31, 23, 59), "A            99999999 12-31-99 11:59p"},
      {entry("BIG.ISO", 1000000000, 2024, 2, 29, 11, 59), "BIG.ISO       976562K 02-29-24 11:59a"},
      {entry("HUGE.IMG", 5ULL << 40, 2100, 1, 1, 1, 1), "HUGE.IMG     5242880M 01-01-00 01:01a"},
      {entry("VAST.IMG", 300ULL << 40, 2107, 12, 31, 23, 58), "VAST.IMG      307200G 12-31-07 11:58p"},
  };
  for (const auto& c : cases) {
    std::string line = FormatFileLine(c.e);
    EXPECT_EQ(line.size(), 37u);
    EXPECT_EQ(line, c.line) << c.e.name;
    // Added after lines already there, the same 37 characters.
    std::string lines = "PREVIOUS";
    AppendFileLine(c.e, lines);
    EXPECT_EQ(lines, std::string("PREVIOUS") + c.line) << c.e.name;
  }
}

TEST(FileLine, ScaledSizesFitTheirField) {
  // The smallest unit that fits is taken and the fraction dropped: 102400000000 is 100000000K, ten
  // characters, so it becomes 97656M. G is the last unit, and a larger value is capped at
  // 99999999G.
  struct Case {
    std::uint64_t value;
    std::size_t width;
    const char* text;
  } cases[] = {{999999999, 9, "999999999"},       {1000000000, 9, "976562K"},
               {102399999999, 9, "99999999K"},    {102400000000, 9, "97656M"},
               {UINT64_MAX, 9, "99999999G"},      {123456789012, 12, "123456789012"},
               {1234567890123, 12, "1205632705K"}};
  for (const auto& c : cases) {
    std::string text = ScaledSize(c.value, c.width);
    EXPECT_LE(text.size(), c.width) << c.value;
    EXPECT_EQ(text, c.text) << c.value;
  }
}

}  // namespace
}  // namespace tolv
