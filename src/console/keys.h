#pragma once
// Keys as the program receives them: `keyText` is one character, or NUL
// followed by the PC keyboard scan code of an extended key.
#include <string>
#include <string_view>

namespace tolv {

using KeyText = std::string;

namespace scan {
inline constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65,
                     F8 = 66, F9 = 67, F10 = 68, F11 = 133, F12 = 134;
inline constexpr int ShiftF1 = 84, CtrlF1 = 94, CtrlF4 = 97, AltF1 = 104, AltF4 = 107;
inline constexpr int ShiftF11 = 135, ShiftF12 = 136, CtrlF11 = 137, CtrlF12 = 138,
                     AltF11 = 139, AltF12 = 140;
inline constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                     Down = 80, PgDn = 81, Ins = 82, Del = 83;
inline constexpr int AltC = 46, AltM = 50, AltD = 32, AltX = 45;
inline constexpr int ShiftTab = 15;
}  // namespace scan

namespace key {
inline constexpr char Enter = 13, Esc = 27, Backspace = 8, Tab = 9, CtrlEnter = 10, Space = 32;
}

inline KeyText ExtendedKey(int scanCode) {
  return KeyText{'\0', static_cast<char>(static_cast<unsigned char>(scanCode))};
}
inline bool IsExtended(std::string_view k) { return k.size() == 2 && k[0] == '\0'; }
inline int ScanCodeOf(std::string_view k) {
  return IsExtended(k) ? static_cast<unsigned char>(k[1]) : 0;
}

}  // namespace tolv
