#pragma once
// The list lines of one directory. Element 0 is the normalised path
// specification, then the directory-type entries, then the file lines, then
// two spare empty elements. Positions (from 1): name 1-12, size 13-21, date
// 23-30, time 32-36, "a"/"p" 37, mark 38, description from 39.
#include <cstdint>
#include <string>
#include <vector>

namespace tolv {

using EntryLine = std::string;
using EntryList = std::vector<EntryLine>;
// A number of entries (directory-type entries, file lines).
using EntryCount = std::int64_t;

inline constexpr int entryWidth = 37;
inline constexpr int markColumn = 38;
inline constexpr int descriptionColumn = 39;
inline constexpr int logLineLimit = 78;
inline constexpr unsigned char kMarkChar = 251;
// The default description: 38 "-".
inline const std::string noDescription(38, '-');

}  // namespace tolv
