#pragma once
// The capabilities of an xterm as the renderer tests give them: cursor
// address and visibility, clear, and line drawing through the alternate
// character set.
#include "platform/term/term_caps.h"

namespace tolv::test {

inline platform::TermCaps XtermCaps(platform::ColourMode colours, bool utf8) {
  platform::TermCaps caps;
  caps.cursorAddress = "\033[%i%p1%d;%p2%dH";
  caps.hideCursor = "\033[?25l";
  caps.showCursor = "\033[?12l\033[?25h";
  caps.clearScreen = "\033[H\033[2J";
  caps.acsOn = "\033(0";
  caps.acsOff = "\033(B";
  caps.acsChars = "``aaffggjjkkllmmnnooqqssttuuvvwwxx~~";
  caps.colours = colours;
  caps.utf8 = utf8;
  return caps;
}

}  // namespace tolv::test
