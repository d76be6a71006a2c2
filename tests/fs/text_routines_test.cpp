// The text routines and the file line.
#include <gtest/gtest.h>

#include "fs/dos_services.h"

namespace tolv {
namespace {

// Text from listings is turned into numbers, or back into text, and compared with tables of cases.
// FileLength skips blanks, even between digits, and stops at the first other character, so "1 2 3"
// gives 123 and "  976562K" gives 976562 without its unit. Text without a leading number gives 0,
// and a value too large stops at INT64_MAX.
TEST(TextRoutines, FileLength) {
  struct Case {
    const char* text;
    std::int64_t value;
  } cases[] = {{"    1234", 1234}, {"-12", -12},   {"12a4", 12},     {"", 0},           {"    ", 0},
               {"-", 0},          {"+7", 7},      {"1 2 3", 123},   {"1,234", 1},      {"  976562K", 976562},
               {"x12", 0},        {"123456789", 123456789},         {"99999999999999999999999", INT64_MAX}};
  for (const auto& c : cases) EXPECT_EQ(FileLength(c.text), c.value) << '"' << c.text << '"';
}

// The characters just outside A to Z and a to z, and bytes above 127, must come through unchanged.
TEST(TextRoutines, LowerCaseTouchesOnlyAToZ) {
  std::string text = "README.TXT \x8e\x90 Z@[`{";
  LowerCase(text);
  EXPECT_EQ(text, "readme.txt \x8e\x90 z@[`{");
}

// Days count from 01-01-80 as 1, so 0 and negative numbers are real dates and -32768 marks a bad
// one. 01-01-00 is 20 years of 365 days plus 5 leap days plus 1, which is 7306. Two-digit years
// below 80 belong to the 2000s: 79 means 2079.
TEST(TextRoutines, DayNumber) {
  struct Case {
    const char* date;
    std::int32_t day;
  } cases[] = {
      {"01-01-80", 1},       {"12-31-1979", 0},   {"03-01-84", 1522},  {"01-01-00", 7306},
      {"13-01-96", -32768},  {"03-15-96", 5919}, {"03/15/1996", 5919}, {"03.15.96", 5919},
      {"00-01-96", -32768},  {"01-00-96", -32768}, {"01-32-96", -32768}, {"", -32768},
      {"01-01", -32768},     {"01-01-2066", -32768}, {"01-01-1899", -32768}, {"12-31-2065", 31412},
      {"01-01-79", 36161},   {"02-29-84", 1521},   {"01-01-1900", -29219}, {"ab-cd-ef", -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(DayNumber(c.date), c.day) << c.date;
}

// Midnight is a valid 0, so failure is -1. The parts are taken by position and the separators are
// not checked: 12:30:15 is 43200 + 1800 + 15 = 45015.
TEST(TextRoutines, TimeValue) {
  struct Case {
    const char* time;
    std::int32_t seconds;
  } cases[] = {{"23:59:00", 86340}, {"00:00:00", 0}, {"12:30:15", 45015}, {"01:02:03", 3723},
               {"1:02:03", -1},     {"", -1},       {"aa:bb:cc", -1},    {"120000xx", 43200}};
  for (const auto& c : cases) EXPECT_EQ(TimeValue(c.time), c.seconds) << c.time;
}

// The size is right-aligned in columns 13 to 21, and its unit takes the last of them: 5 TiB would
// need eleven characters in K, so it appears as 5242880M.
TEST(FileLine, LayoutOf37Positions) {
  auto entry = [](std::string name, std::uint64_t size, int y, int mo, int d, int h, int mi) {
    platform::DosEntry e;
    e.name = std::move(name);
    e.size = size;
    e.year = y, e.month = mo, e.day = d, e.hour = h, e.minute = mi;
    return e;
  };
  struct Case {
    platform::DosEntry e;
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
  }
}

// The width decides when scaling starts: twelve digits stay whole in a field of 12, while
// 1234567890123 has thirteen and becomes 1205632705K.
TEST(FileLine, ScaledSizesFitTheirField) {
  struct Case {
    std::uint64_t value;
    std::size_t width;
    const char* text;
  } cases[] = {{999999999, 9, "999999999"},     {1000000000, 9, "976562K"},  {102399999999, 9, "99999999K"},
               {102400000000, 9, "97656M"},     {UINT64_MAX, 9, "99999999G"}, {123456789012, 12, "123456789012"},
               {1234567890123, 12, "1205632705K"}};
  for (const auto& c : cases) {
    std::string text = ScaledSize(c.value, c.width);
    EXPECT_LE(text.size(), c.width) << c.value;
    EXPECT_EQ(text, c.text) << c.value;
  }
}

}  // namespace
}  // namespace tolv
