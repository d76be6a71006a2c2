#pragma once
// Interpreter output shown on the terminal: code page 437 text turned into
// what the terminal can show, so that no raw byte reaches it.
#include <string>
#include <string_view>

namespace tolv::platform {

// CR and LF pass; the line characters TREE draws become their Unicode forms
// on a UTF-8 terminal (ASCII stand-ins otherwise); any other control or
// non-ASCII byte becomes "?".
std::string TerminalText(std::string_view cp437, bool utf8);

// Whether the current locale's character set is UTF-8.
bool TerminalIsUtf8();

}  // namespace tolv::platform
