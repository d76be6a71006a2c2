#include "platform/interpreter/dir_format.h"

#include <cstdio>

namespace tolv::platform {
namespace {

std::string PadRight(std::string_view s, std::size_t width) {
  std::string out(s);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string PadLeft(std::string_view s, std::size_t width) {
  std::string out;
  if (s.size() < width) out.assign(width - s.size(), ' ');
  out += s;
  return out;
}

constexpr std::size_t kSizeWidth = 15;  // columns 18-32

}  // namespace

bool ShownByDir(const DosEntry& entry) {
  if (entry.attributes & (attr::Hidden | attr::System)) return false;
  if (entry.symlink && entry.IsDirectory()) return false;
  return true;
}

std::string WithSeparators(std::uint64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  std::size_t lead = digits.size() % 3;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (i + 3 - lead) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string FormatDirSize(std::uint64_t size) {
  static constexpr char kUnits[] = {'K', 'M', 'G'};
  std::string text = WithSeparators(size);
  for (std::size_t u = 0; text.size() > kSizeWidth && u < sizeof kUnits; ++u) {
    size /= 1024;
    text = WithSeparators(size) + kUnits[u];
  }
  return PadLeft(text, kSizeWidth);
}

std::string FormatDirDate(const DosEntry& entry) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", entry.month % 100, entry.day % 100, entry.year % 100);
  return buf;
}

std::string FormatDirTime(const DosEntry& entry) {
  int hour = entry.hour % 24;
  char flag = hour >= 12 ? 'p' : 'a';
  int shown = hour % 12 == 0 ? 12 : hour % 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d%c", shown, entry.minute % 60, flag);
  return buf;
}

std::string FormatDirLine(const DosEntry& entry) {
  std::string_view name = entry.name;
  std::string_view base = name, ext;
  if (name != "." && name != "..") {
    std::size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
      base = name.substr(0, dot);
      ext = name.substr(dot + 1);
    }
  }
  std::string line = PadRight(base.substr(0, 8), 8) + ' ' + PadRight(ext.substr(0, 3), 3);  // 1-12
  if (entry.IsDirectory())
    line += " <DIR>" + std::string(kSizeWidth - 1, ' ');  // 13-32
  else
    line += std::string(5, ' ') + FormatDirSize(entry.size);  // 13-17, 18-32
  line += ' ' + FormatDirDate(entry) + "  " + FormatDirTime(entry);
  return line;
}

std::string FormatDirListing(const DirListing& listing) {
  std::string out;
  auto line = [&out](std::string_view text) {
    out += text;
    out += kLineEnd;
  };
  line(std::string(" Volume in drive ") + listing.drive + " has no label");
  line(" Directory of " + listing.directory);
  line(" ");

  std::uint64_t count = 0, bytes = 0;
  std::string body;
  auto entryLine = [&](const DosEntry& e) {
    body += FormatDirLine(e);
    body += kLineEnd;
    ++count;
    if (!e.IsDirectory()) bytes += e.size;
  };
  bool any = false;
  for (const DosEntry& e : listing.entries) any = any || ShownByDir(e);
  if (!any) {
    line(" File not found");
    return out;
  }
  if (listing.self) entryLine(*listing.self);
  if (listing.parent) entryLine(*listing.parent);
  for (const DosEntry& e : listing.entries) {
    if (ShownByDir(e)) entryLine(e);
  }
  out += body;
  line(" " + PadLeft(std::to_string(count), 8) + " file(s) " + PadLeft(WithSeparators(bytes), 15) + " bytes");
  if (listing.freeBytes)
    line(" " + std::string(17, ' ') + PadLeft(WithSeparators(*listing.freeBytes), 15) + " bytes free");
  return out;
}

std::string DirFailureMessage(DosError failureCode, char drive) {
  switch (failureCode) {
    case DosError::FileNotFound: return " File not found";
    case DosError::PathNotFound: return " Path not found";
    case DosError::DriveNotReady: return std::string(" Not ready reading drive ") + drive;
    case DosError::InvalidDrive: return " Invalid drive specification";
    default: return " Access denied";
  }
}

}  // namespace tolv::platform
