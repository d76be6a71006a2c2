#pragma once
// Keys as the program receives them. At the console boundary a key is its
// `keyText`: one character, or NUL followed by the PC keyboard scan code of
// an extended key. Above the console a key is a `Key` value.
#include <string>
#include <string_view>

namespace tolv {

using KeyText = std::string;

// Every PC keyboard scan code the program names. An unscoped enumeration:
// the codes are numbers too (a key's scan code, F1 + n - 1).
namespace scan {
// clang-format off
enum Code : int {
  F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68,
  F11 = 133, F12 = 134,
  ShiftF1 = 84, ShiftF4 = 87, ShiftF5 = 88, ShiftF11 = 135, ShiftF12 = 136,
  CtrlF1 = 94, CtrlF4 = 97, CtrlF11 = 137, CtrlF12 = 138,
  AltF1 = 104, AltF4 = 107, AltF11 = 139, AltF12 = 140,
  Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83,
  CtrlHome = 119, CtrlEnd = 117,
  AltC = 46, AltM = 50, AltD = 32, AltX = 45, AltL = 38, AltR = 19,
  ShiftTab = 15,
  // Alt with the top-row keys, before the alternates (key_alternates.h)
  // make them F1 ... F12.
  Alt1 = 120, Alt0 = 129, AltMinus = 130, AltEquals = 131,
  // Not keys of the keyboard: the terminal has taken another height; a
  // mouse click on a cell (Console::LastClick), the second one a double
  // click.
  Resize = 255, Click = 254, DoubleClick = 253,
};
// clang-format on
}  // namespace scan

namespace key {
inline constexpr char Enter = 13, Esc = 27, Backspace = 8, Tab = 9, CtrlEnter = 10, Space = 32;
}

inline KeyText ExtendedKey(int scanCode) {
  return KeyText{'\0', static_cast<char>(static_cast<unsigned char>(scanCode))};
}
inline bool IsExtended(std::string_view k) { return k.size() == 2 && k[0] == '\0'; }

// A mouse report as a front end hands it over: NUL, the mark 0xFD, the kind,
// then the row and the column as two bytes each. The console makes keys of
// it (see Console::AcceptScreenEvents).
enum class MouseKind : char { Click = 'c', DoubleClick = 'C', WheelUp = 'u', WheelDown = 'd' };
struct MouseReport {
  MouseKind kind = MouseKind::Click;
  int row = 0, column = 0;
};
inline KeyText MouseText(MouseReport m) {
  const auto byte = [](int v) { return static_cast<char>(static_cast<unsigned char>(v & 0xFF)); };
  return KeyText{
      '\0',          '\xFD', static_cast<char>(m.kind), byte(m.row >> 8), byte(m.row), byte(m.column >> 8),
      byte(m.column)};
}
inline bool IsMouseText(std::string_view k) { return k.size() == 7 && k[0] == '\0' && k[1] == '\xFD'; }
inline MouseReport MouseOf(std::string_view k) {
  const auto at = [k](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(k[i])); };
  return MouseReport{static_cast<MouseKind>(k[2]), at(3) << 8 | at(4), at(5) << 8 | at(6)};
}
inline int ScanCodeOf(std::string_view k) { return IsExtended(k) ? static_cast<unsigned char>(k[1]) : 0; }

// One key: a character (code 0-255) or an extended key with its scan code.
class Key {
 public:
  static constexpr Key Char(unsigned char code) { return Key(false, code); }
  static constexpr Key Scan(int scanCode) { return Key(true, scanCode); }
  static constexpr Key Enter() { return Char(key::Enter); }
  static constexpr Key Esc() { return Char(key::Esc); }
  static constexpr Key Space() { return Char(key::Space); }
  static constexpr Key Backspace() { return Char(key::Backspace); }
  static constexpr Key Tab() { return Char(key::Tab); }
  static constexpr Key CtrlEnter() { return Char(key::CtrlEnter); }
  // A non-empty keyText: one character is a character key, anything else an
  // extended key (with scan code 0 unless it is NUL and a scan code).
  static Key FromText(std::string_view keyText) {
    if (keyText.size() == 1) return Char(static_cast<unsigned char>(keyText[0]));
    return Scan(ScanCodeOf(keyText));
  }

  constexpr bool IsChar() const { return !extended_; }
  constexpr bool IsScan() const { return extended_; }
  // The character code (0 for an extended key).
  constexpr unsigned char Char() const { return extended_ ? 0 : static_cast<unsigned char>(code_); }
  // The scan code (0 for a character key).
  constexpr int Scan() const { return extended_ ? code_ : 0; }
  // The key as its keyText.
  KeyText Text() const { return extended_ ? ExtendedKey(code_) : KeyText(1, static_cast<char>(code_)); }

  friend constexpr bool operator==(Key, Key) = default;

 private:
  constexpr Key(bool extended, int code) : extended_(extended), code_(code) {}
  bool extended_;
  int code_;
};

}  // namespace tolv
