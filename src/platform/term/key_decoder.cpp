#include "platform/term/key_decoder.h"

#include <algorithm>

#include <cctype>
#include <optional>

#include "console/key_alternates.h"
#include "console/screen_model.h"

namespace tolv::platform {
namespace {

constexpr char kEsc = '\033';

// Modifier bits of the xterm parameter (value - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

// The scan code of Alt with a character key, or 0.
int AltScanCode(unsigned char c) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kFirst[] = {16, 30, 44};
  c = static_cast<unsigned char>(std::tolower(c));
  for (int r = 0; r < 3; ++r) {
    std::size_t at = kRows[r].find(static_cast<char>(c));
    if (at != std::string_view::npos) return kFirst[r] + static_cast<int>(at);
  }
  if (c >= '1' && c <= '9') return scan::Alt1 + (c - '1');
  if (c == '0') return scan::Alt0;
  if (c == '-') return scan::AltMinus;
  if (c == '=') return scan::AltEquals;
  return 0;
}

// Function key n (1-12) with modifiers: Alt before Ctrl before Shift, as
// the PC keyboard ranks them.
int FunctionScanCode(int n, int mods) {
  bool low = n <= 10;
  if (mods & (kAlt | kMeta)) return low ? scan::AltF1 + n - 1 : scan::AltF11 + n - 11;
  if (mods & kCtrl) return low ? scan::CtrlF1 + n - 1 : scan::CtrlF11 + n - 11;
  if (mods & kShift) return low ? scan::ShiftF1 + n - 1 : scan::ShiftF11 + n - 11;
  return low ? scan::F1 + n - 1 : scan::F11 + n - 11;
}

enum class Nav { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del };

// A cursor-pad key with modifiers (Shift adds nothing on the PC).
int NavScanCode(Nav key, int mods) {
  struct Codes {
    int plain, ctrl, alt;
  };
  static constexpr Codes kCodes[] = {
      {scan::Up, 141, 152},   {scan::Down, 145, 160}, {scan::Left, 115, 155}, {scan::Right, 116, 157},
      {scan::Home, 119, 151}, {scan::End, 117, 159},  {scan::PgUp, 132, 153}, {scan::PgDn, 118, 161},
      {scan::Ins, 146, 162},  {scan::Del, 147, 163},
  };
  const Codes& c = kCodes[static_cast<int>(key)];
  if (mods & (kAlt | kMeta)) return c.alt;
  if (mods & kCtrl) return c.ctrl;
  return c.plain;
}

// What a plain terminal sends for Ctrl with a character key: the control
// character of @ A-Z [ \ ] ^ _ (and of the small letters), the old
// terminals' codes of the top row, the character itself otherwise.
std::optional<KeyText> ControlKey(int code) {
  int c;
  if (code >= '@' && code <= '~') {
    c = code & 0x1F;
  } else if (code >= '3' && code <= '7') {
    c = 27 + (code - '3');
  } else if (code == '/') {
    c = 31;
  } else if (code == '8' || code == '?') {
    c = key::Backspace;
  } else if (code == ' ' || code == '2') {
    c = 0;
  } else {
    c = Cp437FromUnicode(static_cast<char32_t>(code));
  }
  if (c <= 0) return std::nullopt;  // NUL is no key of its own
  return KeyText(1, static_cast<char>(c));
}

// The keypad keys of the CSI u form, which have codes of their own: the
// keypad's characters (ENTER with Ctrl is Ctrl-Enter) and its cursor keys.
constexpr int kKeypadFirst = 57399, kKeypadLast = 57427;
std::optional<KeyText> KeypadKey(int code, int mods) {
  static constexpr std::string_view kChars = "0123456789./*-+\r=,";
  static constexpr Nav kNav[] = {Nav::Left, Nav::Right, Nav::Up,  Nav::Down, Nav::PgUp,
                                 Nav::PgDn, Nav::Home,  Nav::End, Nav::Ins,  Nav::Del};
  auto at = static_cast<std::size_t>(code - kKeypadFirst);
  if (at < kChars.size()) {
    char c = kChars[at];
    if (c == '\r' && (mods & kCtrl)) c = key::CtrlEnter;
    return KeyText(1, c);
  }
  at -= kChars.size();
  if (at < std::size(kNav)) return ExtendedKey(NavScanCode(kNav[at], mods));
  return std::nullopt;  // the keypad's centre key
}

// A key reported with its modifiers (the CSI u form and xterm's
// modifyOtherKeys), as the plain key would give it: Ctrl-Enter is
// character 10, Alt with a letter or digit its Alt key, Ctrl with a letter
// its control character.
std::optional<KeyText> ModifiedCharacter(int code, int mods) {
  mods &= kShift | kAlt | kCtrl | kMeta;  // lock keys add nothing
  if (code >= kKeypadFirst && code <= kKeypadLast) return KeypadKey(code, mods);
  if (code == 13) return KeyText(1, (mods & kCtrl) ? key::CtrlEnter : key::Enter);
  if (code == 27) return KeyText(1, key::Esc);
  if (code == 9) return (mods & kShift) ? ExtendedKey(scan::ShiftTab) : KeyText(1, key::Tab);
  if (code == 127 || code == 8) return KeyText(1, key::Backspace);
  if (code < 32 || code > 0x10FFFF) return std::nullopt;
  if (mods & (kAlt | kMeta)) {
    int s = code < 128 ? AltScanCode(static_cast<unsigned char>(code)) : 0;
    if (s == 0) return std::nullopt;
    return ExtendedKey(s);
  }
  if (mods & kCtrl) return ControlKey(code);
  // The report names the key; with Shift a letter is a capital.
  if ((mods & kShift) && code >= 'a' && code <= 'z') code -= 'a' - 'A';
  int c = Cp437FromUnicode(static_cast<char32_t>(code));
  if (c <= 0) return std::nullopt;
  return KeyText(1, static_cast<char>(c));
}

// A key named by a final byte or a number: function key `function`
// (1-12), or the cursor-pad key `nav` where `function` is 0.
struct NamedKey {
  int name;
  int function;
  Nav nav;
};

KeyText NamedKeyText(const NamedKey& named, int mods) {
  return ExtendedKey(named.function > 0 ? FunctionScanCode(named.function, mods)
                                        : NavScanCode(named.nav, mods));
}

template <std::size_t N>
std::optional<KeyText> FindNamedKey(const NamedKey (&table)[N], int name, int mods) {
  for (const NamedKey& named : table) {
    if (named.name == name) return NamedKeyText(named, mods);
  }
  return std::nullopt;
}

// The cursor and F1-F4 keys that CSI and SS3 sequences end in the same
// letter, if `final` is one of them.
std::optional<KeyText> LetterKey(char final, int mods) {
  static constexpr NamedKey kLetters[] = {
      {'A', 0, Nav::Up},  {'B', 0, Nav::Down}, {'C', 0, Nav::Right}, {'D', 0, Nav::Left}, {'H', 0, Nav::Home},
      {'F', 0, Nav::End}, {'P', 1, Nav::Up},   {'Q', 2, Nav::Up},    {'R', 3, Nav::Up},   {'S', 4, Nav::Up},
  };
  return FindNamedKey(kLetters, final, mods);
}

// An SGR mouse report (CSI < b ; x ; y M, or m on a release): a press of
// the first button, or a wheel step; moves, releases and other buttons give
// nothing.
std::optional<KeyText> MouseKey(std::string_view params, char final) {
  int numbers[3] = {0, 0, 0};
  int at = 0;
  for (char c : params.substr(1)) {
    if (c == ';') {
      if (++at > 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      numbers[at] = std::min(numbers[at] * 10 + (c - '0'), 100000);
    } else {
      return std::nullopt;
    }
  }
  if (at != 2 || final != 'M') return std::nullopt;
  const int button = numbers[0] & ~(4 | 8 | 16);  // without Shift, Meta, Ctrl
  MouseReport report{MouseKind::Click, numbers[2], numbers[1]};
  if (button == 64) {
    report.kind = MouseKind::WheelUp;
  } else if (button == 65) {
    report.kind = MouseKind::WheelDown;
  } else if (button != 0) {
    return std::nullopt;  // another button, or a move with a button held
  }
  return MouseText(report);
}

// The numbers of a CSI sequence's parameters (separated by ';', each
// without the sub-parameters after ':'; -1 where empty). Only the first
// three are kept: no key needs more.
struct CsiNumbers {
  int values[3] = {-1, -1, -1};
  std::size_t count = 0;
  int At(std::size_t i, int fallback) const {
    return i < std::size(values) && i < count && values[i] >= 0 ? values[i] : fallback;
  }
  void Add(int value) {
    if (count < std::size(values)) values[count] = value;
    ++count;
  }
};

CsiNumbers ParseCsiNumbers(std::string_view params) {
  CsiNumbers numbers;
  int value = -1;
  bool inSub = false;
  for (char c : params) {
    if (c == ';') {
      numbers.Add(value);
      value = -1;
      inSub = false;
    } else if (c == ':') {
      inSub = true;
    } else if (c >= '0' && c <= '9' && !inSub) {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 0x10FFFF) value = 0x10FFFF + 1;
    }
  }
  if (!params.empty()) numbers.Add(value);
  return numbers;
}

// The keys of the CSI sequences that end in '~' (or rxvt's '^', '@', '$'),
// by their first number.
std::optional<KeyText> NumberedKey(const CsiNumbers& numbers, int mods) {
  static constexpr NamedKey kNumbered[] = {
      {1, 0, Nav::Home}, {7, 0, Nav::Home}, {4, 0, Nav::End},  {8, 0, Nav::End},  {2, 0, Nav::Ins},
      {3, 0, Nav::Del},  {5, 0, Nav::PgUp}, {6, 0, Nav::PgDn}, {11, 1, Nav::Up},  {12, 2, Nav::Up},
      {13, 3, Nav::Up},  {14, 4, Nav::Up},  {15, 5, Nav::Up},  {17, 6, Nav::Up},  {18, 7, Nav::Up},
      {19, 8, Nav::Up},  {20, 9, Nav::Up},  {21, 10, Nav::Up}, {23, 11, Nav::Up}, {24, 12, Nav::Up},
  };
  // Shift-F1 ... Shift-F8 as the Linux console sends them (F13 ... F20):
  // Shift whatever the modifiers.
  static constexpr NamedKey kConsoleShifted[] = {
      {25, 1, Nav::Up}, {26, 2, Nav::Up}, {28, 3, Nav::Up}, {29, 4, Nav::Up},
      {31, 5, Nav::Up}, {32, 6, Nav::Up}, {33, 7, Nav::Up}, {34, 8, Nav::Up},
  };
  const int n = numbers.At(0, -1);
  if (n == 27) return ModifiedCharacter(numbers.At(2, -1), mods);  // xterm modifyOtherKeys
  if (auto named = FindNamedKey(kNumbered, n, mods)) return named;
  return FindNamedKey(kConsoleShifted, n, kShift);
}

// The key of a complete CSI sequence (parameters and final byte), if known.
std::optional<KeyText> CsiKey(std::string_view params, char final) {
  if (!params.empty() && params[0] == '<' && (final == 'M' || final == 'm')) return MouseKey(params, final);
  if (!params.empty() && (params[0] == '<' || params[0] == '=' || params[0] == '>' || params[0] == '?'))
    return std::nullopt;
  const CsiNumbers numbers = ParseCsiNumbers(params);
  int mods = std::max(numbers.At(1, 1) - 1, 0);

  if (auto letter = LetterKey(final, mods)) return letter;
  switch (final) {
    case 'Z': return ExtendedKey(scan::ShiftTab);
    case 'u': return ModifiedCharacter(numbers.At(0, -1), mods);
    case '~': break;
    // rxvt ends the keys of this table in '^' with Ctrl and in '@' with
    // Ctrl and Shift (Ctrl-F4: ESC [ 14 ^).
    case '^': mods |= kCtrl; break;
    case '@': mods |= kCtrl | kShift; break;
    default: return std::nullopt;
  }
  return NumberedKey(numbers, mods);
}

// The key of an SS3 sequence (ESC O x), if known.
std::optional<KeyText> Ss3Key(char final, int mods) {
  if (auto letter = LetterKey(final, mods)) return letter;
  switch (final) {
    case 'M': return KeyText(1, key::Enter);  // keypad ENTER
    default: break;
  }
  // The keypad in application mode.
  static constexpr std::string_view kPad = "jklmnopqrstuvwxyX";
  static constexpr std::string_view kPadChars = "*+,-./0123456789=";
  std::size_t at = kPad.find(final);
  if (at != std::string_view::npos) return KeyText(1, kPadChars[at]);
  return std::nullopt;
}

// Length of a UTF-8 sequence from its lead byte (0 when it cannot lead).
int Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<std::pair<std::string, KeyText>> extra, bool utf8)
    : extra_(std::move(extra)), utf8_(utf8) {}

