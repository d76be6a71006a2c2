// The UTF-8 decoder of the viewer: what counts as valid UTF-8, the code page
// 437 code each character is shown as, the placeholder, and when a file's
// lines are decoded at all.
#include "viewer/utf8_text.h"

#include <gtest/gtest.h>

#include "console/screen_model.h"

namespace tolv::test {
namespace {

// The cast keeps the low eight bits, so Code(130) is the single byte 0x82, the form a character
// has once it is decoded.
std::string Code(int code) { return std::string(1, static_cast<char>(code)); }
const std::string kSquare = Code(kUnmappedGlyph);

TEST(Utf8Text, ValidityIsStrict) {
  struct Case {
    const char* what;
    std::string bytes;
    bool valid;
  };
  // Some cases are neighbours across a limit: F4 8F BF BF is U+10FFFF while F4 90 80 80 would be
  // U+110000, and E0 A0 80 is U+0800 while E0 80 AF would be a slash padded to three bytes. The
  // text with a NUL is given its length, 3, because a string built from the bare literal would end
  // before the NUL.
  const std::vector<Case> cases = {
      {"ASCII", "plain text", true},
      {"empty", "", true},
      {"NUL is a character", std::string("a\0b", 3), true},
      {"two bytes", "caf\xC3\xA9", true},
      {"three bytes", "\xE2\x80\x94", true},
      {"four bytes", "\xF0\x9F\x98\x80", true},
      {"the highest code point", "\xF4\x8F\xBF\xBF", true},
      {"the lowest three-byte form", "\xE0\xA0\x80", true},
      {"a byte order mark",
       "\xEF\xBB\xBF"
       "x",
       true},
      {"a lone continuation byte", "a\x80", false},
      {"a lead byte at the end", "caf\xC3", false},
      {"a sequence cut short",
       "\xE2\x80"
       "x",
       false},
      {"overlong slash in two bytes", "\xC0\xAF", false},
      {"overlong in two bytes, C1", "\xC1\xBF", false},
      {"overlong in three bytes", "\xE0\x80\xAF", false},
      {"overlong in four bytes", "\xF0\x80\x80\xAF", false},
      {"a high surrogate", "\xED\xA0\x80", false},
      {"a low surrogate", "\xED\xBF\xBF", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lead byte F5", "\xF5\x80\x80\x80", false},
      {"bytes FE and FF", "\xFE\xFF", false},
      {"code page 437 text", "\x82t\x82", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
}

TEST(Utf8Text, EachCharacterBecomesOneCode) {
  struct Case {
    const char* what;
    std::string utf8;
    std::string shown;
  };
  // A hex escape takes in the hex digits that follow it, so the em dash literal is broken before
  // "b": \x94b would be one escape too large for a char. U+263A, U+266A and U+2302 have code page
  // 437 glyphs at 1, 13 and 127, but those codes stay reserved for controls, hence three squares.
  const std::vector<Case> cases = {
      {"ASCII stays", "abc", "abc"},
      {"accented letters", "caf\xC3\xA9 na\xC3\xAFve", "caf" + Code(130) + " na" + Code(139) + "ve"},
      {"box drawing", "\xE2\x94\x8C\xE2\x94\x80\xE2\x95\x97", Code(218) + Code(196) + Code(187)},
      {"Greek and maths", "\xCE\xB1\xE2\x89\xA4\xE2\x88\x9E", Code(224) + Code(243) + Code(236)},
      {"a no-break space", "\xC2\xA0", Code(255)},
      {"a character drawn by a glyph of another", "\xCE\xB2", Code(225)},
      {"an em dash has no glyph",
       "a\xE2\x80\x94"
       "b",
       "a" + kSquare + "b"},
      {"an emoji has no glyph", "\xF0\x9F\x98\x80", kSquare},
      {"a CJK character is one cell", "\xE4\xB8\xAD", kSquare},
      {"glyphs among the control codes are not used", "\xE2\x98\xBA\xE2\x99\xAA\xE2\x8C\x82",
       kSquare + kSquare + kSquare},
      {"control codes stay", "\t\x1b", "\t\x1b"},
  };
  for (const Case& c : cases) {
    // DecodeUtf8Line rewrites its argument and can shorten it ("caf" with C3 A9 goes from five
    // bytes to four), so the constant table entry is copied first.
    std::string line = c.utf8;
    DecodeUtf8Line(line);
    EXPECT_EQ(line, c.shown) << c.what;
  }
}

TEST(Utf8Text, EveryUpperGlyphDecodesToItsOwnCode) {
  // What the printer sends in a UTF-8 locale reads back as the same codes.
  for (int code = 128; code < 256; ++code) {
    std::string line = Utf8FromCp437(Code(code));
    // A failed ASSERT leaves the whole test, so the codes after the first bad one are not tried.
    ASSERT_TRUE(IsValidUtf8(line)) << code;
    DecodeUtf8Line(line);
    EXPECT_EQ(line, Code(code)) << code;
  }
  // Control codes and ASCII pass through unchanged instead of becoming the pictures code page 437
  // has for them. The literal is split because \x7fA would be read as one escape.
  EXPECT_EQ(Utf8FromCp437(std::string("\x01\x1b\x7f"
                                      "A",
                                      4)),
            std::string("\x01\x1b\x7f"
                        "A",
                        4));
}

TEST(Utf8Text, OnlyValidFilesWithNonAsciiAreDecoded) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    Lines lines;
    // The expected return value, which is not the same as validity: ASCII-only lines are valid but
    // give false, as decoding would change nothing in them.
    bool decoded;
    Lines shown;
  };
  // One decision covers the whole list: the lone E9 in the second line leaves the C3 A9 of the
  // first undecoded. A leading byte order mark counts as non-ASCII, so "a" and "b" behind one
  // still give true.
  const std::vector<Case> cases = {
      {"no lines", {}, false, {}},
      {"ASCII only", {"a", "b"}, false, {"a", "b"}},
      {"valid with non-ASCII", {"a", "\xC3\xA9"}, true, {"a", Code(130)}},
      {"one invalid line keeps every line as bytes", {"\xC3\xA9", "\xE9"}, false, {"\xC3\xA9", "\xE9"}},
      {"a byte order mark is dropped",
       {"\xEF\xBB\xBF"
        "a",
        "b"},
       true,
       {"a", "b"}},
      {"a lone byte order mark", {"\xEF\xBB\xBF"}, true, {""}},
      {"a later one is a character", {"a", "\xEF\xBB\xBF"}, true, {"a", kSquare}},
      {"a byte order mark in an invalid file stays",
       {"\xEF\xBB\xBF"
        "\xFF"},
       false,
       {"\xEF\xBB\xBF\xFF"}},
  };
  for (const Case& c : cases) {
    Lines lines = c.lines;
    EXPECT_EQ(DecodeUtf8Lines(lines), c.decoded) << c.what;
    EXPECT_EQ(lines, c.shown) << c.what;
  }
}

}  // namespace
}  // namespace tolv::test
