/*
 * Maps code page 437 bytes one at a time to text for the terminal, in UTF-8 or plain ASCII.
 */
#include "platform/interpreter/terminal_text.h"

#include "util/locale.h"

namespace tolv::platform {

std::string TerminalText(std::string_view cp437, bool utf8) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    // Where char is signed, byte 179 would be -77 and match no case below.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) {
      out += ch;
      continue;
    }
    switch (c) {
      case 179: out += utf8 ? "\u2502" : "|"; break;
      case 195: out += utf8 ? "\u251C" : "+"; break;
      case 196: out += utf8 ? "\u2500" : "-"; break;
      case 192: out += utf8 ? "\u2514" : "\\"; break;
      default: out += '?'; break;
    }
  }
  return out;
}

bool TerminalIsUtf8() { return LocaleIsUtf8(); }

}  // namespace tolv::platform