void KeyDecoder::Feed(std::string_view bytes) { buffer_.append(bytes); }

void KeyDecoder::Decode(std::deque<KeyText>& out, bool timedOut) {
  std::size_t at = 0;
  while (at < buffer_.size()) {
    std::size_t used = 0;
    std::deque<KeyText> keys;
    if (DecodeOne(std::string_view(buffer_).substr(at), timedOut, used, keys) == Step::NeedMore) break;
    for (KeyText& k : keys) out.push_back(WithAlternates(std::move(k)));
    at += used;
  }
  buffer_.erase(0, at);
}

KeyDecoder::Step KeyDecoder::DecodeOne(std::string_view in, bool timedOut, std::size_t& used,
                                       std::deque<KeyText>& out) const {
  auto b = static_cast<unsigned char>(in[0]);
  if (b == static_cast<unsigned char>(kEsc)) return DecodeEscape(in, timedOut, used, out);
  if (b == 0x7F) {
    used = 1;
    out.push_back(KeyText(1, key::Backspace));
    return Step::Done;
  }
  if (b == 0) {
    used = 1;  // Ctrl-Space: no key of its own
    return Step::Done;
  }
  if (b < 0x80) {
    used = 1;
    out.push_back(KeyText(1, static_cast<char>(b)));
    return Step::Done;
  }
  return DecodeHighByte(in, timedOut, used, out);
}

