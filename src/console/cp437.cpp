/*
 * Converts between code page 437 bytes and Unicode, both ways from one table of 256 UTF-8 glyphs.
 * Going out, the byte indexes the table; coming in, a hash map built from the same table on the
 * first non-ASCII lookup gives the byte back. The two directions are not exact inverses: codes
 * 1-31 have glyphs of their own, yet ASCII control code points map to themselves, and a few
 * look-alike characters share one code.
 */
#include <array>
#include <unordered_map>

#include "console/screen_model.h"

namespace tolv {
namespace {

// UTF-8 of each code page 437 glyph; 0 shows as a blank, 1-31 and 127 as the
// PC's control-code glyphs, 255 as a no-break space.
// clang-format off
constexpr std::array<const char*, 256> kGlyphs = {
    " ", "\xe2\x98\xba", "\xe2\x98\xbb", "\xe2\x99\xa5", "\xe2\x99\xa6", "\xe2\x99\xa3", "\xe2\x99\xa0", "\xe2\x80\xa2",  // 0-7
    "\xe2\x97\x98", "\xe2\x97\x8b", "\xe2\x97\x99", "\xe2\x99\x82", "\xe2\x99\x80", "\xe2\x99\xaa", "\xe2\x99\xab", "\xe2\x98\xbc",  // 8-15
    "\xe2\x96\xba", "\xe2\x97\x84", "\xe2\x86\x95", "\xe2\x80\xbc", "\xc2\xb6", "\xc2\xa7", "\xe2\x96\xac", "\xe2\x86\xa8",  // 16-23
    "\xe2\x86\x91", "\xe2\x86\x93", "\xe2\x86\x92", "\xe2\x86\x90", "\xe2\x88\x9f", "\xe2\x86\x94", "\xe2\x96\xb2", "\xe2\x96\xbc",  // 24-31
    " ", "!", "\"", "#", "$", "%", "&", "'",  // 32-39
    "(", ")", "*", "+", ",", "-", ".", "/",  // 40-47
    "0", "1", "2", "3", "4", "5", "6", "7",  // 48-55
    "8", "9", ":", ";", "<", "=", ">", "?",  // 56-63
    "@", "A", "B", "C", "D", "E", "F", "G",  // 64-71
    "H", "I", "J", "K", "L", "M", "N", "O",  // 72-79
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 80-87
    "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 88-95
    "`", "a", "b", "c", "d", "e", "f", "g",  // 96-103
    "h", "i", "j", "k", "l", "m", "n", "o",  // 104-111
    "p", "q", "r", "s", "t", "u", "v", "w",  // 112-119
    "x", "y", "z", "{", "|", "}", "~", "\xe2\x8c\x82",  // 120-127
    "\xc3\x87", "\xc3\xbc", "\xc3\xa9", "\xc3\xa2", "\xc3\xa4", "\xc3\xa0", "\xc3\xa5", "\xc3\xa7",  // 128-135
    "\xc3\xaa", "\xc3\xab", "\xc3\xa8", "\xc3\xaf", "\xc3\xae", "\xc3\xac", "\xc3\x84", "\xc3\x85",  // 136-143
    "\xc3\x89", "\xc3\xa6", "\xc3\x86", "\xc3\xb4", "\xc3\xb6", "\xc3\xb2", "\xc3\xbb", "\xc3\xb9",  // 144-151
    "\xc3\xbf", "\xc3\x96", "\xc3\x9c", "\xc2\xa2", "\xc2\xa3", "\xc2\xa5", "\xe2\x82\xa7", "\xc6\x92",  // 152-159
    "\xc3\xa1", "\xc3\xad", "\xc3\xb3", "\xc3\xba", "\xc3\xb1", "\xc3\x91", "\xc2\xaa", "\xc2\xba",  // 160-167
    "\xc2\xbf", "\xe2\x8c\x90", "\xc2\xac", "\xc2\xbd", "\xc2\xbc", "\xc2\xa1", "\xc2\xab", "\xc2\xbb",  // 168-175
    "\xe2\x96\x91", "\xe2\x96\x92", "\xe2\x96\x93", "\xe2\x94\x82", "\xe2\x94\xa4", "\xe2\x95\xa1", "\xe2\x95\xa2", "\xe2\x95\x96",  // 176-183
    "\xe2\x95\x95", "\xe2\x95\xa3", "\xe2\x95\x91", "\xe2\x95\x97", "\xe2\x95\x9d", "\xe2\x95\x9c", "\xe2\x95\x9b", "\xe2\x94\x90",  // 184-191
    "\xe2\x94\x94", "\xe2\x94\xb4", "\xe2\x94\xac", "\xe2\x94\x9c", "\xe2\x94\x80", "\xe2\x94\xbc", "\xe2\x95\x9e", "\xe2\x95\x9f",  // 192-199
    "\xe2\x95\x9a", "\xe2\x95\x94", "\xe2\x95\xa9", "\xe2\x95\xa6", "\xe2\x95\xa0", "\xe2\x95\x90", "\xe2\x95\xac", "\xe2\x95\xa7",  // 200-207
    "\xe2\x95\xa8", "\xe2\x95\xa4", "\xe2\x95\xa5", "\xe2\x95\x99", "\xe2\x95\x98", "\xe2\x95\x92", "\xe2\x95\x93", "\xe2\x95\xab",  // 208-215
    "\xe2\x95\xaa", "\xe2\x94\x98", "\xe2\x94\x8c", "\xe2\x96\x88", "\xe2\x96\x84", "\xe2\x96\x8c", "\xe2\x96\x90", "\xe2\x96\x80",  // 216-223
    "\xce\xb1", "\xc3\x9f", "\xce\x93", "\xcf\x80", "\xce\xa3", "\xcf\x83", "\xc2\xb5", "\xcf\x84",  // 224-231
    "\xce\xa6", "\xce\x98", "\xce\xa9", "\xce\xb4", "\xe2\x88\x9e", "\xcf\x86", "\xce\xb5", "\xe2\x88\xa9",  // 232-239
    "\xe2\x89\xa1", "\xc2\xb1", "\xe2\x89\xa5", "\xe2\x89\xa4", "\xe2\x8c\xa0", "\xe2\x8c\xa1", "\xc3\xb7", "\xe2\x89\x88",  // 240-247
    "\xc2\xb0", "\xe2\x88\x99", "\xc2\xb7", "\xe2\x88\x9a", "\xe2\x81\xbf", "\xc2\xb2", "\xe2\x96\xa0", "\xc2\xa0",  // 248-255
};
// clang-format on

char32_t DecodeUtf8(const char* s) {
  // Read as unsigned, because plain char may be signed and a lead byte such as 0xE2 would then be
  // negative and pass the test for ASCII.
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  if (p[0] < 0x80) return p[0];
  if ((p[0] & 0xE0) == 0xC0) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  // Three bytes carry 4 + 6 + 6 bits: E2 98 BA gives 0x2000 | 0x600 | 0x3A = U+263A.
  if ((p[0] & 0xF0) == 0xE0) return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  // Anything else is taken as a four-byte form, so the input must be well-formed UTF-8. No glyph
  // in the table is that long.
  return ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
}

std::unordered_map<char32_t, int> BuildReverse() {
  std::unordered_map<char32_t, int> map;
  // emplace keeps the first entry for a code point. Code 0 is left out because it shares its blank
  // with 32 and would claim it; for the same reason the extra characters below cannot displace a
  // real glyph.
  for (int code = 1; code < 256; ++code) map.emplace(DecodeUtf8(kGlyphs[code]), code);
  // Characters that the glyphs stand for as well.
  map.emplace(U'\u03B2', 225);  // Greek beta drawn as the sharp s
  map.emplace(U'\u03BC', 230);  // Greek mu drawn as the micro sign
  map.emplace(U'\u2211', 228);  // n-ary sum drawn as sigma
  map.emplace(U'\u2126', 234);  // ohm sign drawn as omega
  map.emplace(U'\u2208', 238);  // element-of drawn as epsilon
  map.emplace(U'\u2205', 237);  // empty set drawn as phi
  map.emplace(U'\u2713', 251);  // check mark drawn as the square root
  return map;
}

}  // namespace

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* GlyphUtf8(unsigned char code) { return kGlyphs[code]; }

std::string Utf8FromCp437(std::string_view cp437) {
  std::string out;
  // A lower bound only: each code from 128 up grows to two or three bytes.
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    // Low codes bypass the table so that a line end stays byte 10 instead of turning into the
    // glyph drawn for code 10.
    if (code < 0x80) {
      out.push_back(c);
    } else {
      out.append(kGlyphs[code]);
    }
  }
  return out;
}

// Returns 0-255, or -1 when there is no match, which callers must test before narrowing to a byte.
// U+00E9 gives 130 and U+263A gives 1.
int Cp437FromUnicode(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  // Initialised once, when the first code point from 0x80 up arrives; the language makes that step
  // thread-safe, and later calls only read the map.
  static const std::unordered_map<char32_t, int> reverse = BuildReverse();
  auto it = reverse.find(codePoint);
  return it == reverse.end() ? -1 : it->second;
}

}  // namespace tolv
