// Loading: line ends, NUL and the end-of-file mark, masking, UTF-8, long
// files, files cut at the limit, pipes, and files that cannot be read.
#include "viewer/text_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/dos/text_source.h"
#include "viewer/view_file.h"
#include "viewer/viewer_screen.h"
#include "viewer_fixture.h"

namespace tolv::test {
namespace {

// The character that masking puts in place of a control code, so a tab in a loaded file is
// expected back as this byte.
const std::string kFF(1, static_cast<char>(255));

using Lines = std::vector<std::string>;

// The lines of `bytes` as shown; `piece` > 0 reads them that many bytes at a
// time, so that line ends fall across reads.
Lines Split(std::string_view bytes, bool log = false, std::size_t piece = 0) {
  const std::string copy(bytes);
  LineStore::Reader read = [copy, piece](std::int64_t offset, char* data,
                                         std::size_t size) -> Result<std::size_t> {
    const auto at = static_cast<std::size_t>(offset);
    std::size_t n = std::min(size, copy.size() - at);
    if (piece > 0) n = std::min(n, piece);
    std::memcpy(data, copy.data() + at, n);
    return n;
  };
  auto store = LineStore::Build(read, static_cast<std::int64_t>(copy.size()), log);
  Lines lines;
  for (int n = 1; n <= store->Count(); ++n) lines.push_back(store->Text(n));
  return lines;
}

TEST(LineStore, LineEndsNulAndTheEndMark) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"empty file", "", {}},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF", "one\ntwo\n", {"one", "two"}},
      {"lone CR", "one\rtwo", {"one", "two"}},
      {"no line end at the end", "one\r\ntwo", {"one", "two"}},
      {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"empty LF lines kept", "\n\nx\n", {"", "", "x"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"mixed CR LF and LF", "a\nb\r\nc\n\r\nd", {"a", "b", "c", "", "d"}},
      {"controls masked", "a\tb\x1b\r\n", {"a" + kFF + "b" + kFF}},
      {"NUL dropped", std::string("a\0b\r\n\0", 7), {"ab"}},
      {"NUL between CR and LF", std::string("a\r\0\nb", 5), {"a", "b"}},
      {"NUL only after the last line end", std::string("a\n\0\0", 4), {"a"}},
      {"end mark ends the text",
       "a\r\nb\x1a"
       "c\r\nd",
       {"a", "b"}},
      {"end mark after a line end", "a\r\n\x1a\r\n", {"a"}},
      {"end mark first",
       "\x1a"
       "abc",
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Split(c.bytes), c.expected) << c.what;
    // The same text read a byte at a time: a CR LF split across reads.
    EXPECT_EQ(Split(c.bytes, false, 1), c.expected) << c.what << " (bytewise)";
  }
}

TEST(LineStore, SkipsTheColourLineAndHasNoCap) {
  EXPECT_EQ(Split("colours\r\nx\r\n", true), (Lines{"x"}));
  EXPECT_EQ(Split("colours\nx\n", true), (Lines{"x"}));
  EXPECT_EQ(Split("colours only", true), Lines{});
  // A log's lines are never decoded.
  EXPECT_EQ(Split("colours\ncaf\xC3\xA9\n", true), (Lines{"caf\xC3\xA9"}));

  const Lines many = Split(NumberedLines(100000));
  ASSERT_EQ(many.size(), 100000u);
  EXPECT_EQ(many.back(), "line 100000");
  // Read in pieces of 7 bytes: the same lines.
  EXPECT_EQ(Split(NumberedLines(3000), false, 7), Split(NumberedLines(3000)));
  // UTF-8 decided over the whole file, also when a character falls across
  // two reads; a character cut by a line end leaves the file undecoded.
  EXPECT_EQ(Split("caf\xC3\xA9\n\xC3\xA9", false, 4), (Lines{"caf\x82", "\x82"}));
  EXPECT_EQ(Split("caf\xC3\n\xA9\xC3\xA9"), (Lines{"caf\xC3", "\xA9\xC3\xA9"}));
}

TEST(LineStore, EditedLinesAreKeptAndTheRestReadBack) {
  LineStore store = LineStore::FromBytes("colours\r\none\r\ntwo\r\n", true);
  ASSERT_EQ(store.Count(), 2);
  *store.Edit(2) = "changed";
  EXPECT_EQ(store.Text(1), "one");
  EXPECT_EQ(store.Text(2), "changed");
  EXPECT_EQ(store.Edit(3), nullptr);
  EXPECT_EQ(store.Text(3), "");
  // What the editor's save compares with the log as it is then: the lines
  // and the colour line as they were read.
  EXPECT_EQ(store.LoadedText(2), "two");
  EXPECT_EQ(store.ColourLine(), "colours");
  EXPECT_EQ(LineStore::FromBytes("1 2 3\n\x1a", true).ColourLine(), "1 2 3");
  EXPECT_EQ(LineStore::FromBytes("only colours", true).ColourLine(), "only colours");
  EXPECT_EQ(LineStore::FromBytes("text\r\n", false).ColourLine(), "");
}

