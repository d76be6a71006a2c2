#include "platform/term/term_renderer.h"

#include <algorithm>

#include "platform/term/term_glyphs.h"

namespace tolv::platform {
namespace {

constexpr int kRows = ScreenModel::kRows;
constexpr int kColumns = ScreenModel::kColumns;
// PC colour order (black, blue, green, cyan, red, magenta, brown, grey, then
// the bright forms) to the terminal's ANSI order (black, red, green, yellow,
// blue, magenta, cyan, white).
constexpr int kAnsiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// The standard palette: the display colour of each PC colour.
constexpr int kStandardPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

void AppendRgb(std::string& out, int rgb) {
  AppendNumber(out, (rgb >> 16) & 255);
  out += ';';
  AppendNumber(out, (rgb >> 8) & 255);
  out += ';';
  AppendNumber(out, rgb & 255);
}

}  // namespace

int EgaRgb(int displayColour) {
  auto level = [&](int highBit, int lowBit) {
    return ((displayColour >> highBit) & 1) * 0xAA + ((displayColour >> lowBit) & 1) * 0x55;
  };
  return (level(2, 5) << 16) | (level(1, 4) << 8) | level(0, 3);
}

int NearestPcColour(int displayColour) {
  int rgb = EgaRgb(displayColour & 63);
  int best = 0;
  long bestDistance = -1;
  for (int pc = 0; pc < 16; ++pc) {
    int other = EgaRgb(kStandardPalette[pc]);
    long distance = 0;
    for (int shift : {16, 8, 0}) {
      long d = ((rgb >> shift) & 255) - ((other >> shift) & 255);
      distance += d * d;
    }
    if (bestDistance < 0 || distance < bestDistance) {
      best = pc;
      bestDistance = distance;
    }
  }
  return best;
}

TermRenderer::TermRenderer(TermCaps caps) : caps_(std::move(caps)) {
  const std::string& pairs = caps_.acsChars;
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    auto from = static_cast<unsigned char>(pairs[i]);
    if (from < 128) acsMap_[from] = pairs[i + 1];
  }
}

