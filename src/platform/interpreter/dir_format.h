#pragma once
// The text of a DIR listing, laid out for the readers that parse it back
// (columns from 1):
//   1-8 name, 10-12 extension, 14-18 "<DIR>" for a directory; for a file the
//   size with thousands separators right-aligned in 18-32; date mm-dd-yy in
//   34-41, time hh:mm + "a"/"p" in 44-49.
// Every other line (header, "." and "..", totals, messages) begins with a
// blank or a dot, so no reader takes it for an entry. Lines end in CR LF.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_dos.h"

namespace tolv::platform {

inline constexpr std::string_view kLineEnd = "\r\n";

struct DirListing {
  char drive = 'C';
  std::string directory;           // "C:\UTIL", "C:\"
  std::vector<DosEntry> entries;   // as found; the listing leaves out what DIR does not show
  std::optional<DosEntry> self;    // "." (non-root directory listed with *.*)
  std::optional<DosEntry> parent;  // ".."
  std::optional<std::uint64_t> freeBytes;
};

// Whether DIR shows the entry: not hidden, not system, not a symbolic link
// to a directory (so a walk over DIR output never follows a link).
bool ShownByDir(const DosEntry& entry);

// The whole listing; " File not found" after the header when nothing is shown.
std::string FormatDirListing(const DirListing& listing);

// One entry line (without the line end).
std::string FormatDirLine(const DosEntry& entry);

// The 15-character size field: thousands separators, right-aligned; values
// too wide for it in K, M or G (units of 1024, rounded down).
std::string FormatDirSize(std::uint64_t size);

// 1234567 -> "1,234,567".
std::string WithSeparators(std::uint64_t value);

// "mm-dd-yy" and "hh:mma" (12-hour clock, hour 0 as 12, two digits).
std::string FormatDirDate(const DosEntry& entry);
std::string FormatDirTime(const DosEntry& entry);

// A blank-led message line for a directory that cannot be listed.
std::string DirFailureMessage(DosError failureCode, char drive);

}  // namespace tolv::platform
