// Taking the entries out of a captured DIR listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/search_files.h"
#include "support/test_env.h"

namespace tolv {
namespace {

using test::Drive;
using test::TempTree;
using test::TestEnv;

// Feeds listings in the form DIR writes to ReadDirLine and checks the entries that come back.
// ReadAll reads each listing twice in step, from an opened file and from a view of the same text,
// and expects equal names, kinds and raw lines. An entry of kind None closes the result, so a
// listing with four entries gives five elements. The fixture first makes the root of C current,
// because the listing is opened by a bare name.
struct Entry {
  std::string name;
  EntryKind kind;
  std::string raw;
};

// Every entry of the listing file, up to and including the closing
// EntryKind::None. The same listing read out of its text, as a search reads
// the text DIR has just written, gives the very same entries.
std::vector<Entry> ReadAll(TestEnv& env, const std::string& dosName, const std::string& text) {
  Result<ProgramFile> opened = OpenFile(env.S(), dosName, FileMode::Input);
  EXPECT_TRUE(opened);
  // EXPECT_TRUE lets the test run on after a failed open, so an empty ProgramFile stands in rather
  // than dereferencing a failed Result.
  ProgramFile file = opened ? std::move(*opened) : ProgramFile();
  std::vector<Entry> entries;
  // The view points into the caller's text, and each ReadDirLine call moves its start past the
  // lines it has used.
  std::string_view rest = text;
  // The bound keeps a reader that never reports None from looping forever; a listing may hold at
  // most 99 entries.
  for (int guard = 0; guard < 100; ++guard) {
    Entry e;
    e.name = ReadDirLine(env.S(), file, e.kind, e.raw);
    Entry fromText;
    fromText.name = ReadDirLine(rest, fromText.kind, fromText.raw);
    EXPECT_EQ(fromText.name, e.name);
    EXPECT_EQ(fromText.kind, e.kind);
    EXPECT_EQ(fromText.raw, e.raw);
    entries.push_back(e);
    if (e.kind == EntryKind::None) break;
  }
  CloseFile(env.S(), file);
  return entries;
}

class DirLineTest : public ::testing::Test {
 protected:
  TempTree tree;
  // Declared after tree because its initialiser calls tree.Root(), and members are built in order
  // of declaration.
  TestEnv env{"", {Drive('C', tree.Root())}};
  // A failed ASSERT here keeps the test body from running in the wrong directory.
  void SetUp() override {
    ASSERT_TRUE(env.host.SelectDrive('C'));
    ASSERT_TRUE(env.host.ChangeDir("C:\\"));
  }
};

TEST_F(DirLineTest, SkipsHeadersDotsAndTotals) {
  const std::string readme = "README   TXT     1,234 01-02-93  12:00p";
  const std::string listing =
      " Volume in drive C has no label\r\n"
      " Directory of  C:\\DOS\r\n"
      "\r\n"
      ".            <DIR>     01-01-93  12:00a\r\n"
      "..           <DIR>     01-01-93  12:00a\r\n" +
      readme + "\r\n" +
      "UTIL         <DIR>     03-04-95   9:15a\r\n"
      "NOEXT              12 01-02-93  12:00p\r\n"
      "OLD           DIR\r\n"  // "DIR" in columns 15 to 17
      "\r\n"
      "        3 file(s)       1,246 bytes\r\n";
  tree.File("LISTING", listing);
  const auto entries = ReadAll(env, "LISTING", listing);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].name, "README.TXT");
  EXPECT_EQ(entries[0].kind, EntryKind::File);
  // The raw text is the whole line without its CR LF, while the name is joined from the padded
  // base and extension.
  EXPECT_EQ(entries[0].raw, readme);
  EXPECT_EQ(entries[1].name, "UTIL");
  EXPECT_EQ(entries[1].kind, EntryKind::Directory);
  EXPECT_EQ(entries[2].name, "NOEXT");
  EXPECT_EQ(entries[2].kind, EntryKind::File);
  EXPECT_EQ(entries[3].name, "OLD");
  EXPECT_EQ(entries[3].kind, EntryKind::Directory);
  EXPECT_EQ(entries[4].name, "");
  EXPECT_EQ(entries[4].kind, EntryKind::None);
  EXPECT_EQ(env.S().errorCode, 0);
}

TEST_F(DirLineTest, EmptyOrMessageOnlyListingHasNoEntry) {
  // The last text breaks off without a line end, so the reader must finish at the end of input
  // while still skipping lines.
  for (const std::string& listing : {std::string(), std::string(" File not found\r\n"),
                                     std::string(" Volume in drive C\r\n\r\n File not found")}) {
    tree.File("LISTING", listing);
    const auto entries = ReadAll(env, "LISTING", listing);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, EntryKind::None);
    EXPECT_EQ(entries[0].name, "");
  }
  EXPECT_EQ(env.S().errorCode, 0);  // never read past the end
}

TEST_F(DirLineTest, ShortEntryLinesAndLoneLineEnds) {
  struct Case {
    std::string listing;
    std::vector<std::string> names;
  };
  // In "BC       D" two letters and seven spaces put the D in column 10, after an eight-character
  // base and a space, so it is the extension. Runs such as LF CR or CR CR LF only add blank lines,
  // which give no entry.
  const std::vector<Case> cases = {
      {"A\nBC       D\n", {"A", "BC.D"}},
      {"A\rB\r\n\r\nC", {"A", "B", "C"}},  // a lone CR ends a line; the last needs no end
      {"A\n\rB\r\r\nC\r", {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listing);
    tree.File("LISTING", c.listing);
    const auto entries = ReadAll(env, "LISTING", c.listing);
    ASSERT_EQ(entries.size(), c.names.size() + 1);
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(entries[i].name, c.names[i]);
      EXPECT_EQ(entries[i].kind, EntryKind::File);
    }
    EXPECT_EQ(entries.back().kind, EntryKind::None);
  }
  EXPECT_EQ(env.S().errorCode, 0);
}

}  // namespace
}  // namespace tolv
