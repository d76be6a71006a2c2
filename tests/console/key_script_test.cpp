// The key-script parser and the alternates that both front ends share.
#include "console/key_alternates.h"
#include "console_fixture.h"

namespace tolv::test {
namespace {

// Snap and Ahead marks are dropped, leaving the keys in script order. A parse error is reported
// without stopping the test, and the list is then empty.
std::vector<KeyText> Keys(std::string_view script) {
  KeyScript parsed = ParseKeyScript(script);
  EXPECT_EQ(parsed.error, "") << script;
  std::vector<KeyText> keys;
  for (const ScriptItem& item : parsed.items)
    if (item.kind == ScriptItem::Kind::Key) keys.push_back(item.key);
  return keys;
}

// The cast lets codes above 127, such as 130, become a single code page 437 byte.
KeyText C(int code) { return KeyText(1, static_cast<char>(code)); }
KeyText X(int scanCode) { return ExtendedKey(scanCode); }

TEST(KeyScript, NamedKeys) {
  struct Case {
    std::string_view script;
    KeyText key;
  };
  // Names match in either case, as "{enter}" shows. A literal opening brace needs its own braces,
  // while a lone closing one stands for itself. Characters outside ASCII arrive as several UTF-8
  // bytes and must come out as one code page 437 byte.
  const Case cases[] = {
      {"{Enter}", C(13)},
      {"{Esc}", C(27)},
      {"{Space}", C(32)},
      {"{Tab}", C(9)},
      {"{Bksp}", C(8)},
      {"{Ctrl-Enter}", C(10)},
      {"{Ctrl-A}", C(1)},
      {"{Ctrl-Z}", C(26)},
      {"{Up}", X(72)},
      {"{Down}", X(80)},
      {"{Left}", X(75)},
      {"{Right}", X(77)},
      {"{PgUp}", X(73)},
      {"{PgDn}", X(81)},
      {"{Home}", X(71)},
      {"{End}", X(79)},
      {"{Ins}", X(82)},
      {"{Del}", X(83)},
      {"{F1}", X(59)},
      {"{F10}", X(68)},
      {"{F11}", X(133)},
      {"{F12}", X(134)},
      {"{Shift-F1}", X(84)},
      {"{Shift-F10}", X(93)},
      {"{Shift-F11}", X(135)},
      {"{Shift-F12}", X(136)},
      {"{Ctrl-F1}", X(94)},
      {"{Ctrl-F4}", X(97)},
      {"{Ctrl-F10}", X(103)},
      {"{Ctrl-F11}", X(137)},
      {"{Ctrl-F12}", X(138)},
      {"{Alt-F1}", X(104)},
      {"{Alt-F4}", X(107)},
      {"{Alt-F10}", X(113)},
      {"{Alt-F11}", X(139)},
      {"{Alt-F12}", X(140)},
      {"{Alt-Q}", X(16)},
      {"{Alt-P}", X(25)},
      {"{Alt-A}", X(30)},
      {"{Alt-K}", X(37)},
      {"{Alt-Z}", X(44)},
      {"{Alt-C}", X(46)},
      {"{Alt-M}", X(50)},
      {"{enter}", C(13)},
      // the alternates: Alt-digits are function keys, Alt-D, Alt-X, Alt-R and
      // Alt-L too
      {"{Alt-1}", X(59)},
      {"{Alt-9}", X(67)},
      {"{Alt-0}", X(68)},
      {"{Alt-D}", X(107)},
      {"{Alt-X}", X(97)},
      {"{Alt-R}", X(87)},
      {"{Alt-L}", X(88)},
      {"{{}", C('{')},
      {"}", C('}')},
      {"é", C(130)},
      {"√", C(251)},
      {"░", C(176)},
  };
  // Comparing with a one-element list also proves that a script yields exactly one key.
  for (const Case& c : cases) EXPECT_EQ(Keys(c.script), std::vector<KeyText>{c.key}) << c.script;
}

TEST(KeyScript, CharactersSnapsAndAheadGroups) {
  KeyScript parsed = ParseKeyScript("ab{Snap}{Ahead}c{/Ahead}");
  ASSERT_EQ(parsed.error, "");
  using K = ScriptItem::Kind;
  std::vector<K> kinds;
  for (const ScriptItem& item : parsed.items) kinds.push_back(item.kind);
  // The group's begin and end are items of their own around its key, so their order matters as
  // much as the keys'. An empty script is valid and has no items.
  EXPECT_EQ(kinds, (std::vector<K>{K::Key, K::Key, K::Snap, K::AheadBegin, K::Key, K::AheadEnd}));
  EXPECT_EQ(ParseKeyScript("").items.size(), 0u);
}

TEST(KeyScript, Errors) {
  // Covers unknown and empty names, a missing closing brace, Ahead groups that are nested,
  // unclosed or closed without a start, broken UTF-8, and a character that code page 437 lacks.
  for (std::string_view bad : {"{Nope}", "{F13}", "{Alt-F13}", "abc{Enter", "{}", "{/Ahead}",
                               "{Ahead}{Ahead}", "{Ahead}a", "\xff", "\xe2\x82", "€"}) {
    KeyScript parsed = ParseKeyScript(bad);
    EXPECT_NE(parsed.error, "") << bad;
    // A failed parse gives nothing at all: "abc{Enter" must not leave the keys a, b and c behind.
    EXPECT_TRUE(parsed.items.empty()) << bad;
  }
  EXPECT_NE(ParseKeyScript("ab{Nope}").error.find("{Nope}"), std::string::npos);
}

TEST(KeyAlternates, MapOnlyTheirKeys) {
  // Codes 120 to 128 move down by 61, so 120 becomes 59 and 128 becomes 67. The next, 129,
  // continues to 68, but 130 and 131 go to 133 and 134, because the codes of F11 and F12 do not
  // follow that of F10.
  EXPECT_EQ(AlternateScanCode(120), 59);
  EXPECT_EQ(AlternateScanCode(128), 67);
  EXPECT_EQ(AlternateScanCode(129), 68);
  EXPECT_EQ(AlternateScanCode(130), 133);
  EXPECT_EQ(AlternateScanCode(131), 134);
  EXPECT_EQ(AlternateScanCode(scan::AltD), scan::AltF4);
  EXPECT_EQ(AlternateScanCode(scan::AltX), scan::CtrlF4);
  EXPECT_EQ(AlternateScanCode(scan::AltR), scan::ShiftF4);
  EXPECT_EQ(AlternateScanCode(scan::AltL), scan::ShiftF5);
  // 119 and 132 are the neighbours of the mapped range 120 to 131, so a bound that is off by one
  // fails here.
  for (int kept : std::initializer_list<int>{scan::AltC, scan::AltM, scan::F1, scan::Up, 119, 132})
    EXPECT_EQ(AlternateScanCode(kept), kept);
  EXPECT_EQ(WithAlternates("D"), "D");  // plain characters stay
}

}  // namespace
}  // namespace tolv::test
