// Number formatting, byte counts for the info row, and DirPart.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "model/format.h"

namespace tolv {
namespace {

struct NumberCase {
  std::int64_t n;
  const char* text;
};

TEST(FormatNumber, GroupsThousandsAndOverflowsWithPercent) {
  const NumberCase cases[] = {
      {0, "0"},
      {5, "5"},
      {-5, "-5"},
      {100, "100"},
      {999, "999"},
      {1000, "1,000"},
      {-1234, "-1,234"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {999999999, "999,999,999"},
      {-999999999, "-999,999,999"},  // the field exactly filled
      {1000000000, "%000,000,000"},
      {1073741824, "%073,741,824"},
      {2147483647, "%147,483,647"},
      {-1000000000, "%000,000,000"},  // the "-" is lost as well
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.n), c.text) << c.n;
}

TEST(FormatNumber, SixtyFourBitValuesKeepTheOverflowForm) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::max()), "%854,775,807");
  EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::min()), "%854,775,808");
}

struct MaskCase {
  const char* number;
  const char* mask;
  const char* text;
};

TEST(FormatMask, LaysNumbersOutByThePicture) {
  const MaskCase cases[] = {
      {" 1234567", "###########,", "   1,234,567"},
      {" 0", "###########,", "           0"},
      {" 123", "###,", " 123"},
      {" 1234", "#####", " 1234"},     // one-comma rule: no comma, no grouping
      {" 1234", "#,#,##", "  1234"},   // two commas: no grouping either
      {" 3.14159", "##.##", " 3.14"},  // extra fraction digits rounded away
      {" 2.675", "#.##", "2.68"},      // a dropped 5 carries
      {" 99.96", "###.#", "100.0"},    // the carry runs into a new digit
      {" 2.5", "##", " 3"},            // no decimal places: rounded to the integer
      {" 1.5", "#.###", "1.500"},      // missing places filled with 0
      {" .25", "#.##", "0.25"},        // no integer digits: a single 0
      {" .25", ".##", ".25"},          // ... unless there are no integer places
      {" 5", "+##", " +5"},
      {"-5", "+##", " -5"},
      {" 5", "$$##", "  $5"},
      {" 5", "**##", "***5"},
      {" 5", "**$##", "***$5"},
      {"-1234", "**######,", "***-1,234"},
      {" 123456", "####", "%456"},  // overflow: first position "%", rest lost
      {" 9.999", "#.##", "%.00"},
  };
  for (const auto& c : cases) {
    std::string got = FormatMask(c.number, c.mask);
    EXPECT_EQ(got, c.text) << '"' << c.number << "\" with \"" << c.mask << '"';
    EXPECT_EQ(got.size(), std::string(c.mask).size());
  }
}

TEST(FormatByteCount, ScalesOnlyWhatDoesNotFitTwelveCharacters) {
  const NumberCase cases[] = {
      {0, "0"},
      {999999999, "999,999,999"},
      {-999999999, "-999,999,999"},
      {1000000000, "976,562K"},
      {1073741824, "1,048,576K"},
      {1023999999999, "999,999,999K"},  // exactly twelve characters with the K
      {1024000000000, "976,562M"},
      {std::int64_t{1} << 40, "1,048,576M"},
      {std::int64_t{5} * 1000000000000000, "4,656,612G"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatByteCount(c.n), c.text) << c.n;
  std::string widest = FormatByteCount(std::numeric_limits<std::int64_t>::max());
  EXPECT_LE(widest.size(), 12u);
  EXPECT_EQ(widest.back(), 'G');
}

TEST(DirPart, CutsAtTheLastBackslashElseTheFirstColon) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\UTIL\\*.*", "C:\\UTIL\\"}, {"C:\\*.*", "C:\\"}, {"A:*.*", "A:"}, {"*.*", ""}, {"", ""},
      {"C:\\A\\B\\", "C:\\A\\B\\"},    {"A:B:C", "A:"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DirPart(in), out) << in;
}

}  // namespace
}  // namespace tolv
