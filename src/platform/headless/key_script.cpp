// The key script of the tests and the replay tool: characters stand for
// themselves, {Name} is a named key, {{} a literal "{".
#include <cctype>
#include <map>
#include <optional>
#include <string>

#include "console/key_alternates.h"
#include "console/screen_model.h"
#include "platform/headless/headless_backend.h"

namespace tolv {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char matters: a name may hold UTF-8 bytes, and tolower is undefined for
  // negative values other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

KeyText Char(int code) { return KeyText(1, static_cast<char>(code)); }

// The names must be lower case here, because ParseKeyScript lowers what the script says before
// looking it up; "{PgUp}" and "{pgup}" find the same entry.
std::map<std::string, KeyText> BuildNames() {
  std::map<std::string, KeyText> names = {
      {"enter", Char(key::Enter)},
      {"esc", Char(key::Esc)},
      {"space", Char(key::Space)},
      {"tab", Char(key::Tab)},
      {"bksp", Char(key::Backspace)},
      {"ctrl-enter", Char(key::CtrlEnter)},
      {"up", ExtendedKey(scan::Up)},
      {"down", ExtendedKey(scan::Down)},
      {"left", ExtendedKey(scan::Left)},
      {"right", ExtendedKey(scan::Right)},
      {"pgup", ExtendedKey(scan::PgUp)},
      {"pgdn", ExtendedKey(scan::PgDn)},
      {"home", ExtendedKey(scan::Home)},
      {"end", ExtendedKey(scan::End)},
      {"ctrl-home", ExtendedKey(scan::CtrlHome)},
      {"ctrl-end", ExtendedKey(scan::CtrlEnd)},
      {"ins", ExtendedKey(scan::Ins)},
      {"del", ExtendedKey(scan::Del)},
      {"shift-tab", ExtendedKey(scan::ShiftTab)},
  };
  for (int n = 1; n <= 12; ++n) {
    std::string f = std::to_string(n);
    f.insert(f.begin(), 'f');
    // F11 and F12 are numbered from a base of their own, not on from F10: n = 10 gives scan::F1 +
    // 9, n = 12 gives scan::F11 + 1.
    bool low = n <= 10;
    names[f] = ExtendedKey(low ? scan::F1 + n - 1 : scan::F11 + n - 11);
    names["shift-" + f] = ExtendedKey(low ? scan::ShiftF1 + n - 1 : scan::ShiftF11 + n - 11);
    names["ctrl-" + f] = ExtendedKey(low ? scan::CtrlF1 + n - 1 : scan::CtrlF11 + n - 11);
    names["alt-" + f] = ExtendedKey(low ? scan::AltF1 + n - 1 : scan::AltF11 + n - 11);
  }
  // Alt with a letter: the scan code of the letter's key on the PC keyboard.
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // The code for the first letter of each row; the rest count up along it. "alt-s" is the second
  // letter of the middle row, so 30 + 1 = 31.
  static constexpr int kFirstScan[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r)
    for (std::size_t i = 0; i < kRows[r].size(); ++i)
      names[std::string("alt-") + kRows[r][i]] = ExtendedKey(kFirstScan[r] + static_cast<int>(i));
  // The digit 0 has its own constant because the run starts at 1: "alt-3" is scan::Alt1 + 2.
  for (int d = 0; d <= 9; ++d)
    names["alt-" + std::to_string(d)] = ExtendedKey(d == 0 ? scan::Alt0 : scan::Alt1 + d - 1);
  // Control characters follow the alphabet: "ctrl-a" is 1, "ctrl-c" is 3, "ctrl-z" is 26.
  for (char c = 'a'; c <= 'z'; ++c) names[std::string("ctrl-") + c] = Char(c - 'a' + 1);
  // This has to stay after the last insertion, or names added later would miss their alternates.
  // Characters written plainly in a script do not pass through here.
  for (auto& [name, key] : names) key = WithAlternates(key);
  return names;
}

const std::map<std::string, KeyText>& Names() {
  // Built at the first lookup and kept until the program ends, so the iterator ParseKeyScript gets
  // from it stays valid.
  static const std::map<std::string, KeyText> names = BuildNames();
  return names;
}

// Decodes one UTF-8 character at `pos`; advances `pos`.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& pos) {
  auto lead = static_cast<unsigned char>(s[pos]);
  int extra = lead < 0x80             ? 0
              : (lead & 0xE0) == 0xC0 ? 1
              : (lead & 0xF0) == 0xE0 ? 2
              : (lead & 0xF8) == 0xF0 ? 3
                                      : -1;
  // Refuses a stray continuation byte as a lead and a sequence cut off by the end of the text; a
  // two-byte lead as the last byte gives pos + 1 == size. On failure `pos` stays where it was.
  if (extra < 0 || pos + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
  // The shift leaves just the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
  // further bytes. For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is E9, "é".
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

// Either the whole script parses or `items` comes back empty with `error` set. Positions in
// messages count bytes from 1, not characters: in "é{x" the open brace is reported at position 3.
KeyScript ParseKeyScript(std::string_view script) {
  KeyScript result;
  auto fail = [&](std::string message) {
    result.items.clear();
    result.error = std::move(message);
    return result;
  };
  bool inAhead = false;
  std::size_t pos = 0;
  while (pos < script.size()) {
    std::size_t at = pos;
    if (script[pos] == '{') {
      // The first "}" ends the name, so "{{}" yields the name "{". A "}" outside braces is an
      // ordinary character.
      std::size_t close = script.find('}', pos + 1);
      if (close == std::string_view::npos)
        return fail("unclosed \"{\" at position " + std::to_string(at + 1));
      std::string_view name = script.substr(pos + 1, close - pos - 1);
      pos = close + 1;
      std::string lower = Lower(name);
      if (name == "{") {
        result.items.push_back({ScriptItem::Kind::Key, "{"});
      } else if (lower == "snap") {
        result.items.push_back({ScriptItem::Kind::Snap, {}});
      } else if (lower == "ahead") {
        // Groups may not nest: TypeNext keeps a single flag and returns at the first AheadEnd,
        // which would cut an outer group short.
        if (inAhead) return fail("{Ahead} inside {Ahead} at position " + std::to_string(at + 1));
        inAhead = true;
        result.items.push_back({ScriptItem::Kind::AheadBegin, {}});
      } else if (lower == "/ahead") {
        if (!inAhead) return fail("{/Ahead} without {Ahead} at position " + std::to_string(at + 1));
        inAhead = false;
        result.items.push_back({ScriptItem::Kind::AheadEnd, {}});
      } else {
        auto it = Names().find(lower);
        if (it == Names().end())
          return fail("unknown key {" + std::string(name) + "} at position " + std::to_string(at + 1));
        result.items.push_back({ScriptItem::Kind::Key, it->second});
      }
      continue;
    }
    std::optional<char32_t> cp = NextCodePoint(script, pos);
    if (!cp) return fail("invalid UTF-8 at position " + std::to_string(at + 1));
    int code = Cp437FromUnicode(*cp);
    // Zero is refused along with negative results.
    if (code <= 0)
      return fail("no code page 437 character for the text at position " + std::to_string(at + 1));
    result.items.push_back({ScriptItem::Kind::Key, KeyText(1, static_cast<char>(code))});
  }
  // Without this check TypeNext would type everything up to the end of the script as one group.
  if (inAhead) return fail("{Ahead} without {/Ahead}");
  return result;
}

}  // namespace tolv
