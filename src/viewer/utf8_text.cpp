/*
 * Checks whether text is strict UTF-8 and rewrites it as one code page 437 byte per character.
 * SequenceLength is the single judge of what is valid, and both the check and the decoder step
 * through the bytes with it. DecodeUtf8Lines checks all the lines before it changes the first, so
 * a refused text keeps its bytes.
 */
#include "viewer/utf8_text.h"

#include <algorithm>

#include "console/screen_model.h"

namespace tolv {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid sequence starting at `at`, or 0 when the bytes
// there are not one.
std::size_t SequenceLength(std::string_view bytes, std::size_t at) {
  // Needs at to be inside the text; the callers' loops see to that.
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The allowed range of the second byte excludes overlong forms,
  // surrogates and code points above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 80 would be overlong, ED A0 would begin the surrogates at U+D800, and below F0 90 would
    // be overlong while F4 90 would be U+110000.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads that follow, which would otherwise run past the end of a sequence
  // cut short.
  if (bytes.size() - at < length) return 0;
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(bytes[at + i]))) return 0;
  }
  return length;
}

char32_t CodePointAt(std::string_view bytes, std::size_t at, std::size_t length) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (length == 1) return lead;
  // The shift leaves the lead byte's payload bits: 1F, 0F or 07 for lengths 2, 3 and 4. For E2 82
  // AC the value goes from 2 to 82 and then to 20AC (hexadecimal).
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i)
    value = (value << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
  return value;
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = SequenceLength(bytes, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

unsigned char ShownCode(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<unsigned char>(codePoint);
  const int code = Cp437FromUnicode(codePoint);
  // A result below 128 means no usable glyph here, since real ASCII has already returned above.
  return code >= 128 ? static_cast<unsigned char>(code) : kUnmappedGlyph;
}

void DecodeUtf8Line(std::string& line) {
  // Reading and writing share one buffer. Each character takes at least one byte and gives exactly
  // one, so out never passes at, and the string keeps its size until the loop is over.
  const std::string_view bytes = line;
  std::size_t out = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    // Invalid input is never handed here; a stray byte would count as one
    // character of its own.
    const std::size_t length = std::max<std::size_t>(SequenceLength(bytes, at), 1);
    line[out++] = static_cast<char>(ShownCode(CodePointAt(bytes, at, length)));
    at += length;
  }
  line.resize(out);
}

bool DecodeUtf8Lines(std::vector<std::string>& lines) {
  bool nonAscii = false;
  for (const std::string& line : lines) {
    if (IsAscii(line)) continue;
    if (!IsValidUtf8(line)) return false;
    nonAscii = true;
  }
  // Pure ASCII needs no decoding. Past this point there is at least one line, so front() is valid.
  // A byte order mark counts as non-ASCII, so an otherwise ASCII file that starts with one is
  // decoded and loses it.
  if (!nonAscii) return false;
  if (lines.front().starts_with(kByteOrderMark)) lines.front().erase(0, kByteOrderMark.size());
  for (std::string& line : lines) DecodeUtf8Line(line);
  return true;
}

}  // namespace tolv
