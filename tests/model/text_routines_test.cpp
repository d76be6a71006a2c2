// The text routines of the list.
#include <gtest/gtest.h>

#include "model/text_routines.h"

namespace tolv {
namespace {

// Blanks are skipped even between digits, so "1 2 3" gives 123, while any other character ends the
// number: "12a4" gives 12. Text without leading digits gives 0, and a value too large stops at
// INT64_MAX.
TEST(TextRoutines, FileLength) {
  struct Case {
    const char* text;
    std::int64_t value;
  } cases[] = {{"    1234", 1234},
               {"-12", -12},
               {"12a4", 12},
               {"", 0},
               {"    ", 0},
               {"-", 0},
               {"+7", 7},
               {"1 2 3", 123},
               {"1,234", 1},
               {"  976562K", 976562},
               {"x12", 0},
               {"123456789", 123456789},
               {"99999999999999999999999", INT64_MAX}};
  for (const auto& c : cases) EXPECT_EQ(FileLength(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextRoutines, LowerCaseTouchesOnlyAToZ) {
  // The characters @ [ ` { sit directly beside the two letter ranges, so a bound wrong by one
  // would show, as would a change to bytes above 127.
  std::string text = "README.TXT \x8e\x90 Z@[`{";
  LowerCase(text);
  EXPECT_EQ(text, "readme.txt \x8e\x90 z@[`{");
}

// A refused date gives -32768, whereas 0 is a real day, 12-31-1979. Two-digit years below 80 fall
// in the 2000s, so 79 means 2079, although a written 2066 is refused.
TEST(TextRoutines, DayNumber) {
  struct Case {
    const char* date;
    std::int32_t day;
  } cases[] = {
      {"01-01-80", 1},      {"12-31-1979", 0},      {"03-01-84", 1522},     {"01-01-00", 7306},
      {"13-01-96", -32768}, {"03-15-96", 5919},     {"03/15/1996", 5919},   {"03.15.96", 5919},
      {"00-01-96", -32768}, {"01-00-96", -32768},   {"01-32-96", -32768},   {"", -32768},
      {"01-01", -32768},    {"01-01-2066", -32768}, {"01-01-1899", -32768}, {"12-31-2065", 31412},
      {"01-01-79", 36161},  {"02-29-84", 1521},     {"01-01-1900", -29219}, {"ab-cd-ef", -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(DayNumber(c.date), c.day) << c.date;
}

// Failure is -1 because 0 is midnight. Hours need two digits, but colons are not required.
TEST(TextRoutines, TimeValue) {
  struct Case {
    const char* time;
    std::int32_t seconds;
  } cases[] = {{"23:59:00", 86340}, {"00:00:00", 0}, {"12:30:15", 45015}, {"01:02:03", 3723},
               {"1:02:03", -1},     {"", -1},        {"aa:bb:cc", -1},    {"120000xx", 43200}};
  for (const auto& c : cases) EXPECT_EQ(TimeValue(c.time), c.seconds) << c.time;
}

}  // namespace
}  // namespace tolv
