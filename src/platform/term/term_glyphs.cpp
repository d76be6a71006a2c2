#include "platform/term/term_glyphs.h"

#include <array>
#include <string_view>

namespace tolv::platform {
namespace {

// ASCII stand-ins for codes 0-31 and 128-255 (32-126 stand for themselves).
// clang-format off
constexpr std::string_view kLow = " oo****.#o#oodd*><|!PS_|^v><L-^v";
constexpr std::string_view kHigh =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--//!<>"  // 128-175
    "###|++++++|+++++++++-++++++++=+++++++++++++#_||\""  // 176-223
    "aBGpSsutFOOd8fen=+><()/~o..vn2# ";  // 224-255

struct AcsGroup {
  char acs;
  std::string_view codes;
};
constexpr AcsGroup kAcs[] = {
    {'x', "\xB3\xBA"},                 // vertical lines
    {'q', "\xC4\xCD"},                 // horizontal lines
    {'l', "\xDA\xC9\xD5\xD6"},         // top left corners
    {'k', "\xBF\xBB\xB8\xB7"},         // top right corners
    {'m', "\xC0\xC8\xD4\xD3"},         // bottom left corners
    {'j', "\xD9\xBC\xBE\xBD"},         // bottom right corners
    {'t', "\xC3\xCC\xC6\xC7"},         // tees pointing right
    {'u', "\xB4\xB9\xB5\xB6"},         // tees pointing left
    {'w', "\xC2\xCB\xD1\xD2"},         // tees pointing down
    {'v', "\xC1\xCA\xCF\xD0"},         // tees pointing up
    {'n', "\xC5\xCE\xD7\xD8"},         // crossings
    {'a', "\xB0\xB1\xB2"},             // shades
    {'0', "\xDB"},                     // full block
    {'f', "\xF8"},                     // degree
    {'g', "\xF1"},                     // plus-minus
    {'~', "\xF9\xFA"},                 // bullets
    {'y', "\xF3"},                     // less or equal
    {'z', "\xF2"},                     // greater or equal
    {'{', "\xE3"},                     // pi
    {'}', "\x9C"},                     // pound
    {'`', "\x04"},                     // diamond
    {'-', "\x18"},                     // arrows
    {'.', "\x19"},
    {'+', "\x1A"},
    {',', "\x1B"},
};
// clang-format on

constexpr std::array<char, 256> BuildAcs() {
  std::array<char, 256> table{};
  for (const AcsGroup& group : kAcs)
    for (char c : group.codes) table[static_cast<unsigned char>(c)] = group.acs;
  return table;
}
constexpr std::array<char, 256> kAcsTable = BuildAcs();

static_assert(kLow.size() == 32);
static_assert(kHigh.size() == 128);

}  // namespace

char AcsCharFor(unsigned char code) { return kAcsTable[code]; }

char AsciiFor(unsigned char code) {
  if (code < 32) return kLow[code];
  if (code < 127) return static_cast<char>(code);
  if (code == 127) return '^';
  return kHigh[code - 128];
}

}  // namespace tolv::platform
