#pragma once
// What the terminal in use can do, read once from its terminfo entry and the
// environment. The only place that knows about terminfo.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keys.h"

namespace tolv::platform {

enum class ColourMode {
  Monochrome,  // no colours, or NO_COLOR: reverse, bold, underline, blink
  Eight,       // 8 colours: bright foregrounds as bold
  Sixteen,     // the terminal's own 16 colours
  TrueColour,  // exact EGA colours (COLORTERM=truecolor or 24bit)
};

struct TermCaps {
  std::string name;              // the terminal type
  std::string cursorAddress;     // cup, a terminfo template
  bool ansiCursor = true;        // cup is the ANSI form, written directly
  std::string enterScreen;       // smcup: the alternate screen
  std::string exitScreen;        // rmcup
  std::string keypadOn;          // smkx
  std::string keypadOff;         // rmkx
  std::string hideCursor;        // civis
  std::string showCursor;        // cnorm
  std::string cursorShape;       // Ss, a template with one parameter (DECSCUSR)
  std::string cursorShapeReset;  // Se
  std::string clearScreen;       // clear
  std::string eraseChars;        // ech, a template with one parameter
  bool repeatGlyph = false;      // rep in the ANSI form (REP): repeats the last glyph
  std::string bellText;          // bel
  std::string acsOn;             // smacs
  std::string acsOff;            // rmacs
  std::string acsEnable;         // enacs
  std::string acsChars;          // acsc pairs
  // Moving rows by one: a scroll region (csr, a template with the first and
  // last row) with the scroll up and down at its edge (ind, ri), or
  // inserting and deleting a line (il1, dl1); each empty where the
  // terminal has none.
  std::string scrollRegion;   // csr
  std::string scrollForward;  // ind
  std::string scrollReverse;  // ri
  std::string insertLine;     // il1
  std::string deleteLine;     // dl1
  // Turn on and off the terminal's extended key reports (xterm's
  // modifyOtherKeys and the CSI u form), so that keys such as Ctrl-Enter
  // arrive as keys of their own; empty where the terminal has none.
  std::string keyReportsOn;
  std::string keyReportsOff;
  // Mouse reports (clicks and the wheel, in the SGR form), where the
  // terminal's description has a mouse key; empty otherwise.
  std::string mouseOn;
  std::string mouseOff;
  bool autoMargins = true;       // am
  bool lateWrap = true;          // xenl: writing the last column does not wrap at once
  bool backColourErase = false;  // bce: erasing fills with the current background
  int colourCount = 0;           // colors: 256 and up has the standard colour cube
  ColourMode colours = ColourMode::Sixteen;
  bool utf8 = true;  // the locale's character set is UTF-8
  // Key sequences the terminfo entry names (function and cursor keys).
  std::vector<std::pair<std::string, KeyText>> keys;
};

// Reads the capabilities of `termType` (the TERM value). Fails with a reason
// when the terminal is unknown or cannot position the cursor.
bool LoadTermCaps(const std::string& termType, TermCaps& caps, std::string& whyNot);

// Colour mode and character set from the environment (NO_COLOR, COLORTERM,
// LC_ALL / LC_CTYPE / LANG) for a terminal with `colourCount` colours.
ColourMode ColourModeFor(int colourCount);
bool LocaleIsUtf8();

// A capability string without its padding and delays ($<5>, $<2*/>): the
// terminal gets the capability's own bytes, never the padding notation.
std::string WithoutPadding(std::string_view cap);

// Expands a terminfo template with one or two numbers.
std::string ExpandCap(const std::string& cap, int first, int second = 0);

}  // namespace tolv::platform
