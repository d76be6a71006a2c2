#include "platform/term/term_renderer.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/term/term_glyphs.h"

namespace tolv::platform {
namespace {

constexpr int kColumns = ScreenModel::kColumns;
// PC colour order (black, blue, green, cyan, red, magenta, brown, grey, then
// the bright forms) to the terminal's ANSI order (black, red, green, yellow,
// blue, magenta, cyan, white).
constexpr int kAnsiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// The standard palette: the display colour of each PC colour.
constexpr int kStandardPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// "\033[" N FINAL, where a count of 1 is left out.
std::string CountedMotion(int n, char final) {
  std::string out = "\033[";
  if (n != 1) AppendNumber(out, n);
  out += final;
  return out;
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
  for (int code = 0; code < 256; ++code) {
    std::string text = GlyphText(static_cast<unsigned char>(code));
    Glyph& glyph = glyphs_[static_cast<std::size_t>(code)];
    glyph.acs = !text.empty() && text[0] == '\0';
    glyph.bytes = glyph.acs ? text.substr(1) : text;
    glyph.blank = !glyph.acs && glyph.bytes == " ";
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
  at_ = {};
  currentPen_ = -1;
  cursorState_ = -1;
  cursorShape_ = -1;
}

std::string TermRenderer::ColourParameter(int ground, int displayColour) const {
  int rgb = EgaRgb(displayColour & 63);
  std::string out = std::to_string(ground);
  // A colour whose every part is 0 or 255 is a corner of the standard
  // colour cube, a shorter number for the same colour.
  bool corner = true;
  int cube = 16;
  for (int shift : {16, 8, 0}) {
    int part = (rgb >> shift) & 255;
    corner = corner && (part == 0 || part == 255);
    cube += (part == 255 ? 5 : 0) * (shift == 16 ? 36 : shift == 8 ? 6 : 1);
  }
  if (corner && caps_.colourCount >= 256) {
    out += ";5;";
    AppendNumber(out, cube);
    return out;
  }
  out += ";2;";
  AppendNumber(out, (rgb >> 16) & 255);
  out += ';';
  AppendNumber(out, (rgb >> 8) & 255);
  out += ';';
  AppendNumber(out, rgb & 255);
  return out;
}

TermRenderer::Pen TermRenderer::PenFor(unsigned char attr, const std::array<int, 16>& palette) const {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  Pen pen;
  pen.blink = (attr & 128) != 0;
  switch (caps_.colours) {
    case ColourMode::TrueColour:
      pen.fg = ColourParameter(38, palette[fg]);
      pen.bg = ColourParameter(48, palette[bg]);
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
        pen.bold = true;
        pen.fg = std::to_string(30 + f - 8);
      } else {
        pen.fg = std::to_string(f < 8 ? 30 + f : 90 + f - 8);
      }
      pen.bg = std::to_string(b < 8 ? 40 + b : 100 + b - 8);
      break;
    }
    case ColourMode::Monochrome:
      // The monochrome adapter's rendering: a light background shows
      // reversed, a bright foreground bold, foreground 1 underlined.
      pen.reverse = bg == 2 || bg == 3 || bg == 6 || bg == 7;
      pen.bold = fg >= 8;
      pen.underline = fg == 1;
      break;
  }
  return pen;
}

namespace {

// The SGR parameters that set what `to` has and `from` has not, in one
// order: renditions, colours, blink.
template <typename PenT>
std::string PenParameters(const PenT& to, const PenT& from) {
  std::string out;
  auto add = [&](std::string_view parameter) {
    if (!out.empty()) out += ';';
    out += parameter;
  };
  if (to.reverse && !from.reverse) add("7");
  if (to.bold && !from.bold) add("1");
  if (to.underline && !from.underline) add("4");
  if (to.fg != from.fg) add(to.fg);
  if (to.bg != from.bg) add(to.bg);
  if (to.blink && !from.blink) add("5");
  return out;
}

}  // namespace

std::string TermRenderer::AttributeText(unsigned char attr, const std::array<int, 16>& palette) const {
  std::string parameters = PenParameters(PenFor(attr, palette), Pen{});
  return "\033[0" + (parameters.empty() ? "" : ";" + parameters) + "m";
}

std::string TermRenderer::GlyphText(unsigned char code) const {
  if (caps_.utf8) return GlyphUtf8(code);
  char acs = AcsCharFor(code);
  if (acs != 0 && acsMap_[static_cast<unsigned char>(acs)] != 0)
    return std::string(1, '\0') + acsMap_[static_cast<unsigned char>(acs)];
  return std::string(1, AsciiFor(code));
}

void TermRenderer::PreparePens(const std::array<int, 16>& palette) {
  if (pensReady_ && palette == penPalette_) return;
  pens_.assign(1, Pen{});
  for (int attr = 0; attr < 256; ++attr) {
    Pen pen = PenFor(static_cast<unsigned char>(attr), palette);
    auto found = std::find(pens_.begin(), pens_.end(), pen);
    penOf_[static_cast<std::size_t>(attr)] = static_cast<int>(found - pens_.begin());
    if (found == pens_.end()) pens_.push_back(std::move(pen));
  }
  penPalette_ = palette;
  pensReady_ = true;
  currentPen_ = -1;  // the numbers of the pens changed
}

void TermRenderer::SwitchPen(int pen, std::string& out) {
  if (pen == currentPen_) return;
  const Pen& to = pens_[static_cast<std::size_t>(pen)];
  bool reset = currentPen_ < 0;
  if (!reset) {
    // Turning a rendition or a colour off takes a reset; the rest is added
    // to what is in effect.
    const Pen& from = pens_[static_cast<std::size_t>(currentPen_)];
    reset = (from.reverse && !to.reverse) || (from.bold && !to.bold) || (from.underline && !to.underline) ||
            (from.blink && !to.blink) || (!from.fg.empty() && to.fg.empty()) ||
            (!from.bg.empty() && to.bg.empty());
  }
  std::string parameters = PenParameters(to, reset ? Pen{} : pens_[static_cast<std::size_t>(currentPen_)]);
  out += "\033[";
  if (reset) out += parameters.empty() ? "0" : "0;";
  out += parameters;
  out += 'm';
  currentPen_ = pen;
}

bool TermRenderer::LooksErased(const Cell& cell, int clearPen) const {
  const Glyph& glyph = glyphs_[cell.ch];
  if (!glyph.blank) return false;
  const Pen& pen = pens_[static_cast<std::size_t>(penOf_[cell.attr])];
  return !pen.reverse && !pen.underline && pen.bg == pens_[static_cast<std::size_t>(clearPen)].bg;
}

int TermRenderer::ClearPenFor(const ScreenModel& screen) const {
  // Where erasing fills with the current background, the screen is cleared
  // in the pen of the most blanks, which then need not be written. Only
  // when the screen is the whole terminal: the rest keeps its own colours.
  if (!caps_.backColourErase || caps_.colours == ColourMode::Monochrome || rows_ != screen.rows ||
      columns_ != kColumns)
    return 0;
  std::vector<int> blanks(pens_.size());
  for (const Cell& cell : screen.cells) {
    const Glyph& glyph = glyphs_[cell.ch];
    const Pen& pen = pens_[static_cast<std::size_t>(penOf_[cell.attr])];
    if (glyph.blank && !pen.reverse && !pen.underline) ++blanks[static_cast<std::size_t>(penOf_[cell.attr])];
  }
  // The blanks of each background, and of it the pen with the most.
  struct Background {
    std::string_view bg;
    int blanks = 0, pen = 0;
  };
  std::vector<Background> backgrounds;
  for (std::size_t i = 0; i < pens_.size(); ++i) {
    if (blanks[i] == 0) continue;
    auto found = std::find_if(backgrounds.begin(), backgrounds.end(),
                              [&](const Background& b) { return b.bg == pens_[i].bg; });
    if (found == backgrounds.end()) {
      backgrounds.push_back({pens_[i].bg, 0, static_cast<int>(i)});
      found = backgrounds.end() - 1;
    }
    found->blanks += blanks[i];
    if (blanks[i] > blanks[static_cast<std::size_t>(found->pen)]) found->pen = static_cast<int>(i);
  }
  int best = 0, bestBlanks = 0;
  for (const Background& background : backgrounds)
    if (background.blanks > bestBlanks) {
      best = background.pen;
      bestBlanks = background.blanks;
    }
  return best;
}

TermRenderer::Position TermRenderer::After(int row, int column) const {
  if (column < columns_) return {row, column + 1, false};
  // The next glyph goes to the start of the next row, whether the terminal
  // wrapped at once or waits for it.
  if (caps_.autoMargins && row < rows_) return {row + 1, 1, true};
  return {};
}

std::string TermRenderer::MotionText(const Position& from, int row, int column) const {
  if (from.row == row && from.column == column) return {};
  if (!caps_.ansiCursor) return ExpandCap(caps_.cursorAddress, row - 1, column - 1);
  std::string best = "\033[";
  if (row != 1 || column != 1) AppendNumber(best, row);
  if (column != 1) {
    best += ';';
    AppendNumber(best, column);
  }
  best += 'H';
  if (from.row <= 0 || from.column <= 0 || from.wrapPending) return best;
  std::string relative;
  if (row == from.row)
    relative = column > from.column ? CountedMotion(column - from.column, 'C')
                                    : CountedMotion(from.column - column, 'D');
  else if (column == from.column)
    relative = row > from.row ? CountedMotion(row - from.row, 'B') : CountedMotion(from.row - row, 'A');
  return !relative.empty() && relative.size() < best.size() ? relative : best;
}

void TermRenderer::MoveTo(int row, int column, std::string& out) {
  if (at_.row != row || at_.column != column) out += MotionText(at_, row, column);
  at_ = {row, column, false};
}

void TermRenderer::FillGap(int row, int column, const ScreenModel& screen, std::string& out) {
  if (at_.wrapPending || at_.row != row || at_.column <= 0 || at_.column >= column) return;
  std::size_t motion = MotionText(at_, row, column).size(), bytes = 0;
  for (int c = at_.column; c < column; ++c) {
    const Cell& cell = screen.At(row, c);
    const Glyph& glyph = glyphs_[cell.ch];
    if (penOf_[cell.attr] != currentPen_ || glyph.acs != acsActive_) return;
    bytes += glyph.bytes.size();
    if (bytes > motion) return;
  }
  for (int c = at_.column; c < column; ++c) DrawCell(row, c, screen.At(row, c), out);
}

void TermRenderer::DrawCell(int row, int column, const Cell& cell, std::string& out) {
  // A terminal that wraps at once would scroll after its last cell.
  if (row == rows_ && column == columns_ && caps_.autoMargins && !caps_.lateWrap) return;
  MoveTo(row, column, out);
  SwitchPen(penOf_[cell.attr], out);
  const Glyph& glyph = glyphs_[cell.ch];
  if (glyph.acs != acsActive_) {
    out += glyph.acs ? caps_.acsOn : caps_.acsOff;
    acsActive_ = glyph.acs;
  }
  out += glyph.bytes;
  at_ = After(row, column);
}

int TermRenderer::RepeatRun(int row, int column, const ScreenModel& screen, const std::vector<char>& draw,
                            std::string& out) {
  if (!caps_.repeatGlyph) return 0;
  const Cell& first = screen.At(row, column);
  // Only a glyph of one byte: not every terminal repeats a longer one.
  if (glyphs_[first.ch].bytes.size() != 1) return 0;
  // The run stays off the terminal's last column, where writing wraps.
  int end = column + 1;
  while (end <= kColumns && end < columns_ && draw[static_cast<std::size_t>(ScreenModel::Index(row, end))] &&
         screen.At(row, end) == first)
    ++end;
  int repeats = end - column - 1;
  if (repeats <= 4) return 0;  // a repeat takes four bytes or more
  std::string repeat = "\033[" + std::to_string(repeats) + "b";
  if (repeat.size() >= static_cast<std::size_t>(repeats)) return 0;
  DrawCell(row, column, first, out);
  out += repeat;
  at_ = {row, end, false};
  return end - column;
}

int TermRenderer::EraseRun(int row, int column, const ScreenModel& screen, const std::vector<char>& draw,
                           std::string& out) {
  if (caps_.eraseChars.empty()) return 0;
  // Erased cells take the current background where the terminal erases so,
  // else the terminal's own: only a pen that shows the same either way.
  bool colours = caps_.colours != ColourMode::Monochrome;
  if (colours && !caps_.backColourErase) return 0;
  int pen = penOf_[screen.At(row, column).attr];
  const Pen& erasing = pens_[static_cast<std::size_t>(pen)];
  if (erasing.reverse || erasing.underline) return 0;
  int end = column;  // the run is [column, end)
  for (; end <= kColumns; ++end) {
    const Cell& cell = screen.At(row, end);
    if (!draw[static_cast<std::size_t>(ScreenModel::Index(row, end))] || !glyphs_[cell.ch].blank) break;
    const Pen& other = pens_[static_cast<std::size_t>(penOf_[cell.attr])];
    if (other.reverse || other.underline || other.bg != erasing.bg) break;
  }
  int count = end - column;
  if (count <= 3) return 0;  // no erase is shorter than three bytes
  std::string erase = ExpandCap(caps_.eraseChars, count);
  if (erase.size() >= static_cast<std::size_t>(count)) return 0;
  // The next cell to draw, reached from after the run or from its start.
  std::size_t next = static_cast<std::size_t>(ScreenModel::Index(row, end - 1)) + 1;
  while (next < draw.size() && !draw[next]) ++next;
  std::size_t written = static_cast<std::size_t>(count), erased = erase.size();
  if (next < draw.size()) {
    int nextRow = static_cast<int>(next) / kColumns + 1, nextColumn = static_cast<int>(next) % kColumns + 1;
    written += MotionText(After(row, end - 1), nextRow, nextColumn).size();
    erased += MotionText({row, column, false}, nextRow, nextColumn).size();
  }
  if (erased >= written) return 0;
  // An erase acts where the cursor is: after the last column that is
  // still the row before, so the cursor goes to the run itself.
  if (at_.wrapPending) at_ = {};
  MoveTo(row, column, out);
  SwitchPen(pen, out);
  out += erase;
  return count;
}

void TermRenderer::DrawNotice(std::string& out) {
  // Two lines, each cut to the width: the size wanted, and how to leave.
  const auto cut = [this](std::string text) {
    if (columns_ > 0 && static_cast<int>(text.size()) > columns_)
      text.resize(static_cast<std::size_t>(columns_));
    return text;
  };
  const std::string notice = cut("TOLV needs a terminal of at least 80x20 (now " + std::to_string(columns_) +
                                 "x" + std::to_string(rows_) + ")") +
                             "\r\n" + cut("ESC quits");
  if (acsActive_) out += caps_.acsOff;
  acsActive_ = false;
  out += "\033[0m";
  out += caps_.clearScreen;
  out += notice;
  out += caps_.hideCursor;
  at_ = {};
  currentPen_ = -1;
  cursorState_ = 0;
}

int TermRenderer::ClearForFrame(const ScreenModel& screen, std::string& out) {
  if (acsActive_) out += caps_.acsOff;
  acsActive_ = false;
  const int clearPen = ClearPenFor(screen);
  currentPen_ = -1;
  if (clearPen == 0) {
    out += "\033[0m";
    currentPen_ = 0;
  } else {
    SwitchPen(clearPen, out);
  }
  out += caps_.clearScreen;
  at_ = {1, 1, false};  // clearing homes the cursor
  return clearPen;
}

void TermRenderer::DrawChanges(const ScreenModel& screen, const std::vector<int>& erasedIn, bool full,
                               std::string& out) {
  std::optional<RowShift> shift;
  if (!full) shift = FindShift(screen);
  if (!shift) {
    DrawCells(screen, erasedIn, full, out);
    return;
  }
  // The frame with the rows moved, against the frame without: the
  // shorter is written.
  const DrawState unmoved{at_, currentPen_, acsActive_, drawn_};
  std::string moved;
  ApplyShift(*shift, moved);
  std::vector<int> movedErased = erasedIn;
  movedErased[static_cast<std::size_t>(shift->FreedRow())] = shift->erasePen;
  DrawCells(screen, movedErased, full, moved);
  const DrawState afterMoved{at_, currentPen_, acsActive_, drawn_};
  Restore(unmoved);
  std::string plain;
  DrawCells(screen, erasedIn, full, plain);
  if (moved.size() < plain.size()) {
    Restore(afterMoved);
    out += moved;
  } else {
    out += plain;
  }
}

void TermRenderer::PlaceCursor(const ScreenModel& screen, int shownRows, bool drew, std::string& out) {
  bool show = screen.cursorVisible;
  int row = std::clamp(screen.cursorRow, 1, shownRows), column = std::clamp(screen.cursorColumn, 1, kColumns);
  if (show) {
    int shape = screen.cursorStartLine <= 3 ? 2 : 4;  // a block or an underline
    if (shape != cursorShape_ && !caps_.cursorShape.empty()) {
      out += ExpandCap(caps_.cursorShape, shape);
      cursorShape_ = shape;
    }
    if (drew || row != drawn_.cursorRow || column != drawn_.cursorColumn || cursorState_ != 1) {
      at_ = {};  // place the cursor exactly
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

void TermRenderer::Render(const ScreenModel& screen, std::string& out) {
  if (!Fits()) {
    if (!noticeShown_) DrawNotice(out);
    noticeShown_ = true;
    valid_ = false;
    return;
  }
  PreparePens(screen.palette);  // a new palette: the same attribute may look different now
  if (drawn_.rows != screen.rows) {
    // Another height: drawn afresh. A screen taller than the terminal (a
    // resize during a command) shows its top rows until the next screen.
    drawn_.Resize(screen.rows);
    valid_ = false;
  }
  const int shownRows = std::min(screen.rows, rows_);
  bool full = !valid_ || screen.palette != drawn_.palette;
  int clearPen = -1;  // the pen the screen was cleared in, this frame
  if (!valid_) clearPen = ClearForFrame(screen, out);
  std::size_t before = out.size();
  // The pen each row was erased in this frame (-1: it shows the last frame).
  std::vector<int> erasedIn(static_cast<std::size_t>(shownRows) + 1, clearPen);
  DrawChanges(screen, erasedIn, full, out);
  bool drew = out.size() != before;
  // Where the next glyph lands after the last column is certain only while
  // nothing else reaches the terminal: the next frame starts from a known
  // place instead.
  if (at_.wrapPending) at_ = {};
  drawn_.palette = screen.palette;
  valid_ = true;

  if (acsActive_) {
    out += caps_.acsOff;
    acsActive_ = false;
  }
  PlaceCursor(screen, shownRows, drew, out);
}

void TermRenderer::DrawCells(const ScreenModel& screen, const std::vector<int>& erasedIn, bool full,
                             std::string& out) {
  // The rows of the screen the terminal shows (`erasedIn` has one pen for
  // each, from row 1).
  const int shownRows = static_cast<int>(erasedIn.size()) - 1;
  std::vector<char>& draw = toDraw_;
  draw.assign(screen.cells.size(), 0);
  std::vector<bool> rowChanged(static_cast<std::size_t>(shownRows) + 1);
  for (int row = 1; row <= shownRows; ++row) {
    const std::size_t first = static_cast<std::size_t>(ScreenModel::Index(row, 1));
    const int erasePen = erasedIn[static_cast<std::size_t>(row)];
    if (erasePen < 0 && !full &&
        std::equal(screen.cells.begin() + first, screen.cells.begin() + first + kColumns,
                   drawn_.cells.begin() + first))
      continue;
    for (std::size_t i = first; i < first + kColumns; ++i) {
      const Cell& cell = screen.cells[i];
      draw[i] = erasePen >= 0 ? !LooksErased(cell, erasePen) : full || cell != drawn_.cells[i];
      rowChanged[static_cast<std::size_t>(row)] = rowChanged[static_cast<std::size_t>(row)] || draw[i];
    }
  }
  for (int row = 1; row <= shownRows; ++row)
    for (int column = 1; column <= kColumns && rowChanged[static_cast<std::size_t>(row)]; ++column) {
      if (!draw[static_cast<std::size_t>(ScreenModel::Index(row, column))]) continue;
      const Cell& cell = screen.At(row, column);
      if (at_.row == row && at_.column < column) FillGap(row, column, screen, out);
      if (glyphs_[cell.ch].blank) {
        if (int erased = EraseRun(row, column, screen, draw, out); erased > 0) {
          column += erased - 1;
          continue;
        }
      }
      if (column < kColumns && screen.At(row, column + 1) == cell) {
        if (int repeated = RepeatRun(row, column, screen, draw, out); repeated > 0) {
          column += repeated - 1;
          continue;
        }
      }
      DrawCell(row, column, cell, out);
    }
  drawn_.cells = screen.cells;
}

void TermRenderer::Restore(const DrawState& state) {
  at_ = state.at;
  currentPen_ = state.pen;
  acsActive_ = state.acs;
  drawn_ = state.drawn;
}

}  // namespace tolv::platform