KeyDecoder::Step KeyDecoder::Incomplete(std::string_view in, bool timedOut, std::size_t& used) {
  if (!timedOut) return Step::NeedMore;
  used = in.size();  // a partial sequence is dropped
  return Step::Done;
}

KeyDecoder::Step KeyDecoder::DecodeEscape(std::string_view in, bool timedOut, std::size_t& used,
                                          std::deque<KeyText>& out) const {
  // The terminal's own sequences first.
  bool prefixOfExtra = false;
  for (const auto& [sequence, key] : extra_) {
    if (in.substr(0, sequence.size()) == sequence) {
      used = sequence.size();
      out.push_back(key);
      return Step::Done;
    }
    if (in.size() < sequence.size() && sequence.compare(0, in.size(), in) == 0) prefixOfExtra = true;
  }
  if (in.size() == 1) {
    if (!timedOut) return Step::NeedMore;
    used = 1;
    out.push_back(KeyText(1, key::Esc));
    return Step::Done;
  }
  char next = in[1];
  if (next == '[') return DecodeCsi(in, timedOut, used, out);
  if (next == 'O') return DecodeSs3(in, timedOut, used, out);
  if (prefixOfExtra && !timedOut) return Step::NeedMore;
  auto n = static_cast<unsigned char>(next);
  if (n >= 0x20 && n < 0x7F) {
    // ESC + character: Alt with that key.
    used = 2;
    int s = AltScanCode(n);
    if (s != 0) out.push_back(ExtendedKey(s));
    return Step::Done;
  }
  // ESC before a control character or another ESC: the ESC key itself.
  used = 1;
  out.push_back(KeyText(1, key::Esc));
  return Step::Done;
}

