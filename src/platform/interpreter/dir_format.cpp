/*
 * Lays out the text of a DIR listing in fixed columns. The Append functions write onto the end of
 * one string, so FormatDirListing builds the whole listing in a single reserved buffer, while the
 * public Format functions wrap the same writers to return one field each. Columns line up only
 * because each writer fills its exact width, so a change to one field shifts all that follow it.
 * ShownByDir decides both whether there is a listing at all and which entries go into it.
 */
#include "platform/interpreter/dir_format.h"

#include <cstdio>

namespace tolv::platform {
namespace {

void AppendPaddedRight(std::string& out, std::string_view s, std::size_t width) {
  out += s;
  if (s.size() < width) out.append(width - s.size(), ' ');
}

void AppendPaddedLeft(std::string& out, std::string_view s, std::size_t width) {
  if (s.size() < width) out.append(width - s.size(), ' ');
  out += s;
}

constexpr std::size_t kSizeWidth = 15;  // columns 18-32

// The digits of `value` with a "," before every group of three from the
// right, written backwards from `end`: where they start.
char* SeparatedDigits(std::uint64_t value, char* end) {
  char* at = end;
  int inGroup = 0;
  // The body runs at least once, so 0 gives "0". The separator is written only when another digit
  // follows: 999 stays "999", and 1000 becomes "1,000" with no stray comma in front.
  do {
    if (inGroup == 3) {
      *--at = ',';
      inGroup = 0;
    }
    *--at = static_cast<char>('0' + value % 10);
    value /= 10;
    ++inGroup;
  } while (value != 0);
  return at;
}

// Room for the 20 digits of the largest value and their 6 separators.
constexpr std::size_t kSeparatedRoom = 27;

void AppendWithSeparators(std::string& out, std::uint64_t value) {
  char buffer[kSeparatedRoom];
  char* end = buffer + sizeof buffer;
  out.append(SeparatedDigits(value, end), end);
}

// The size field, scaled to K, M or G where the bytes do not fit.
void AppendDirSize(std::string& out, std::uint64_t size) {
  static constexpr char kUnits[] = {'K', 'M', 'G'};
  char buffer[kSeparatedRoom + 1];
  char* end = buffer + kSeparatedRoom;  // where the digits end; a unit may follow
  char* start = SeparatedDigits(size, end);
  std::size_t length = static_cast<std::size_t>(end - start);
  // Sizes up to 999,999,999,999 fill the 15 columns exactly and stay in bytes. 1,000,000,000,000
  // needs 17, so it is divided once and shown as "976,562,500K", rounded down. The largest 64-bit
  // value ends as "17,179,869,183G", again 15 characters, so G is always enough.
  for (std::size_t u = 0; length > kSizeWidth && u < sizeof kUnits; ++u) {
    size /= 1024;
    start = SeparatedDigits(size, end);
    *end = kUnits[u];
    length = static_cast<std::size_t>(end - start) + 1;
  }
  AppendPaddedLeft(out, std::string_view(start, length), kSizeWidth);
}

// Two digits of a value that has at most two, else as printf would show it.
void AppendTwoDigits(std::string& out, int value) {
  if (value >= 0 && value <= 99) {
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
    return;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", value);
  out += buf;
}

void AppendDirDate(std::string& out, const DosEntry& entry) {
  // The remainders hold each part to two columns; a year of 1998 is shown as 98 and 2005 as 05.
  AppendTwoDigits(out, entry.month % 100);
  out += '-';
  AppendTwoDigits(out, entry.day % 100);
  out += '-';
  AppendTwoDigits(out, entry.year % 100);
}

void AppendDirTime(std::string& out, const DosEntry& entry) {
  // Twelve-hour clock: hour 0 is shown as 12 with 'a', 12 as 12 with 'p', and 13 as 01 with 'p'.
  int hour = entry.hour % 24;
  char flag = hour >= 12 ? 'p' : 'a';
  int shown = hour % 12 == 0 ? 12 : hour % 12;
  AppendTwoDigits(out, shown);
  out += ':';
  AppendTwoDigits(out, entry.minute % 60);
  out += flag;
}

void AppendDirLine(std::string& out, const DosEntry& entry) {
  std::string_view name = entry.name;
  std::string_view base = name, ext;
  // "." and ".." are kept whole, since cutting them at their first dot would leave the name column
  // empty.
  if (name != "." && name != "..") {
    std::size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
      base = name.substr(0, dot);
      ext = name.substr(dot + 1);
    }
  }
  // Longer parts are cut as well as shorter ones padded, so name, blank and extension take 12
  // columns whatever the entry is called.
  AppendPaddedRight(out, base.substr(0, 8), 8);  // 1-12
  out += ' ';
  AppendPaddedRight(out, ext.substr(0, 3), 3);
  if (entry.IsDirectory()) {
    out += " <DIR>";  // 13-32
    // Six characters of " <DIR>" and 14 blanks make the same 20 columns as the 5 blanks and
    // 15-column size of a file.
    out.append(kSizeWidth - 1, ' ');
  } else {
    out.append(5, ' ');  // 13-17, 18-32
    AppendDirSize(out, entry.size);
  }
  out += ' ';
  AppendDirDate(out, entry);
  out += "  ";
  AppendDirTime(out, entry);
}

// What one of the writers above writes, as a string of its own.
template <class Append, class Value>
std::string Appended(Append append, const Value& value) {
  std::string out;
  append(out, value);
  return out;
}

}  // namespace

bool ShownByDir(const DosEntry& entry) {
  // Either attribute alone hides an entry. Of the symbolic links, only those to directories are
  // left out; links to files are listed.
  if (entry.attributes & (attr::Hidden | attr::System)) return false;
  if (entry.symlink && entry.IsDirectory()) return false;
  return true;
}

std::string WithSeparators(std::uint64_t value) { return Appended(AppendWithSeparators, value); }
std::string FormatDirSize(std::uint64_t size) { return Appended(AppendDirSize, size); }
std::string FormatDirDate(const DosEntry& entry) { return Appended(AppendDirDate, entry); }
std::string FormatDirTime(const DosEntry& entry) { return Appended(AppendDirTime, entry); }
std::string FormatDirLine(const DosEntry& entry) { return Appended(AppendDirLine, entry); }

std::string FormatDirListing(const DirListing& listing) {
  // An entry line is 49 characters and its line end.
  constexpr std::size_t kEntryRoom = 51;
  std::string out;
  // The two extra entries are "." and ".."; the 256 is for the heading and the totals. This is
  // only a reservation, and longer text still grows the string.
  out.reserve(256 + kEntryRoom * (listing.entries.size() + 2));
  auto line = [&out](std::string_view text) {
    out += text;
    out += kLineEnd;
  };
  out += " Volume in drive ";
  out += listing.drive;
  line(" has no label");
  out += " Directory of ";
  line(listing.directory);
  line(" ");

  std::uint64_t count = 0, bytes = 0;
  auto entryLine = [&](const DosEntry& e) {
    AppendDirLine(out, e);
    out += kLineEnd;
    // Directories count here, "." and ".." included, but add no bytes: those two and one 100-byte
    // file give 3 file(s) and 100 bytes.
    ++count;
    if (!e.IsDirectory()) bytes += e.size;
  };
  // Decided before "." and ".." are written, so a directory with nothing else to show reports "
  // File not found" under the heading and gets no totals.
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
  out += ' ';
  AppendPaddedLeft(out, std::to_string(count), 8);
  out += " file(s) ";
  AppendPaddedLeft(out, WithSeparators(bytes), 15);
  line(" bytes");
  if (listing.freeBytes) {
    out += ' ';
    // With the blank before it this makes 18 columns, the width of the count and " file(s) "
    // above, so both byte figures end in the same column.
    out.append(17, ' ');
    AppendPaddedLeft(out, WithSeparators(*listing.freeBytes), 15);
    line(" bytes free");
  }
  return out;
}

std::string DirFailureMessage(DosError failureCode, char drive) {
  // The text has no line end, so the caller adds it. Any code not named here is reported as denied
  // access.
  switch (failureCode) {
    case DosError::FileNotFound: return " File not found";
    case DosError::PathNotFound: return " Path not found";
    case DosError::DriveNotReady: return std::string(" Not ready reading drive ") + drive;
    case DosError::InvalidDrive: return " Invalid drive specification";
    default: return " Access denied";
  }
}

}  // namespace tolv::platform
