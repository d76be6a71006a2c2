#pragma once
// Sorting the file lines by name, extension or date (Shell's method, so the
// order of equal keys is fixed).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/entry_list.h"

namespace tolv {

// The key a sort request orders the file lines by (the values are the
// request numbers of the list's state).
enum class SortKey { None = 0, Name = 1, Extension = 2, Date = 4 };

// Sorts elements dirCount+1 .. dirCount+fileCount by the request (None sorts
// nothing).
void SortEntries(EntryList& list, EntryCount dirCount, EntryCount fileCount, SortKey request);
// Sorts lo..hi ascending by name key (selector 0) or extension key.
void SortByName(std::vector<std::string>& list, int keySelector, int lo, int hi);
// Sorts lo..hi by descending key (keys indexed like the list).
void SortByKey(std::vector<std::string>& list, std::vector<std::int32_t>& keys, int lo, int hi);
// The 12-character keys.
std::string NameKey(std::string_view line);
std::string ExtensionKey(std::string_view line);
// The date key of a file line: day number x 1440 + minute of the day.
std::int32_t DateKey(std::string_view line);

}  // namespace tolv