KeyDecoder::Step KeyDecoder::DecodeCsi(std::string_view in, bool timedOut, std::size_t& used,
                                       std::deque<KeyText>& out) {
  // CSI: parameters 0x30-0x3F, intermediates 0x20-0x2F, a final byte.
  std::size_t i = 2;
  while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3F) ++i;
  std::size_t paramsEnd = i;
  // rxvt ends Shift function keys with '$' (Shift-F11: ESC [ 23 $).
  if (i < in.size() && in[i] == '$' && paramsEnd > 2) {
    used = i + 1;
    std::optional<KeyText> k = CsiKey(std::string(in.substr(2, paramsEnd - 2)) + ";2", '~');
    if (k) out.push_back(*k);
    return Step::Done;
  }
  while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x2F) ++i;
  if (i >= in.size()) return Incomplete(in, timedOut, used);
  char final = in[i];
  if (final < 0x40 || final > 0x7E) {
    used = i;  // malformed: drop what came before the stray byte
    return Step::Done;
  }
  if (final == '[' && paramsEnd == 2) {
    // The Linux console's F1-F5: ESC [ [ A ... E.
    if (i + 1 >= in.size()) return Incomplete(in, timedOut, used);
    char f = in[i + 1];
    used = i + 2;
    if (f >= 'A' && f <= 'E') out.push_back(ExtendedKey(scan::F1 + (f - 'A')));
    return Step::Done;
  }
  used = i + 1;
  if (i == paramsEnd) {
    std::optional<KeyText> k = CsiKey(in.substr(2, paramsEnd - 2), final);
    if (k) out.push_back(*k);
  }
  return Step::Done;
}

