#include "fs/file_line.h"

#include <cstdio>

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
    if (digits.size() + 1 <= width) return digits + suffix;
  }
  return std::string(width - 1, '9') + 'G';
}

std::string FormatFileLine(const platform::DosEntry& entry) {
  std::string line(kFileLineWidth, ' ');
  line.replace(0, std::min<std::size_t>(entry.name.size(), 12), entry.name, 0, 12);
  std::string size = ScaledSize(entry.size, 9);
  line.replace(21 - size.size(), size.size(), size);
  int hour = entry.hour % 24;
  int shown = hour >= 12 ? hour - 12 : hour;
  if (shown == 0) shown = 12;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%02d %02d:%02d", entry.month % 100, entry.day % 100,
                entry.year % 100, shown, entry.minute % 100);
  line.replace(22, 14, stamp, 14);
  line[36] = hour >= 12 ? 'p' : 'a';
  return line;
}

}  // namespace tolv
