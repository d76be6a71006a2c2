// A list line keeps its text in parts (the first 38 characters in place,
// the default description shared): every change must leave it the same
// characters as the string it stands for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "program/entry_list.h"

namespace tolv {
namespace {

// Applies the same changes to an EntryLine and to a plain std::string and compares the two after
// every step. Each builder returns a Step with one function for either side, so the string serves
// as the expected value. The cases work around character 38, where the head ends and the
// description begins. A second test covers copying, moving and assigning a line together with its
// file data.
const std::string kFileLine = "readme  .txt      1234 01-02-24  9:15a";  // 37 + a mark
const std::string kOwnDescription = "Notes on the build, kept short";

// One change made to the line and to the string alike.
struct Step {
  const char* what;
  std::function<void(EntryLine&)> line;
  std::function<void(std::string&)> text;
};

// The lambdas capture the text by value because the Step outlives the builder's argument.
Step Append(std::string more) {
  return {"append", [more](EntryLine& l) { l += more; }, [more](std::string& s) { s += more; }};
}
Step Resize(std::size_t n) {
  return {"resize", [n](EntryLine& l) { l.resize(n, ' '); }, [n](std::string& s) { s.resize(n, ' '); }};
}
// The position must lie inside the text already built, since indexing does not grow the string.
Step Put(std::size_t at, char c) {
  return {"put", [at, c](EntryLine& l) { l[at] = c; }, [at, c](std::string& s) { s[at] = c; }};
}
Step Assign(std::string text) {
  return {"assign", [text](EntryLine& l) { l = text; }, [text](std::string& s) { s = text; }};
}

TEST(EntryLine, BehavesAsTheStringOfItsCharacters) {
  // 37 characters leave index 37, the last place of the head, for the space or the mark.
  const std::string head = kFileLine.substr(0, 37);
  const std::string path(120, 'P');
  // In the first case head and space make exactly 38 characters, so the default description starts
  // at the boundary. Writing an x at 40 must change this line only, not the shared default.
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a listed line gets the default description", {Assign(head), Append(" "), Append(noDescription)}},
      {"marking pads a described line",
       {Assign(head), Append(" " + noDescription), Append("  "), Put(37, static_cast<char>(kMarkChar))}},
      {"an own description, then cut back", {Assign(head), Append(" " + kOwnDescription), Resize(37)}},
      {"a description changed in place", {Assign(head + " " + noDescription), Put(40, 'x'), Put(40, '-')}},
      {"grown and cut across the head", {Assign("ab"), Resize(50), Resize(38), Resize(39), Resize(12)}},
      {"a long path specification", {Assign(path), Resize(100), Append("\\*.*")}},
      {"emptied and filled again", {Assign(head + " " + kOwnDescription), Assign(""), Append(head)}},
  };
  for (const Case& c : cases) {
    EntryLine line;
    std::string text;
    for (const Step& step : c.steps) {
      step.line(line);
      step.text(text);
      ASSERT_EQ(line.Text(), text) << c.name << ", after " << step.what;
      ASSERT_EQ(line.size(), text.size()) << c.name;
      ASSERT_EQ(line.Head(), std::string_view(text).substr(0, 38)) << c.name;
      // The size is tested first because std::string::substr throws when the start lies past the
      // end.
      ASSERT_EQ(line.Description(), text.size() > 38 ? text.substr(38) : std::string()) << c.name;
      // Nine characters from 12 stay in the head, from 37 they take one of the head and eight of
      // the description, and from 40 they lie in the description. A start past the end must give
      // an empty text.
      for (std::size_t from : {std::size_t{0}, std::size_t{12}, std::size_t{37}, std::size_t{40}})
        ASSERT_EQ(line.substr(from, 9), from < text.size() ? text.substr(from, 9) : std::string()) << c.name;
      std::string limited;
      line.AppendTo(limited, logLineLimit);
      ASSERT_EQ(limited, text.substr(0, logLineLimit)) << c.name;
    }
  }
}

TEST(EntryLine, CopiesAndMovesKeepTheTextAndTheFile) {
  EntryLine line(kFileLine.substr(0, 37) + " " + kOwnDescription);
  line.file.inode = 42;
  const EntryLine copy = line;
  // Index 40 is the third character of the description, as 38 is its first, so "Notes" becomes
  // "NoXes" in the line and in what is moved from it.
  line[40] = 'X';  // the copy's description is its own
  EXPECT_EQ(copy.Text(), kFileLine.substr(0, 37) + " " + kOwnDescription);
  EXPECT_EQ(copy.file.inode, 42u);
  EntryLine moved = std::move(line);
  EXPECT_EQ(moved.Description(), "NoXes on the build, kept short");
  // NOLINTNEXTLINE(bugprone-use-after-move): a line moved from is empty
  EXPECT_TRUE(line.empty());
  EXPECT_EQ(line.Text(), "");
  line = copy;
  EXPECT_EQ(line, copy);
}

}  // namespace
}  // namespace tolv