KeyDecoder::Step KeyDecoder::DecodeSs3(std::string_view in, bool timedOut, std::size_t& used,
                                       std::deque<KeyText>& out) {
  if (in.size() == 2) {
    if (!timedOut) return Step::NeedMore;
    used = 2;
    out.push_back(ExtendedKey(AltScanCode('o')));
    return Step::Done;
  }
  // Old xterms put the modifier in: ESC O 5 P.
  std::size_t i = 2;
  int mods = 0;
  while (i < in.size() && in[i] >= '0' && in[i] <= '9') {
    mods = mods * 10 + (in[i] - '0');
    if (mods > 99) mods = 99;
    ++i;
  }
  if (i >= in.size()) return Incomplete(in, timedOut, used);
  used = i + 1;
  std::optional<KeyText> k = Ss3Key(in[i], mods > 0 ? mods - 1 : 0);
  if (k) out.push_back(*k);
  return Step::Done;
}

KeyDecoder::Step KeyDecoder::DecodeHighByte(std::string_view in, bool timedOut, std::size_t& used,
                                            std::deque<KeyText>& out) const {
  auto b = static_cast<unsigned char>(in[0]);
  char32_t codePoint = b;
  if (utf8_) {
    int length = Utf8Length(b);
    if (length == 0) {
      used = 1;
      return Step::Done;
    }
    if (in.size() < static_cast<std::size_t>(length)) return Incomplete(in, timedOut, used);
    codePoint = b & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
      auto c = static_cast<unsigned char>(in[static_cast<std::size_t>(i)]);
      if ((c & 0xC0) != 0x80) {
        used = static_cast<std::size_t>(i);
        return Step::Done;
      }
      codePoint = (codePoint << 6) | (c & 0x3F);
    }
    used = static_cast<std::size_t>(length);
  } else {
    used = 1;
  }
  int code = Cp437FromUnicode(codePoint);
  if (code > 0) out.push_back(KeyText(1, static_cast<char>(code)));
  return Step::Done;
}

}  // namespace tolv::platform
