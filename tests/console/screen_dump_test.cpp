// Glyphs of code page 437 and the replay screen dump.
#include "console_fixture.h"

namespace tolv::test {
namespace {

// Number of UTF-8 characters in a text.
std::size_t CharCount(std::string_view s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have 10 as their top two bits, so counting the other bytes counts
  // characters: C3 A1 gives 1.
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

TEST(Glyphs, EveryCodeIsOneCharacterAndMapsBack) {
  for (int code = 0; code < 256; ++code) {
    std::string_view g = GlyphUtf8(static_cast<unsigned char>(code));
    ASSERT_EQ(CharCount(g), 1u) << code;
    // Decode and map back.
    auto* p = reinterpret_cast<const unsigned char*>(g.data());
    // The length of the glyph selects the decoding: one byte is the code point itself, two bytes
    // carry 5 + 6 bits, three carry 4 + 6 + 6. C3 A1 becomes 3 * 64 + 33 = 0xE1.
    char32_t cp = g.size() == 1   ? p[0]
                  : g.size() == 2 ? ((p[0] & 0x1F) << 6) | (p[1] & 0x3F)
                                  : ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    // Code 0 need only have a one-character glyph; it is not required to map back.
    if (code != 0) {
      EXPECT_EQ(Cp437FromUnicode(cp), code) << code;
    }
    // 127 stays out of this range because it has a picture glyph, checked below.
    if (code >= 32 && code < 127) {
      EXPECT_EQ(g, std::string(1, static_cast<char>(code)));
    }
  }
  EXPECT_STREQ(GlyphUtf8(1), "☺");
  EXPECT_STREQ(GlyphUtf8(201), "╔");
  EXPECT_STREQ(GlyphUtf8(205), "═");
  EXPECT_STREQ(GlyphUtf8(179), "│");
  EXPECT_STREQ(GlyphUtf8(251), "√");
  EXPECT_STREQ(GlyphUtf8(255), "\u00a0");
  EXPECT_STREQ(GlyphUtf8(127), "⌂");
  EXPECT_EQ(Cp437FromUnicode(U'€'), -1);
  // Sharp s and Greek beta share code 225, so two code points map to one code.
  EXPECT_EQ(Cp437FromUnicode(U'ß'), 225);
  EXPECT_EQ(Cp437FromUnicode(U'\u03B2'), 225);
}

TEST(DumpScreen, TwentyFiveRowsOfEightyCharactersThenAttributes) {
  ConsoleFixture f;
  std::string all;
  for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
  f.console.PrintAt(all, 1, 1, Attribute{0x1F});
  f.console.PaintBox(25, 80, 25, 80, Attribute{0xAB});
  std::string dump = DumpScreen(f.console.Screen(), true);
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t nl; (nl = dump.find('\n', from)) != std::string::npos; from = nl + 1)
    lines.push_back(dump.substr(from, nl - from));
  EXPECT_EQ(from, dump.size());  // ends with a line end
  // One heading, 25 rows of text and 25 rows of attributes.
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0], "--- screen ---");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(CharCount(lines[static_cast<std::size_t>(row)]), 80u) << row;
  EXPECT_EQ(lines[3].substr(0, 2), "\xc3\xa1");  // row 3 starts with code 160
  std::string blueRow;
  for (int i = 0; i < 80; ++i) blueRow += "1F";
  EXPECT_EQ(lines[26], blueRow);
  // Each cell takes two hex digits, so offset 156 is column 79, followed by the painted column 80.
  EXPECT_EQ(lines[50].substr(156), "07AB");
  EXPECT_EQ(DumpScreen(f.console.Screen(), false).size(), dump.find(lines[26]));
}

}  // namespace
}  // namespace tolv::test
