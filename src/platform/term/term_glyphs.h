#pragma once
// How a code page 437 glyph is drawn on a terminal whose character set is
// not UTF-8: line characters from the terminal's own line-drawing set where
// it has them, other glyphs as their nearest ASCII character.
#include <string>

namespace tolv::platform {

// The line-drawing (VT100 alternate character set) character for a code page
// 437 code, or 0 when it has none.
char AcsCharFor(unsigned char code);
// The nearest printable ASCII character (32-126) for a code page 437 code.
char AsciiFor(unsigned char code);

}  // namespace tolv::platform
