// Loading: line ends, NUL and the end-of-file mark, masking, the 1500-line
// cap, the memory rule, and files that cannot be read.
#include "viewer/text_loader.h"

#include <sys/stat.h>
#include <unistd.h>

#include "viewer_fixture.h"

namespace tolv::test {
namespace {

// The character that masking puts in place of a control code, so a tab in a loaded file is
// expected back as this byte.
const std::string kFF(1, static_cast<char>(255));

// Runs `bytes` through a LineSplitter with no reader or window involved. A `chunk` of 0 hands
// everything over in one call; any other value cuts the text into pieces of that size, as separate
// reads would.
std::vector<std::string> Split(std::string_view bytes, int skip = 0, std::size_t chunk = 0) {
  LineSplitter splitter(skip, kMaxTextLines);
  if (chunk == 0) {
    splitter.Feed(bytes);
  } else {
    for (std::size_t i = 0; i < bytes.size(); i += chunk) {
      // substr shortens the last piece by itself, so the size need not be a multiple of `chunk`. A
      // false return means that no more input is wanted, and the loop ends there.
      if (!splitter.Feed(bytes.substr(i, chunk))) break;
    }
  }
  splitter.Finish();
  return splitter.Lines();
}

using Lines = std::vector<std::string>;

TEST(LineSplitter, LineEndsNulAndTheEndMark) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines expected;
  };
  // Texts with a NUL inside need an explicit length, or the string would end at the first NUL; the
  // 7 in "NUL dropped" also takes in the literal's own terminator. The end mark stands in a
  // literal of its own because a following "c" or "abc" would be read as more hex digits of the
  // escape.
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
      {"controls kept for the loader", "a\tb\x1b\r\n", {"a\tb\x1b"}},
      {"NUL dropped", std::string("a\0b\r\n\0", 7), {"ab"}},
      {"NUL between CR and LF", std::string("a\r\0\nb", 5), {"a", "b"}},
      {"end mark ends the text", "a\r\nb\x1a" "c\r\nd", {"a", "b"}},
      {"end mark after a line end", "a\r\n\x1a\r\n", {"a"}},
      {"end mark first", "\x1a" "abc", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Split(c.bytes), c.expected) << c.what;
    // The same text in chunks of one byte: a CR LF split across reads.
    EXPECT_EQ(Split(c.bytes, 0, 1), c.expected) << c.what << " (bytewise)";
  }
}

