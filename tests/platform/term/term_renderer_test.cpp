// Drawing the screen model on a terminal: only changed cells, glyphs for
// every byte, colours in each mode, the palette, the cursor, small windows.
#include <gtest/gtest.h>

#include "console/screen_model.h"
#include "platform/term/term_caps.h"
#include "platform/term/term_renderer.h"
#include "platform/term/xterm_caps.h"

namespace tolv::test {
namespace {

using platform::ColourMode;
using platform::TermCaps;
using platform::TermRenderer;

// Compares the bytes a renderer writes with the sequences a terminal expects. The drawing tests
// keep one renderer and one model and call Frame again after each change, so every result holds
// only the difference from the frame before. The first frame therefore has to be taken before a
// small change can be compared exactly. The colour and glyph tests draw no frame and ask
// AttributeText and GlyphText directly.
TermCaps Xterm(ColourMode colours = ColourMode::Sixteen, bool utf8 = true) {
  return XtermCaps(colours, utf8);
}

// Starts from an empty string on each call, so the result is this frame's output alone; what is
// already on the terminal is remembered by the renderer.
std::string Frame(TermRenderer& renderer, const ScreenModel& screen) {
  std::string out;
  renderer.Render(screen, out);
  return out;
}

TEST(TermRenderer, DrawsOnlyWhatChanged) {
  TermRenderer renderer(Xterm());
  ScreenModel screen;
  std::string first = Frame(renderer, screen);
  EXPECT_NE(first.find("\033[H\033[2J"), std::string::npos);
  EXPECT_EQ(Frame(renderer, screen), "");  // nothing changed, nothing written
  screen.Set(10, 5, Cell{'A', 0x1F});
  screen.Set(10, 6, Cell{'B', 0x1F});
  // The two cells are neighbours with one attribute, so a single cursor move and a single colour
  // serve both. 0x1F is foreground 15 (97) on background 1 (44).
  EXPECT_EQ(Frame(renderer, screen), "\033[10;5H\033[97;44mAB");
  screen.Set(25, 80, Cell{0xC9, 0x1F});
  // No colour sequence here: 0x1F is still in force from the frame before.
  EXPECT_EQ(Frame(renderer, screen), "\033[25;80H╔");
  renderer.Invalidate();
  // After Invalidate an unchanged model is drawn again, beginning with a clear.
  EXPECT_NE(Frame(renderer, screen).find("\033[2J"), std::string::npos);
}

TEST(TermRenderer, EveryByteDrawsAsAGlyphAndNoneRaw) {
  for (bool utf8 : {true, false}) {
    TermRenderer renderer(Xterm(ColourMode::Sixteen, utf8));
    ScreenModel screen;
    // All 256 codes go into one frame under one attribute, so the scan below meets each glyph in
    // real output.
    for (int code = 0; code < 256; ++code)
      screen.cells[static_cast<std::size_t>(code)] = Cell{static_cast<unsigned char>(code), 7};
    std::string out = Frame(renderer, screen);
    // Outside escape sequences there is no control byte, and without UTF-8
    // no byte from 128 up.
    for (std::size_t i = 0; i < out.size(); ++i) {
      auto b = static_cast<unsigned char>(out[i]);
      if (b == 0x1B) {
        ++i;
        // The "[" lies itself in the range of final bytes, 0x40 to 0x7E, so the loop has to pass
        // over it. In ESC [10;5H it stops on the H, and the outer loop's increment steps past
        // that.
        if (out[i] == '[') {
          while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E && out[i] != '[')) ++i;
        } else {
          ++i;  // ESC ( 0 / ESC ( B
        }
        continue;
      }
      ASSERT_GE(b, 0x20) << "raw control byte at " << i << (utf8 ? " (UTF-8)" : " (ASCII)");
      ASSERT_NE(b, 0x7F);
      if (!utf8) {
        // In UTF-8 mode bytes from 128 up are parts of multibyte glyphs, so the bound holds for
        // the other mode only.
        ASSERT_LT(b, 0x80);
      }
    }
  }
  TermRenderer ascii(Xterm(ColourMode::Sixteen, false));
  // The explicit length keeps the leading NUL, which would otherwise end the literal before the q.
  EXPECT_EQ(ascii.GlyphText(0xCD), std::string("\0q", 2));  // the terminal's own line drawing
  EXPECT_EQ(ascii.GlyphText(0x82), "e");
  EXPECT_EQ(ascii.GlyphText(0xFB), "v");
  TermCaps noAcs = Xterm(ColourMode::Sixteen, false);
  // With no alternate character set to draw from, the double vertical line falls back to a plain
  // ASCII bar.
  noAcs.acsChars.clear();
  EXPECT_EQ(TermRenderer(noAcs).GlyphText(0xBA), "|");
}

