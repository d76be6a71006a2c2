#pragma once
// F5 and F12 run on a temporary tree mapped as drive C:, with a key script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "filemgr/commands.h"
#include "support/env_var.h"
#include "support/test_env.h"
#include "support/text_lines.h"
#include "util/text.h"

namespace tolv::test {

class FindingTest : public ::testing::Test {
 protected:
  TempTree tree;
  std::unique_ptr<TestEnv> env;
  FileManagerState fm;
  Outcome last;  // what the command run last asked of the list screen

  // The platform on the tree with `dir` listed (current) and the keys.
  void Start(std::string_view keys, const std::string& dir = "C:\\") {
    env.reset();  // gives back the working directory before the next one saves it
    env = std::make_unique<TestEnv>(keys, std::vector<platform::DriveMapping>{Drive('C', tree.Root())});
    ASSERT_TRUE(env->host.SelectDrive('C'));
    ASSERT_TRUE(env->host.ChangeDir(dir));
    fm.currentPath = dir + (dir.back() == '\\' ? "" : "\\") + "*.*";
  }
  // Runs a command; nullopt when the key script ran out while it waited
  // (the screen then shows that wait).
  template <class Command>
  std::optional<Next> Run(Command command) {
    try {
      last = command(env->S(), fm);
      return last.next;
    } catch (const ScriptExhausted&) {
      return std::nullopt;
    }
  }
  std::optional<Next> Search(std::string_view keys, const std::string& dir = "C:\\") {
    Start(keys, dir);
    return Run(SearchCommand);
  }
  std::optional<Next> Tree(std::string_view keys, const std::string& dir = "C:\\") {
    Start(keys, dir);
    return Run(ShowTree);
  }

  std::string Row(int row) const { return env->Row(row); }
  // The non-blank rows between first and last, right-trimmed.
  std::vector<std::string> Lines(int first, int last) const {
    std::vector<std::string> lines;
    for (int r = first; r <= last; ++r) {
      std::string t = TrimTrailingBlanks(Row(r));
      if (!t.empty()) lines.push_back(t);
    }
    return lines;
  }
  // Every file below the tree's root whose name starts with the prefix
  // (any case), sorted by path, whatever order the file system lists them in.
  std::vector<std::string> FilesNamed(std::string_view prefix) const {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(tree.Root(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::string name = it->path().filename().string();
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      std::string p(prefix);
      for (char& c : p) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (name.rfind(p, 0) == 0) found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  std::size_t Tones() const { return env->Backend().Tones().size(); }
};

// The screens printed by {Snap}, each as 25 rows.
inline std::vector<std::vector<std::string>> Snaps(const std::string& dump) {
  std::vector<std::vector<std::string>> screens;
  std::size_t pos = 0;
  const std::string marker = "--- screen ---\n";
  while ((pos = dump.find(marker, pos)) != std::string::npos) {
    pos += marker.size();
    std::vector<std::string> rows;
    for (int r = 0; r < 25 && pos < dump.size(); ++r) {
      std::size_t end = dump.find('\n', pos);
      if (end == std::string::npos) end = dump.size();
      rows.push_back(dump.substr(pos, end - pos));
      pos = end + 1;
    }
    screens.push_back(rows);
  }
  return screens;
}

}  // namespace tolv::test
