#pragma once
// Small text helpers shared by the layers: DOS names and list fields are
// byte texts (code page 437) whose case rules touch only ASCII letters.
#include <string>
#include <string_view>

namespace tolv {

// ASCII letters upper-cased; every other byte unchanged.
std::string UpperCase(std::string_view text);
// Without trailing blanks.
std::string TrimTrailingBlanks(std::string_view text);

// Appends `text` to `out` with every byte for which `escaped` holds written
// as "%" and two upper-case hex digits.
template <typename Escaped>
void AppendPercentEscaped(std::string& out, std::string_view text, Escaped escaped) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (escaped(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
}
// The value of a hex digit (either case); -1 for any other character.
int HexDigitValue(char c);

}  // namespace tolv
