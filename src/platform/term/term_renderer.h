#pragma once
// Turns the screen model into the bytes that make a terminal show it,
// writing only the cells that changed since the last frame.
#include <array>
#include <string>

#include "console/screen_model.h"
#include "platform/term/term_caps.h"

namespace tolv::platform {

// The RGB value (0xRRGGBB) of an EGA display colour (rgbRGB, 0-63).
int EgaRgb(int displayColour);
// The standard PC colour (0-15) nearest to an EGA display colour.
int NearestPcColour(int displayColour);

class TermRenderer {
 public:
  explicit TermRenderer(TermCaps caps);

  // The terminal's size; a change redraws everything at the next frame.
  void SetSize(int rows, int columns);
  // The terminal is large enough to show the screen (else a notice shows).
  bool Fits() const { return rows_ >= ScreenModel::kRows && columns_ >= ScreenModel::kColumns; }
  // The next frame is drawn in full (after a resize or a hand-over).
  void Invalidate();
  // Appends to `out` what brings the terminal from the last frame to
  // `screen`; nothing when nothing changed.
  void Render(const ScreenModel& screen, std::string& out);
  // The attribute switch (SGR) for a cell attribute under a palette.
  std::string AttributeText(unsigned char attr, const std::array<int, 16>& palette) const;
  // The bytes that draw one glyph.
  std::string GlyphText(unsigned char code) const;

  const TermCaps& Caps() const { return caps_; }

 private:
  TermCaps caps_;
  ScreenModel drawn_;
  bool valid_ = false;
  bool noticeShown_ = false;
  int rows_ = ScreenModel::kRows, columns_ = ScreenModel::kColumns;
  // Where the terminal's cursor is (0: not known) and its current state.
  int atRow_ = 0, atColumn_ = 0;
  int currentAttr_ = -1;
  bool acsActive_ = false;
  int cursorState_ = -1;  // -1 not known, 0 hidden, 1 shown
  int cursorShape_ = -1;
  std::array<char, 128> acsMap_{};  // line-drawing character -> terminal's own

  void MoveTo(int row, int column, std::string& out);
  void DrawCell(int row, int column, const Cell& cell, const ScreenModel& screen, std::string& out);
  void DrawNotice(std::string& out);
};

}  // namespace tolv::platform