TEST(TermRenderer, ColoursInEachMode) {
  // Index is the PC colour, value the display colour from 0 to 63: brown, colour 6, is 20, and the
  // bright colours 8 to 15 are 56 to 63.
  std::array<int, 16> standard{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  struct Case {
    ColourMode mode;
    unsigned char attr;
    std::string_view sgr;
  };
  // The low four bits are the foreground, the next three the background, the top bit blinking.
  // 0x9E gives 14 (93), 1 (44) and blink (5). Terminals count red as 1 and blue as 4, the PC the
  // other way round, so 116, or 0x74, has red as 31.
  const Case cases[] = {
      {ColourMode::Sixteen, 116, "\033[0;31;47m"},     // red on light grey
      {ColourMode::Sixteen, 0x9E, "\033[0;93;44;5m"},  // yellow on blue, blinking
      {ColourMode::Sixteen, 0x06, "\033[0;33;40m"},    // brown
      {ColourMode::Eight, 0x1F, "\033[0;1;37;44m"},    // bright as bold
      {ColourMode::TrueColour, 0x16, "\033[0;38;2;170;85;0;48;2;0;0;170m"},
      {ColourMode::TrueColour, 0x0F, "\033[0;38;2;255;255;255;48;2;0;0;0m"},
      {ColourMode::Monochrome, 0x70, "\033[0;7m"},  // light background: reverse
      {ColourMode::Monochrome, 0x0F, "\033[0;1m"},  // bright: bold
      {ColourMode::Monochrome, 0x01, "\033[0;4m"},  // foreground 1: underline
      {ColourMode::Monochrome, 0x1F, "\033[0;1m"},  // a dark background stays plain
      {ColourMode::Monochrome, 0xF4, "\033[0;7;5m"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TermRenderer(Xterm(c.mode)).AttributeText(c.attr, standard), c.sgr) << int(c.attr);
  // After SetPalette(7, 63) colour 7 shows as bright white, as a foreground
  // and as a background (the status line's red on light grey), wherever the
  // terminal has a bright white background.
  std::array<int, 16> bright = standard;
  bright[7] = 63;
  const Case paletted[] = {
      {ColourMode::Sixteen, 0x07, "\033[0;97;40m"},
      {ColourMode::Sixteen, 116, "\033[0;31;107m"},
      {ColourMode::Sixteen, 0x70, "\033[0;30;107m"},
      {ColourMode::Sixteen, 0x1F, "\033[0;97;44m"},  // other colours as before
      {ColourMode::Eight, 116, "\033[0;31;47m"},     // 8 colours: no bright background
      {ColourMode::TrueColour, 0x07, "\033[0;38;2;255;255;255;48;2;0;0;0m"},
      {ColourMode::TrueColour, 116, "\033[0;38;2;170;0;0;48;2;255;255;255m"},
  };
  for (const Case& c : paletted)
    EXPECT_EQ(TermRenderer(Xterm(c.mode)).AttributeText(c.attr, bright), c.sgr) << int(c.attr);
}

TEST(TermRenderer, ExactColoursTakeTheShorterCubeNumberOnlyWhereTheTerminalHasTheCube) {
  std::array<int, 16> standard{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  struct Case {
    int colourCount;
    unsigned char attr;
    std::string_view sgr;
  };
  // The cube number is 16 + 36r + 6g + b with levels 0 to 5, so white is 16 + 180 + 30 + 5 = 231
  // and black is 16. The levels have no 85 or 170, so the other colours must stay RGB to be exact.
  const Case cases[] = {
      {256, 0x0F, "\033[0;38;5;231;48;5;16m"},             // white on black
      {256, 0x1C, "\033[0;38;2;255;85;85;48;2;0;0;170m"},  // no corner of the cube
      {256, 0x9E, "\033[0;38;2;255;255;85;48;2;0;0;170;5m"},
      {8, 0x0F, "\033[0;38;2;255;255;255;48;2;0;0;0m"},  // no cube: RGB
  };
  for (const Case& c : cases) {
    TermCaps caps = Xterm(ColourMode::TrueColour);
    // The mode stays TrueColour in every case; the count alone decides whether cube numbers may be
    // used.
    caps.colourCount = c.colourCount;
    EXPECT_EQ(TermRenderer(caps).AttributeText(c.attr, standard), c.sgr)
        << c.colourCount << " " << int(c.attr);
  }
}

TEST(TermRenderer, PaletteChangeRedrawsEveryCell) {
  TermRenderer renderer(Xterm());
  ScreenModel screen;
  screen.Set(1, 1, Cell{'x', 7});
  Frame(renderer, screen);
  // No cell changes here, only what colour 7 looks like, so comparing cells alone would miss it.
  screen.palette[7] = 63;
  std::string out = Frame(renderer, screen);
  EXPECT_NE(out.find("\033[0;97;40mx"), std::string::npos) << testing::PrintToString(out.substr(0, 40));
  // The screen has 25 rows of 80, or 2000 cells, and each takes at least a byte. More than that
  // means the blanks were redrawn along with the x.
  EXPECT_GT(out.size(), 2000u);
}

TEST(TermRenderer, CursorShownWhereTheModelHasIt) {
  TermCaps caps = Xterm();
  caps.cursorShape = "\033[%p1%d q";
  TermRenderer renderer(caps);
  ScreenModel screen;
  EXPECT_NE(Frame(renderer, screen).find("\033[?25l"), std::string::npos);
  screen.cursorVisible = true;
  screen.cursorRow = 2;
  screen.cursorColumn = 14;
  // Shape, position and visibility are sent together when the cursor appears. The later move sends
  // the address alone, and hiding it sends no address.
  EXPECT_EQ(Frame(renderer, screen), "\033[4 q\033[2;14H\033[?12l\033[?25h");
  EXPECT_EQ(Frame(renderer, screen), "");
  screen.cursorColumn = 15;
  EXPECT_EQ(Frame(renderer, screen), "\033[2;15H");
  screen.cursorVisible = false;
  EXPECT_EQ(Frame(renderer, screen), "\033[?25l");
}

TEST(TermRenderer, SmallWindowShowsANoticeUntilResized) {
  TermRenderer renderer(Xterm());
  ScreenModel screen;
  // SetSize takes rows before columns, while the notice prints columns first: 20 rows of 60 read
  // as 60x20.
  renderer.SetSize(20, 60);
  std::string notice = Frame(renderer, screen);
  EXPECT_NE(notice.find("TOLV needs a terminal of at least 80x20 (now 60x20)\r\nESC quits"),
            std::string::npos);
  renderer.SetSize(19, 80);
  EXPECT_NE(Frame(renderer, screen).find("(now 80x19)"), std::string::npos);
  // Nothing is drawn over the notice, but the model keeps the change, and the z appears once the
  // window is large enough.
  screen.Set(1, 1, Cell{'z', 7});
  EXPECT_EQ(Frame(renderer, screen), "");  // the notice stays
  renderer.SetSize(30, 100);
  std::string back = Frame(renderer, screen);
  EXPECT_NE(back.find("\033[2J"), std::string::npos);
  EXPECT_NE(back.find('z'), std::string::npos);
  renderer.SetSize(10, 20);
  EXPECT_EQ(Frame(renderer, screen).find("(now 20x10)"), std::string::npos);  // cut to the width
}

// The low three bits of a display colour add 0xAA to blue, green and red, the next three add 0x55.
// 20 is 16 + 4: red 0xAA and green 0x55, which makes 0xAA5500.
TEST(TermRenderer, NearestColoursOfDisplayColours) {
  EXPECT_EQ(platform::EgaRgb(20), 0xAA5500);
  EXPECT_EQ(platform::EgaRgb(63), 0xFFFFFF);
  EXPECT_EQ(platform::EgaRgb(7), 0xAAAAAA);
  EXPECT_EQ(platform::NearestPcColour(63), 15);
  EXPECT_EQ(platform::NearestPcColour(20), 6);
  EXPECT_EQ(platform::NearestPcColour(56), 8);
  EXPECT_EQ(platform::NearestPcColour(4), 4);
}

}  // namespace
}  // namespace tolv::test
