/*
 * Turns the fixed-layout texts of list lines into numbers by scanning them once from left to
 * right, and lower-cases names in place. The functions share no state. FileLength takes what
 * digits it finds, while DayNumber and TimeValue return a negative marker for malformed text;
 * DateKey joins those two into one sortable minute count.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "model/text_routines.h"

namespace tolv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Blanks between digits are skipped and any other character ends the number; a text without digits
// gives 0.
std::int64_t FileLength(std::string_view sizeText) {
  std::size_t i = 0;
  while (i < sizeText.size() && sizeText[i] == ' ') ++i;
  bool negative = false;
  if (i < sizeText.size() && (sizeText[i] == '-' || sizeText[i] == '+')) negative = sizeText[i++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (; i < sizeText.size(); ++i) {
    char c = sizeText[i];
    if (c == ' ') continue;
    if (!IsDigit(c)) break;
    int digit = c - '0';
    // Testing before multiplying avoids signed overflow; once reached, the maximum stays through
    // further digits.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

void LowerCase(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

std::int32_t DayNumber(std::string_view date) {
  // Lies below every valid result (1 January 1900 gives -29219), so invalid dates sort as the
  // oldest.
  constexpr std::int32_t kInvalid = -32768;
  std::size_t pos = 0;
  // One "/" or "-", then one ".", may stand before every digit.
  auto digit = [&]() -> int {
    if (pos < date.size() && (date[pos] == '/' || date[pos] == '-')) ++pos;
    if (pos < date.size() && date[pos] == '.') ++pos;
    if (pos < date.size() && IsDigit(date[pos])) return date[pos++] - '0';
    return -1;
  };
  auto twoDigits = [&]() -> int {
    int a = digit();
    if (a < 0) return -1;
    int b = digit();
    if (b < 0) return -1;
    return a * 10 + b;
  };
  if (date.empty()) return kInvalid;
  // The calls share pos, so their order fixes the layout as month, day, year.
  int month = twoDigits();
  int day = twoDigits();
  int year = twoDigits();
  if (month < 0 || day < 0 || year < 0) return kInvalid;
  std::size_t afterTwo = pos;
  // Two more digits make a four-digit year: 19 then 95 gives 1995. Otherwise 80 to 99 mean 19xx
  // and 00 to 79 mean 20xx.
  if (int more = twoDigits(); more >= 0) {
    year = year * 100 + more;
    if (year > 2065 || year < 1900) return kInvalid;
  } else {
    pos = afterTwo;
    year += year >= 80 ? 1900 : 2000;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31) return kInvalid;
  static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const std::int32_t y = year - 1900;
  // Counts leap days of earlier years relative to 1980, making 01-01-80 day 1 and 01-01-81 day
  // 367.
  const std::int32_t leap = y >= 80 ? (y - 77) / 4 : (y - 80) / 4;
  std::int32_t days = (y - 80) * 365 + leap + kDaysBefore[month - 1] + day;
  if (y % 4 == 0 && month > 2) ++days;
  return days;
}

std::int32_t TimeValue(std::string_view time) {
  if (time.size() < 8) return -1;
  std::size_t pos = 0;
  auto twoDigits = [&]() -> int {
    int value = 0;
    for (int k = 0; k < 2; ++k) {
      // The colon is optional before each digit, but the text still needs 8 characters.
      if (pos < time.size() && time[pos] == ':') ++pos;
      if (pos >= time.size() || !IsDigit(time[pos])) return -1;
      value = value * 10 + (time[pos++] - '0');
    }
    return value;
  };
  int hours = twoDigits();
  int minutes = twoDigits();
  int seconds = twoDigits();
  if (hours < 0 || minutes < 0 || seconds < 0) return -1;
  return hours * 3600 + minutes * 60 + seconds;
}

}  // namespace tolv
