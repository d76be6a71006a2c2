#pragma once
// Entries whose DOS names passed on while a command moved or deleted files
// of the listed directory (a generated alias follows the other names that
// share its stem). The directory's next listing reads its log lines under
// the names their files go by now, so that no description moves to another
// file.
#include <string>
#include <unordered_map>

namespace tolv {

struct RenamedEntries {
  std::string logName;  // the log of that directory, as the program names it
  // The DOS name as it was listed (upper case) -> the one its file goes by
  // now; empty for a file that is gone.
  std::unordered_map<std::string, std::string> names;
};

}  // namespace tolv
