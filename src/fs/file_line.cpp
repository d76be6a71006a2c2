#include "fs/file_line.h"

#include <algorithm>

#include "fs/dos_services.h"

namespace tolv {

std::string ScaledSize(std::uint64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() <= width) return digits;
  if (width < 2) return std::string(width, '*');
  static const char suffixes[] = {'K', 'M', 'G'};
  for (char suffix : suffixes) {
    value /= 1024;
    digits = std::to_string(value);
    // One place is kept for the suffix: 1234567890 at width 9 has ten digits, so it becomes
    // 1205632K.
    if (digits.size() + 1 <= width) return digits + suffix;
  }
  return std::string(width - 1, '9') + 'G';
}

namespace {

// Two digits of a value from 0 to 99.
void PutTwoDigits(char* at, int value) {
  at[0] = static_cast<char>('0' + value / 10);
  at[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

void AppendFileLine(const DosEntry& entry, std::string& out) {
  const std::size_t from = out.size();
  out.resize(from + kFileLineWidth, ' ');
  char* line = out.data() + from;
  entry.name.copy(line, std::min<std::size_t>(entry.name.size(), 12));
  const std::string size = ScaledSize(entry.size, 9);
  size.copy(line + 21 - size.size(), size.size());
  const int hour = entry.hour % 24;
  int shown = hour >= 12 ? hour - 12 : hour;
  if (shown == 0) shown = 12;
  // MM-DD-YY HH:MM from column 23, each field two digits.
  PutTwoDigits(line + 22, entry.month % 100);
  line[24] = '-';
  PutTwoDigits(line + 25, entry.day % 100);
  line[27] = '-';
  PutTwoDigits(line + 28, entry.year % 100);
  PutTwoDigits(line + 31, shown);
  line[33] = ':';
  PutTwoDigits(line + 34, entry.minute % 100);
  line[36] = hour >= 12 ? 'p' : 'a';
}

std::string FormatFileLine(const DosEntry& entry) {
  std::string line;
  AppendFileLine(entry, line);
  return line;
}

}  // namespace tolv
