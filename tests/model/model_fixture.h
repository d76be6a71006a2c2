#pragma once
// Fixture helpers for the directory model: drive trees with files of known
// size and time, list lines as the loader writes them, and a load call.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/load_directory.h"
#include "program/entry_list.h"
#include "support/test_env.h"
#include "support/text_lines.h"

namespace tolv::test {

// A file of `size` bytes changed at the given local time.
inline fs::path TimedFile(const TempTree& tree, std::string_view rel, std::size_t size, int year, int month,
                          int day, int hour, int minute) {
  fs::path p = tree.File(rel, std::string(size, 'x'));
  SetLocalTime(p, year, month, day, hour, minute);
  return p;
}

// A directory-type line: the name blank-padded to 37 characters.
inline std::string DirLine(std::string_view name) {
  std::string line(name);
  line.resize(entryWidth, ' ');
  return line;
}

inline std::string WithDefault(const std::string& line) { return line + " " + noDescription; }

// The entry whose name field (trailing blanks dropped) is `name`, or "".
inline std::string EntryNamed(const EntryList& list, std::string_view name, int first, int last) {
  for (int i = first; i <= last && i < static_cast<int>(list.size()); ++i) {
    std::string field = list[static_cast<std::size_t>(i)].substr(0, 12);
    field.erase(field.find_last_not_of(' ') + 1);
    if (field == name) return list[static_cast<std::size_t>(i)].Text();
  }
  return {};
}

// The name fields (trailing blanks dropped) of list[first..last].
inline std::vector<std::string> NamesOf(const EntryList& list, int first, int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) {
    std::string field = list[static_cast<std::size_t>(i)].substr(0, 12);
    field.erase(field.find_last_not_of(' ') + 1);
    names.push_back(field);
  }
  return names;
}

// One load as the file manager runs it.
struct Loaded {
  std::string spec;
  EntryCount dirCount = 0;
  EntryCount fileCount = 0;
};

inline Loaded Load(TestEnv& env, std::string spec) {
  Loaded out;
  out.spec = std::move(spec);
  LoadDirectory(env.S(), env.dos.LastDrive(), out.spec, out.dirCount, out.fileCount);
  return out;
}

}  // namespace tolv::test