TEST(TextSource, CutsAtTheLimitAndNeverWaits) {
  TempTree tree;
  tree.File("big.txt", std::string(1000, 'a'));
  auto cut = platform::TextSource::Open(tree.Path("big.txt"), 600);
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->Cut());
  EXPECT_EQ(cut->Size(), 600);
  auto whole = platform::TextSource::Open(tree.Path("big.txt"), 1000);
  ASSERT_TRUE(whole);
  EXPECT_FALSE(whole->Cut());

  // A pipe without a writer, and one whose writer has written and waits.
  ASSERT_EQ(::mkfifo(tree.Path("pipe").c_str(), 0644), 0);
  auto empty = platform::TextSource::Open(tree.Path("pipe"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Size(), 0);
  const int writer = ::open(tree.Path("pipe").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "held\n", 5), 5);
  auto held = platform::TextSource::Open(tree.Path("pipe"));
  ::close(writer);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->Size(), 5);
  char bytes[8] = {};
  ASSERT_TRUE(held->ReadAt(0, bytes, sizeof bytes));
  EXPECT_STREQ(bytes, "held\n");

  ASSERT_EQ(::mkdir(tree.Path("dir").c_str(), 0755), 0);
  EXPECT_EQ(platform::TextSource::Open(tree.Path("dir")).code(), DosError::AccessDenied);
}

// Codes 0 to 6 stay as they are, as does everything from 32 up; the string is changed in place.
TEST(MaskControls, OnlyCodes7To31BecomeBlanks) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  MaskControls(all);
  for (int c = 0; c < 256; ++c) {
    const int expected = c >= 7 && c <= 31 ? 255 : c;
    // Where char is signed, code 200 would compare as -56 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(all[static_cast<std::size_t>(c)]), expected) << c;
  }
}

using ViewerLoading = ViewerTest;

TEST_F(ViewerLoading, AFiveThousandLineFileInBothModes) {
  tree.File("long.txt", NumberedLines(5000));
  std::string log = "colours\r\n";
  for (int i = 1; i <= 5000; ++i) log += LogEntry("F" + std::to_string(i)) + "\r\n";
  tree.File("long.l@g", log);

  // View mode: Ctrl-End shows the last window with the cursor on the last
  // line (100%), Ctrl-Home the first; paging still moves a window.
  View("{Ctrl-End}{Snap}{Ctrl-Home}{Snap}{PgDn}{Snap}{Esc}", "long.txt");
  EXPECT_EQ(ToneCount(500, 3), 0);
  const auto top = SnappedRows(3), bottom = SnappedRows(23), status = SnappedRows(25);
  ASSERT_EQ(top.size(), 3u);
  // Rows as printed: the frame's vertical is three bytes of UTF-8.
  EXPECT_EQ(top[0].substr(3, 9), "line 4980");
  EXPECT_EQ(bottom[0].substr(3, 9), "line 5000");
  EXPECT_EQ(status[0].substr(49, 6), " 100% ");
  EXPECT_EQ(top[1].substr(3, 7), "line 1 ");
  EXPECT_EQ(status[1].substr(49, 5), " 0%  ");
  EXPECT_EQ(top[2].substr(3, 8), "line 22 ");

  // Edit mode: Ctrl-End puts the cursor on the last entry, Ctrl-Home on the
  // first; a description typed there is saved with all 5000.
  View("{Ctrl-End}{Snap}{Ctrl-Home}Z{Ctrl-Enter}", "long.l@g", 0);
  const auto editTop = SnappedRows(3), editStatus = SnappedRows(25);
  EXPECT_EQ(editTop[0].substr(4, 5), "F4980");
  EXPECT_EQ(editStatus[0].substr(0, 12), " LINE: 5000 ");
  const std::string saved = tree.Read("long.l@g");
  EXPECT_NE(saved.find(LogEntry("F1", "Z" + std::string(37, '-')) + "\r\n"), std::string::npos);
  EXPECT_NE(saved.find(LogEntry("F5000") + "\r\n"), std::string::npos);
}

TEST_F(ViewerLoading, AFiftyMegabyteLogInEditMode) {
  // 690,000 entries of 77 bytes: 53 MB.
  constexpr int kEntries = 690000;
  std::string log = "colours\r\n";
  log.reserve(77u * kEntries + 16);
  for (int i = 1; i <= kEntries; ++i) log += LogEntry("F" + std::to_string(i)) + "\r\n";
  tree.File("big.l@g", log);
  log.clear();
  View("{Ctrl-End}{Snap}{F3}F12345 {Enter}{Snap}{Ctrl-Home}{Esc}", "big.l@g", 0);
  const auto top = SnappedRows(3), status = SnappedRows(25);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(status[0].substr(0, 14), " LINE: 690000 ");
  EXPECT_EQ(top[0].substr(4, 8), "F689980 ");
  EXPECT_EQ(status[1].substr(0, 13), " LINE: 12345 ");
  EXPECT_EQ(WindowText(3, 3).substr(0, 3), "F1 ");
}