void TermRenderer::SetSize(int rows, int columns) {
  if (rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  Invalidate();
}

void TermRenderer::Invalidate() {
  valid_ = false;
  noticeShown_ = false;
  atRow_ = atColumn_ = 0;
  currentAttr_ = -1;
  cursorState_ = -1;
  cursorShape_ = -1;
}

std::string TermRenderer::AttributeText(unsigned char attr, const std::array<int, 16>& palette) const {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  bool blink = (attr & 128) != 0;
  std::string out = "\033[0";
  switch (caps_.colours) {
    case ColourMode::TrueColour:
      out += ";38;2;";
      AppendRgb(out, EgaRgb(palette[fg] & 63));
      out += ";48;2;";
      AppendRgb(out, EgaRgb(palette[bg] & 63));
      break;
    case ColourMode::Sixteen:
    case ColourMode::Eight: {
      int f = kAnsiOfPc[NearestPcColour(palette[fg])];
      // A background number is 0-7, but the palette can make it show as a
      // bright colour (SetPalette(7, 63) turns light grey into bright
      // white); a terminal of 16 colours shows that, one of 8 cannot.
      int b = kAnsiOfPc[NearestPcColour(palette[bg])];
      if (caps_.colours == ColourMode::Eight) b &= 7;
      if (f >= 8 && caps_.colours == ColourMode::Eight) {
        out += ";1;";
        AppendNumber(out, 30 + f - 8);
      } else {
        out += ';';
        AppendNumber(out, f < 8 ? 30 + f : 90 + f - 8);
      }
      out += ';';
      AppendNumber(out, b < 8 ? 40 + b : 100 + b - 8);
      break;
    }
    case ColourMode::Monochrome:
      // The monochrome adapter's rendering: a light background shows
      // reversed, a bright foreground bold, foreground 1 underlined.
      if (bg == 2 || bg == 3 || bg == 6 || bg == 7) out += ";7";
      if (fg >= 8) out += ";1";
      if (fg == 1) out += ";4";
      break;
  }
  if (blink) out += ";5";
  out += 'm';
  return out;
}

std::string TermRenderer::GlyphText(unsigned char code) const {
  if (caps_.utf8) return GlyphUtf8(code);
  char acs = AcsCharFor(code);
  if (acs != 0 && acsMap_[static_cast<unsigned char>(acs)] != 0)
    return std::string(1, '\0') + acsMap_[static_cast<unsigned char>(acs)];
  return std::string(1, AsciiFor(code));
}

void TermRenderer::MoveTo(int row, int column, std::string& out) {
  if (atRow_ == row && atColumn_ == column) return;
  if (caps_.ansiCursor) {
    out += "\033[";
    AppendNumber(out, row);
    out += ';';
    AppendNumber(out, column);
    out += 'H';
  } else {
    out += ExpandCap(caps_.cursorAddress, row - 1, column - 1);
  }
  atRow_ = row;
  atColumn_ = column;
}

void TermRenderer::DrawCell(int row, int column, const Cell& cell, const ScreenModel& screen,
                            std::string& out) {
  // A terminal that wraps at once would scroll after its last cell.
  if (row == rows_ && column == columns_ && caps_.autoMargins && !caps_.lateWrap) return;
  MoveTo(row, column, out);
  if (cell.attr != currentAttr_) {
    out += AttributeText(cell.attr, screen.palette);
    currentAttr_ = cell.attr;
  }
  std::string glyph = GlyphText(cell.ch);
  bool acs = !glyph.empty() && glyph[0] == '\0';
  if (acs != acsActive_) {
    out += acs ? caps_.acsOn : caps_.acsOff;
    acsActive_ = acs;
  }
  out += acs ? glyph.substr(1) : glyph;
  if (column < kColumns) {
    ++atColumn_;
  } else {
    atRow_ = atColumn_ = 0;  // after the last column the position is not certain
  }
}

void TermRenderer::DrawNotice(std::string& out) {
  std::string notice =
      "TOLV needs a terminal of 80x25 (now " + std::to_string(columns_) + "x" + std::to_string(rows_) + ")";
  if (columns_ > 0 && static_cast<int>(notice.size()) > columns_)
    notice.resize(static_cast<std::size_t>(columns_));
  if (acsActive_) out += caps_.acsOff;
  acsActive_ = false;
  out += "\033[0m";
  out += caps_.clearScreen;
  out += notice;
  out += caps_.hideCursor;
  atRow_ = atColumn_ = 0;
  currentAttr_ = -1;
  cursorState_ = 0;
}

void TermRenderer::Render(const ScreenModel& screen, std::string& out) {
  if (!Fits()) {
    if (!noticeShown_) DrawNotice(out);
    noticeShown_ = true;
    valid_ = false;
    return;
  }
  bool full = !valid_ || screen.palette != drawn_.palette;
  if (full) currentAttr_ = -1;  // the same attribute may look different now
  if (!valid_) {
    if (acsActive_) out += caps_.acsOff;
    acsActive_ = false;
    out += "\033[0m";
    out += caps_.clearScreen;
    atRow_ = atColumn_ = 0;
    currentAttr_ = -1;
  }
  std::size_t before = out.size();
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      if (full || cell != drawn_.At(row, column)) DrawCell(row, column, cell, screen, out);
    }
  bool drew = out.size() != before;
  drawn_.cells = screen.cells;
  drawn_.palette = screen.palette;
  valid_ = true;

  if (acsActive_) {
    out += caps_.acsOff;
    acsActive_ = false;
  }
  bool show = screen.cursorVisible;
  int row = std::clamp(screen.cursorRow, 1, kRows), column = std::clamp(screen.cursorColumn, 1, kColumns);
  if (show) {
    int shape = screen.cursorStartLine <= 3 ? 2 : 4;  // a block or an underline
    if (shape != cursorShape_ && !caps_.cursorShape.empty()) {
      out += ExpandCap(caps_.cursorShape, shape);
      cursorShape_ = shape;
    }
    if (drew || row != drawn_.cursorRow || column != drawn_.cursorColumn || cursorState_ != 1) {
      atRow_ = 0;  // place the cursor exactly
      MoveTo(row, column, out);
    }
    if (cursorState_ != 1) out += caps_.showCursor;
  } else if (cursorState_ != 0) {
    out += caps_.hideCursor;
  }
  cursorState_ = show ? 1 : 0;
  drawn_.cursorRow = row;
  drawn_.cursorColumn = column;
}

}  // namespace tolv::platform
