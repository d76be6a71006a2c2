// Decoding terminal input into keyText: xterm, VT and Linux console
// sequences, Alt keys and their alternates, partial and unknown sequences.
#include <deque>

#include "console/keys.h"
#include "gtest/gtest.h"
#include "platform/term/key_decoder.h"

namespace tolv::test {
namespace {

using platform::KeyDecoder;

std::vector<KeyText> Decode(std::string_view bytes, bool timedOut = true, bool utf8 = true) {
  KeyDecoder decoder({}, utf8);
  decoder.Feed(bytes);
  std::deque<KeyText> out;
  decoder.Decode(out, timedOut);
  return {out.begin(), out.end()};
}

KeyText C(int code) { return KeyText(1, static_cast<char>(code)); }
KeyText X(int scanCode) { return ExtendedKey(scanCode); }

TEST(KeyDecoder, KnownSequences) {
  struct Case {
    std::string_view bytes;
    KeyText key;
  };
  const Case cases[] = {
      {"\033OP", X(59)},
      {"\033OS", X(62)},
      {"\033[15~", X(63)},
      {"\033[21~", X(68)},
      {"\033[23~", X(133)},
      {"\033[24~", X(134)},
      {"\033[1;2P", X(84)},
      {"\033[15;2~", X(88)},
      {"\033[1;5S", X(97)},
      {"\033[1;3S", X(107)},
      {"\033[24;5~", X(138)},
      {"\033[23;3~", X(139)},
      {"\033[1;7P", X(104)},
      {"\033[[A", X(59)},
      {"\033[[E", X(63)},
      {"\033[25~", X(84)},
      {"\033[23$", X(135)},
      {"\033O5P", X(94)},
      {"\033[14^", X(97)},
      {"\033[24^", X(138)},
      {"\033[5^", X(132)},
      {"\033[14@", X(97)},
      {"\033[A", X(72)},
      {"\033OB", X(80)},
      {"\033[D", X(75)},
      {"\033[C", X(77)},
      {"\033[H", X(71)},
      {"\033[F", X(79)},
      {"\033[1~", X(71)},
      {"\033[4~", X(79)},
      {"\033[5~", X(73)},
      {"\033[6~", X(81)},
      {"\033[2~", X(82)},
      {"\033[3~", X(83)},
      {"\033[1;5D", X(115)},
      {"\033[1;5C", X(116)},
      {"\033[1;5H", X(119)},
      {"\033[5;5~", X(132)},
      {"\033[1;2A", X(72)},
      {"\033[Z", X(15)},
      {"\033OM", C(13)},
      {"\033Oq", C('1')},
      {"\033[13;5u", C(10)},
      {"\033[27;5;13~", C(10)},
      {"\033[13u", C(13)},
      {"\033[97;5u", C(1)},
      // Alt with a letter or digit; the alternates
      {"\033c", X(46)},
      {"\033m", X(50)},
      {"\033C", X(46)},
      {"\033q", X(16)},
      {"\0331", X(59)},
      {"\0339", X(67)},
      {"\0330", X(68)},
      {"\033-", X(133)},
      {"\033=", X(134)},
      {"\033d", X(107)},
      {"\033x", X(97)},
      {"\033[100;3u", X(107)},
      // plain characters
      {"a", C('a')},
      {"\r", C(13)},
      {"\n", C(10)},
      {"\t", C(9)},
      {"\x7f", C(8)},
      {"\b", C(8)},
      {"\x03", C(3)},
      {"\033", C(27)},
      {"\xc3\xa9", C(130)},
      {"\xe2\x96\x91", C(176)},
      {"\xc2\xa0", C(255)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Decode(c.bytes), std::vector<KeyText>{c.key}) << testing::PrintToString(c.bytes);
}

// The terminal's extended key reports (the CSI u form and xterm's
// modifyOtherKeys) give what the plain key would: Ctrl-Enter is character
// 10; lock keys and the event type add nothing.
TEST(KeyDecoder, ExtendedKeyReports) {
  struct Case {
    std::string_view bytes;
    std::vector<KeyText> keys;
  };
  const Case cases[] = {
      // Enter with every modifier, lock keys and the event type
      {"\033[13;5u", {C(10)}},
      {"\033[27;5;13~", {C(10)}},
      {"\033[13;7u", {C(10)}},
      {"\033[13;6u", {C(10)}},
      {"\033[13;5:1u", {C(10)}},
      {"\033[13;133u", {C(10)}},
      {"\033[13;69u", {C(10)}},
      {"\033[13u", {C(13)}},
      {"\033[13;2u", {C(13)}},
      {"\033[13;3u", {C(13)}},
      {"\033[27;2;13~", {C(13)}},
      {"\033[57414;5u", {C(10)}},
      {"\033[57414u", {C(13)}},
      // Esc, Tab, Backspace, Space
      {"\033[27u", {C(27)}},
      {"\033[27;5u", {C(27)}},
      {"\033[27;2;27~", {C(27)}},
      {"\033[9;5u", {C(9)}},
      {"\033[9;2u", {X(15)}},
      {"\033[27;2;9~", {X(15)}},
      {"\033[127;5u", {C(8)}},
      {"\033[127;3u", {C(8)}},
      {"\033[27;5;8~", {C(8)}},
      {"\033[32;2u", {C(' ')}},
      // Shift, Ctrl and Alt with characters
      {"\033[27;2;65~", {C('A')}},
      {"\033[97;2u", {C('A')}},
      {"\033[65;6u", {C(1)}},
      {"\033[27;6;65~", {C(1)}},
      {"\033[27;5;122~", {C(26)}},
      {"\033[91;5u", {C(27)}},
      {"\033[92;5u", {C(28)}},
      {"\033[51;5u", {C(27)}},
      {"\033[55;5u", {C(31)}},
      {"\033[56;5u", {C(8)}},
      {"\033[47;5u", {C(31)}},
      {"\033[49;5u", {C('1')}},
      {"\033[27;3;120~", {X(97)}},
      {"\033[109;3u", {X(50)}},
      {"\033[49;3u", {X(59)}},
      {"\033[99;7u", {X(46)}},
      {"\033[233u", {C(130)}},
      {"\033[27;1;233~", {C(130)}},
      // the keypad's own codes
      {"\033[57399u", {C('0')}},
      {"\033[57413u", {C('+')}},
      {"\033[57419u", {X(72)}},
      {"\033[57426;5u", {X(147)}},
      // keys after a report stay keys
      {"\033[13;5ux\r", {C(10), C('x'), C(13)}},
      // no key of its own: Ctrl-Space, Ctrl-2, Ctrl-`, the keypad's centre,
      // a modifier key alone, F13, Alt with a character that has no Alt key
      {"\033[32;5u", {}},
      {"\033[50;5u", {}},
      {"\033[96;5u", {}},
      {"\033[57427u", {}},
      {"\033[57441u", {}},
      {"\033[57376u", {}},
      {"\033[8364;3u", {}},
      {"\033[27;5;1114112~", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, MouseReportsInTheSgrForm) {
  const auto M = [](MouseKind kind, int row, int column) { return MouseText({kind, row, column}); };
  struct Case {
    std::string_view bytes;
    std::vector<KeyText> keys;
  };
  const std::vector<Case> cases = {
      {"\033[<0;12;5M", {M(MouseKind::Click, 5, 12)}},      // a press of the first button: row 5, column 12
      {"\033[<0;80;300M", {M(MouseKind::Click, 300, 80)}},  // rows past 255
      {"\033[<16;3;4M", {M(MouseKind::Click, 4, 3)}},       // with Ctrl
      {"\033[<64;1;9M", {M(MouseKind::WheelUp, 9, 1)}},
      {"\033[<65;1;9M", {M(MouseKind::WheelDown, 9, 1)}},
      {"\033[<0;12;5m", {}},   // the release
      {"\033[<2;12;5M", {}},   // the right button
      {"\033[<32;12;6M", {}},  // a move with the button held
      {"\033[<0;12M", {}},     // broken
      {"a\033[<64;1;1Mb", {C('a'), M(MouseKind::WheelUp, 1, 1), C('b')}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
  const MouseReport back = MouseOf(M(MouseKind::DoubleClick, 300, 80));
  EXPECT_EQ(back.kind, MouseKind::DoubleClick);
  EXPECT_EQ(back.row, 300);
  EXPECT_EQ(back.column, 80);
}

TEST(KeyDecoder, UnknownAndBrokenInputIsDropped) {
  const std::vector<std::string_view> dropped = {"\033[99;99z",
                                                 "\033[200~",
                                                 "\033[?1;2c",
                                                 "\033[1;5E",
                                                 "\033O~",
                                                 "\033[",
                                                 "\033[1;5",
                                                 "\xe2\x82\xac",
                                                 "\xff",
                                                 "\xc3",
                                                 "\033[<0;1;1m",
                                                 "\033!",
                                                 std::string_view("\0", 1)};
  for (std::string_view bytes : dropped)
    EXPECT_EQ(Decode(bytes), std::vector<KeyText>{}) << testing::PrintToString(bytes);
  // Whole sequences go, the keys around them stay.
  EXPECT_EQ(Decode("a\033[99;99zb"), (std::vector<KeyText>{C('a'), C('b')}));
  EXPECT_EQ(Decode("\033[1;5"), std::vector<KeyText>{});
  EXPECT_EQ(Decode("\033O"), std::vector<KeyText>{X(24)});  // Alt-O
  EXPECT_EQ(Decode("\xe2\x82\xac"
                   "z"),
            std::vector<KeyText>{C('z')});
}

TEST(KeyDecoder, IncompleteSequencesWaitForTheirRest) {
  KeyDecoder decoder;
  std::deque<KeyText> out;
  decoder.Feed("x\033[1");
  decoder.Decode(out, false);
  EXPECT_EQ(std::vector<KeyText>(out.begin(), out.end()), std::vector<KeyText>{C('x')});
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed(";5S\033");
  decoder.Decode(out, false);
  EXPECT_EQ(out.back(), X(97));
  EXPECT_TRUE(decoder.Pending());  // a lone ESC waits for the delay
  decoder.Decode(out, true);
  EXPECT_EQ(out.back(), C(27));
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed("\xc3");
  decoder.Decode(out, false);
  decoder.Feed("\xbc");
  decoder.Decode(out, false);
  EXPECT_EQ(out.back(), C(129));  // ü split over two reads
}

TEST(KeyDecoder, TerminalSequencesAndOtherCharacterSets) {
  KeyDecoder decoder({{"\033[[X", ExtendedKey(scan::F12)}}, true);
  std::deque<KeyText> out;
  decoder.Feed("\033[[X");
  decoder.Decode(out, false);
  EXPECT_EQ(std::vector<KeyText>(out.begin(), out.end()), std::vector<KeyText>{X(134)});
  EXPECT_EQ(Decode("\xe9", true, false), std::vector<KeyText>{C(130)});  // ISO 8859-1 é
  EXPECT_EQ(Decode("\033\033", true), (std::vector<KeyText>{C(27), C(27)}));
  EXPECT_EQ(Decode("\033\r", true), (std::vector<KeyText>{C(27), C(13)}));
}

}  // namespace
}  // namespace tolv::test
