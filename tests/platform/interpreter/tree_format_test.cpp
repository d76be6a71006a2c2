// The TREE drawing on a tree given by a fake lister: line characters,
// links listed and not entered, hidden and unreadable directories.
#include <gtest/gtest.h>

#include <map>

#include "platform/interpreter/tree_format.h"
#include "support/interpreter_fixture.h"

namespace tolv::platform {
namespace {

DosEntry Dir(std::string name, bool link = false, bool hidden = false) {
  DosEntry e;
  e.name = name;
  e.hostName = name;
  e.attributes = attr::Directory | (hidden ? attr::Hidden : 0);
  e.symlink = link;
  return e;
}

DosEntry File(std::string name) {
  DosEntry e;
  e.name = e.hostName = std::move(name);
  e.attributes = attr::Archive;
  return e;
}

// A tree of host paths; paths missing from the map cannot be read.
struct FakeTree {
  std::map<std::string, std::vector<DosEntry>> dirs;
  std::vector<std::string> listed;
  DirectoryLister Lister() {
    return [this](const HostPath& p) -> std::optional<std::vector<DosEntry>> {
      listed.push_back(p.string());
      auto it = dirs.find(p.string());
      if (it == dirs.end()) return std::nullopt;
      return it->second;
    };
  }
};

std::string Cp437(std::string_view utf8Drawing) {
  // Test texts are written with the Unicode line characters.
  std::string out(utf8Drawing);
  for (auto [from, to] : {std::pair<std::string, char>{"\u251C", '\xC3'},
                          {"\u2500", '\xC4'},
                          {"\u2514", '\xC0'},
                          {"\u2502", '\xB3'}}) {
    for (std::size_t at; (at = out.find(from)) != std::string::npos;) out.replace(at, from.size(), 1, to);
  }
  return out;
}

TEST(TreeFormat, DrawsBranchesWithTheLineCharacters) {
  FakeTree t;
  t.dirs["/r"] = {Dir("DOS"), File("README.TXT"), Dir("UTIL"), Dir("LOOP", true), Dir("CACHE", false, true)};
  t.dirs["/r/DOS"] = {Dir("SUB"), Dir("OLD")};
  t.dirs["/r/DOS/SUB"] = {};
  t.dirs["/r/DOS/OLD"] = {Dir("DEEP")};
  t.dirs["/r/DOS/OLD/DEEP"] = {};
  t.dirs["/r/UTIL"] = {Dir("BIN")};
  // UTIL/BIN cannot be read: shown without children.
  std::optional<std::string> body = FormatTreeBody("C:\\", "/r", t.Lister());
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, Cp437("C:\\\r\n"
                         "├───DOS\r\n"
                         "│   ├───SUB\r\n"
                         "│   └───OLD\r\n"
                         "│       └───DEEP\r\n"
                         "├───UTIL\r\n"
                         "│   └───BIN\r\n"
                         "└───LOOP\r\n"));
  // The link and the hidden directory are never listed.
  for (const std::string& p : t.listed) {
    EXPECT_EQ(p.find("LOOP"), std::string::npos);
    EXPECT_EQ(p.find("CACHE"), std::string::npos);
  }
  EXPECT_EQ(Cp437("├─└│"), "\xC3\xC4\xC0\xB3");
}

TEST(TreeFormat, NoSubdirectoriesAndUnreadableStart) {
  FakeTree t;
  t.dirs["/r"] = {File("A.TXT"), Dir(".GIT", false, true)};
  std::optional<std::string> body = FormatTreeBody("C:\\", "/r", t.Lister());
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, "No sub-directories exist\r\n");
  EXPECT_FALSE(FormatTreeBody("C:\\", "/missing", t.Lister()));
}

TEST(TreeFormat, HeaderIsThreeLines) { EXPECT_EQ(test::TextLines(FormatTreeHeader('D')).size(), 3u); }

}  // namespace
}  // namespace tolv::platform