TEST(LineSplitter, SkipsTheColourLineAndCapsTheLines) {
  EXPECT_EQ(Split("colours\r\nx\r\n", 1), (Lines{"x"}));
  EXPECT_EQ(Split("colours\nx\n", 1), (Lines{"x"}));
  EXPECT_EQ(Split("colours only", 1), Lines{});

  LineSplitter exact(0, kMaxTextLines);
  exact.Feed(NumberedLines(1500));
  exact.Finish();
  EXPECT_FALSE(exact.TooManyLines());
  EXPECT_EQ(exact.Lines().size(), 1500u);

  LineSplitter over(0, kMaxTextLines);
  // Feed itself reports the overflow by returning false, which lets a reader stop early;
  // TooManyLines still tells after Finish why it stopped.
  EXPECT_FALSE(over.Feed(NumberedLines(1501)));
  over.Finish();
  EXPECT_TRUE(over.TooManyLines());

  // The colour line does not count.
  LineSplitter log(1, kMaxTextLines);
  // 1501 lines go in here, but the first is skipped, which leaves exactly 1500 to count.
  log.Feed("colours\r\n" + NumberedLines(1500));
  log.Finish();
  EXPECT_FALSE(log.TooManyLines());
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

TEST_F(ViewerLoading, ExactlyFifteenHundredLinesLoadOneMoreIsRefused) {
  tree.File("full.txt", NumberedLines(1500));
  tree.File("over.txt", NumberedLines(1501));

  View("{PgDn}{Esc}", "full.txt");
  EXPECT_EQ(WindowText(3), "line 22");
  EXPECT_EQ(ToneCount(500, 3), 0);

  // Refused: the error tone, no message, no contents, errorCode 0, and no
  // key is waited for.
  View("", "over.txt");
  EXPECT_EQ(ToneCount(500, 3), 1);
  EXPECT_EQ(S().errorCode, 0);
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(WindowText(row), "") << row;
  EXPECT_EQ(WindowText(25, 1), "");
  EXPECT_FALSE(env->console.Screen().cursorVisible);
  EXPECT_EQ(env->console.Screen().cursorRow, 1);
  EXPECT_EQ(env->console.Screen().cursorColumn, 1);
}

TEST_F(ViewerLoading, TheMemoryRuleRefusesALongerFile) {
  // The longest text that still fits. Both files are a single line without an end, so the line cap
  // plays no part and one byte decides.
  const auto room = static_cast<std::size_t>(kTextMemory - kTextReserve);
  tree.File("fits.txt", std::string(room, 'a'));
  tree.File("long.txt", std::string(room + 1, 'a'));

  View("{Esc}", "fits.txt");
  // Only the first 78 characters of the long line fit between columns 2 and 79.
  EXPECT_EQ(WindowText(3), std::string(78, 'a'));
  EXPECT_EQ(ToneCount(500, 3), 0);

  View("", "long.txt");
  EXPECT_EQ(ToneCount(500, 3), 1);
  EXPECT_EQ(S().errorCode, 0);
  EXPECT_EQ(WindowText(3), "");
}

TEST_F(ViewerLoading, EditModeCapsTheEntryLinesNotTheColourLine) {
  tree.File("full.l@g", "colours\r\n" + NumberedLines(1500));
  tree.File("over.l@g", "colours\r\n" + NumberedLines(1501));
  View("{Esc}", "full.l@g", 0);
  // Edit mode leaves column 2 blank, so the text is read from column 3.
  EXPECT_EQ(WindowText(3, 3), "line 1");
  View("", "over.l@g", 0);
  EXPECT_EQ(ToneCount(500, 3), 1);
  EXPECT_EQ(WindowText(3, 3), "");
}

TEST_F(ViewerLoading, AFileThatCannotBeOpenedGoesToTheErrorTrap) {
  tree.File("here.txt", "x");
  // Opening a pipe for reading normally waits for a writer, and there is none here: a loader that
  // simply opened it would hang the test.
  ASSERT_EQ(::mkfifo(tree.Path("pipe").c_str(), 0644), 0);
  struct Case {
    const char* name;
    int code;
  };
  // A missing file (53) ends the program afterwards; a pipe (75) is refused
  // at once instead of blocking.
  for (const Case c : {Case{"gone.txt", 53}, Case{"pipe", 75}}) {
    View("x", c.name);
    EXPECT_EQ(S().errorCode, c.code) << c.name;
    EXPECT_EQ(ToneCount(500, 3), 1) << c.name;
    EXPECT_EQ(Cells(1, 2, 30), "TOLV - VIEW TEXT FILE CONTENTS") << c.name;
    // Shows that the error really waited for the one scripted key.
    EXPECT_TRUE(env->Backend().ScriptUsedUp()) << c.name;
  }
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
  // Decoding is decided for the whole file: in the invalid case the good pair C3 A9 stays two
  // characters because a later E9 is followed by "t". In the NUL case the bytes C3 00 A9 become C3
  // A9 once the NUL is gone, which decodes to code 82 hex.
  const std::vector<Case> cases = {
      {"LF lines", "first\nsecond\n", {"first", "second"}},
      {"mixed line ends", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"UTF-8 decoded and then masked", "caf\xC3\xA9\tx\n\xE2\x80\x94\n",
       {"caf\x82" + kFF + "x", square}},
      {"a byte order mark dropped", "\xEF\xBB\xBFna\xC3\xAFve\r\n", {"na\x8Bve"}},
      {"invalid UTF-8 byte for byte", "caf\xC3\xA9 \xE9t\xE9\n", {"caf\xC3\xA9 \xE9t\xE9"}},
      {"a NUL inside a character is dropped first", std::string("\xC3\0\xA9", 3), {"\x82"}},
  };
  for (const Case& c : cases) {
    tree.File("text.txt", c.bytes);
    View("{Esc}", "text.txt");
    int row = 3;
    for (const std::string& text : c.rows) EXPECT_EQ(WindowText(row++), text) << c.what;
    // The row after the last expected one must be blank, which catches a surplus line, such as a
    // CR LF counted twice.
    EXPECT_EQ(WindowText(row), "") << c.what;
  }

  // The line cap counts LF lines; the log's entries are never decoded.
  std::string lfLines;
  for (int i = 1; i <= 1500; ++i) lfLines += "line " + std::to_string(i) + "\n";
  tree.File("full.txt", lfLines);
  tree.File("over.txt", lfLines + "one more\n");
  View("{Esc}", "full.txt");
  EXPECT_EQ(ToneCount(500, 3), 0);
  View("", "over.txt");
  EXPECT_EQ(ToneCount(500, 3), 1);
  // The same two bytes that a text file would show as one character must come back as two here.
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
