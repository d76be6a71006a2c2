// tolv-termprobe: draws a frame, colours and glyphs on the terminal and
// echoes every decoded key, so that a script can check the terminal front
// end from outside. "s" hands the terminal to a child shell that reads one
// line; "q" ends the probe.
#include <cstdlib>
#include <iostream>
#include <string>

#include "console/console.h"
#include "console/status_line.h"
#include "platform/term/terminal_backend.h"

namespace {

std::string KeyName(const tolv::KeyText& key) {
  if (tolv::IsExtended(key)) return "EXT " + std::to_string(tolv::ScanCodeOf(key));
  return "CHR " + std::to_string(static_cast<unsigned char>(key[0]));
}

}  // namespace

int main() {
  std::string whyNot;
  auto backend = tolv::platform::TerminalBackend::Open(whyNot);
  if (!backend) {
    std::cerr << "tolv-termprobe: " << whyNot << "\n";
    return 1;
  }
  tolv::Console console(*backend);
  console.SetPalette(7, 63);
  tolv::DrawTitle(console, "PROBE:", "TOLV TERMINAL PROBE", tolv::Attribute{15}, tolv::Attribute{14});
  // Colour bars: the 16 foregrounds on black, the 8 backgrounds, blink.
  for (int c = 0; c < 16; ++c)
    console.PrintAt("F" + std::string(1, "0123456789ABCDEF"[c]), 4, 1 + 3 * c, tolv::Attribute{c});
  for (int b = 0; b < 8; ++b)
    console.PrintAt(" B" + std::to_string(b) + " ", 5, 1 + 5 * b, tolv::MakeAttribute(15, b));
  console.PrintAt("BLINK", 5, 45, tolv::Attribute{0x80 + 0x1E});
  console.PrintAt("GLYPHS: \x01\x02\x03 \xFB \xB0\xB1\xB2\xDB \x10\x11 \x81\xE1 [\xFF]", 6, 1,
                  tolv::Attribute{0x1F});
  tolv::ShowStatus(console, " PRESS KEYS; s RUNS A CHILD, q ENDS THE PROBE", 25, tolv::Attribute{116});
  console.SetViewport(7, 24);
  console.SetColour(7, 0);
  int count = 0;
  for (;;) {
    tolv::KeyText key;
    while ((key = console.ReadKey()).empty()) {
    }
    if (key == "q") break;
    if (key == "s") {
      console.Suspend();
      int status = std::system("echo CHILD READY; read line; echo \"CHILD GOT $line\"; sleep 0.2");
      console.Resume();
      console.PrintText("CHILD ENDED " + std::to_string(status), true);
      continue;
    }
    ++count;
    console.PrintText("KEY " + std::to_string(count) + ": " + KeyName(key), true);
    console.PrintAt("LAST: " + KeyName(key) + "      ", 6, 60, tolv::Attribute{0x4F});
  }
  return 0;
}
