#pragma once
// UTF-8 text files in the viewer: a file that is valid UTF-8 and holds
// non-ASCII characters is shown with each character as its code page 437
// glyph, or as kUnmappedGlyph where code page 437 has none. Any other file
// is shown byte for byte.
#include <string>
#include <string_view>
#include <vector>

namespace tolv {

// Shown for a character that code page 437 cannot draw: the small square.
inline constexpr unsigned char kUnmappedGlyph = 254;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// no sequence cut short.
bool IsValidUtf8(std::string_view bytes);

// The code page 437 code shown for a Unicode character. Characters below
// 128 are themselves; a character whose glyph sits among the control codes
// (1-31, 127) is shown as kUnmappedGlyph as well, so that decoding never
// makes a control code that the file did not hold.
unsigned char ShownCode(char32_t codePoint);

// Decodes valid UTF-8 in place into code page 437 codes, one per character.
void DecodeUtf8Line(std::string& line);

// Decodes the lines when together they are valid UTF-8 and hold a non-ASCII
// character, dropping a byte order mark at the start of the first line.
// Returns whether they were decoded; otherwise they are left untouched.
bool DecodeUtf8Lines(std::vector<std::string>& lines);

}  // namespace tolv