TEST_F(ViewerLoading, ACutFileSaysHowMuchIsShown) {
  Start("");
  Viewer viewer;
  viewer.fileName = "C:\\HUGE.TXT";
  viewer.shownBytes = platform::TextSource::kFileLimit;
  SetUpScreen(S(), viewer);
  ShowCutNotice(S().console, viewer);
  EXPECT_EQ(Row(1),
            " TOLV - VIEW TEXT FILE CONTENTS - FIRST 1 GB SHOWN" + std::string(18, ' ') + "C:\\HUGE.TXT ");
  viewer.shownBytes = platform::TextSource::kStreamLimit;
  ShowCutNotice(S().console, viewer);
  EXPECT_EQ(Cells(1, 32, 19), " - FIRST 16 MB SHOW");
}

TEST_F(ViewerLoading, AFileThatCannotBeOpenedGoesToTheErrorTrap) {
  tree.File("here.txt", "x");
  // A missing file (53) ends the program afterwards.
  View("x", "gone.txt");
  EXPECT_EQ(S().errorCode, 53);
  EXPECT_EQ(ToneCount(500, 3), 1);
  EXPECT_EQ(Cells(1, 2, 30), "TOLV - VIEW TEXT FILE CONTENTS");
  EXPECT_TRUE(env->Backend().ScriptUsedUp());
}

TEST_F(ViewerLoading, APipeShowsWhatItHoldsNowWithoutWaiting) {
  ASSERT_EQ(::mkfifo(tree.Path("pipe").c_str(), 0644), 0);
  View("{Esc}", "pipe");
  EXPECT_EQ(S().errorCode, 0);
  EXPECT_EQ(ToneCount(500, 3), 0);
  EXPECT_EQ(WindowText(3), "");
  EXPECT_EQ(Cells(25, 50, 6), " 100% ");

  const int writer = ::open(tree.Path("pipe").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "first\nsecond", 12), 12);
  View("{Esc}", "pipe");
  ::close(writer);
  EXPECT_EQ(WindowText(3), "first");
  EXPECT_EQ(WindowText(4), "second");
}

TEST_F(ViewerLoading, AFileWithoutReadPermission) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  tree.File("secret.txt", "x");
  ::chmod(tree.Path("secret.txt").c_str(), 0);
  View("x", "secret.txt");
  EXPECT_EQ(S().errorCode, 75);
}

TEST_F(ViewerLoading, UnixTextAndUtf8TextAsShown) {
  const std::string square(1, static_cast<char>(254));
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;  // window rows 3, 4, ...; the next one is blank
  };
  const std::vector<Case> cases = {
      {"LF lines", "first\nsecond\n", {"first", "second"}},
      {"mixed line ends", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"UTF-8 decoded and then masked", "caf\xC3\xA9\tx\n\xE2\x80\x94\n", {"caf\x82" + kFF + "x", square}},
      {"a byte order mark dropped", "\xEF\xBB\xBFna\xC3\xAFve\r\n", {"na\x8Bve"}},
      {"invalid UTF-8 byte for byte", "caf\xC3\xA9 \xE9t\xE9\n", {"caf\xC3\xA9 \xE9t\xE9"}},
      {"a NUL inside a character is dropped first", std::string("\xC3\0\xA9", 3), {"\x82"}},
  };
  for (const Case& c : cases) {
    tree.File("text.txt", c.bytes);
    View("{Esc}", "text.txt");
    int row = 3;
    for (const std::string& text : c.rows) EXPECT_EQ(WindowText(row++), text) << c.what;
    EXPECT_EQ(WindowText(row), "") << c.what;
  }

  // The log's entries are never decoded.
  tree.File("test.l@g", "colours\n" + LogEntry("caf\xC3\xA9") + "\n");
  View("{Esc}", "test.l@g", 0);
  EXPECT_EQ(WindowText(3, 3), LogEntry("caf\xC3\xA9"));
}

TEST_F(ViewerLoading, ABinaryFileIsShownMasked) {
  std::string bytes;
  // 37 is odd, so each run of 256 bytes holds every value once, in scattered order: 11, 48, 85 and
  // so on. The control codes are therefore all in the file.
  for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) % 256));
  tree.File("prog.bin", bytes);
  View("{PgDn}{Right}{End}{Esc}", "prog.bin");
  EXPECT_EQ(S().errorCode, 0);
  for (int row = 3; row <= 23; ++row) {
    for (char c : Cells(row, 2, 78)) {
      const auto code = static_cast<unsigned char>(c);
      EXPECT_FALSE(code >= 7 && code <= 31) << "row " << row << " code " << int(code);
    }
  }
}

}  // namespace
}  // namespace tolv::test
