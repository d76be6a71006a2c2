/*
 * Builds new strings from the caller's bytes, which stay unchanged.
 */
#include "util/text.h"

namespace tolv {

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string TrimTrailingBlanks(std::string_view text) {
  // "AB  " gives index 1, so two characters are kept; an empty or all-blank text gives npos.
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace tolv
