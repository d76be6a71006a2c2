// The stream console: a cursor, a current colour and a scrolling viewport.
#include <algorithm>
#include <cstdlib>

#include "console/console.h"

namespace tolv {
namespace {

constexpr int kLastColumn = ScreenModel::kColumns;
constexpr int kPendingWrap = kLastColumn + 1;
// The console bell of control code 7.
constexpr int kBellFrequency = 896, kBellTicks = 9;

}  // namespace

unsigned char Console::StreamAttribute() const {
  int value = (background_ % 8) * 16 + (foreground_ % 16);
  if (foreground_ >= 16) value += 128;
  return static_cast<unsigned char>(value);
}

void Console::SetTextMode() {
  // The screen is always the 80x25 text screen; selecting it again changes
  // nothing.
}

void Console::MoveCursor(const CursorArgs& args) {
  int row = args.row.value_or(row_);
  int column = args.column.value_or(std::min(column_, kLastColumn));
  bool rowOk = (row >= viewTop_ && row <= viewBottom_) || row == screen_.rows;
  bool columnOk = column >= 1 && column <= kLastColumn;
  auto lineOk = [](const std::optional<int>& line) { return !line || (*line >= 0 && *line <= 31); };
  if ((args.row && !rowOk) || (args.column && !columnOk) || !lineOk(args.startLine) ||
      !lineOk(args.endLine)) {
    Fail();
    return;
  }
  if (args.row || args.column) {
    row_ = row;
    column_ = column;
  }
  if (args.visible) screen_.cursorVisible = *args.visible;
  if (args.startLine) screen_.cursorStartLine = *args.startLine;
  if (args.endLine) screen_.cursorEndLine = *args.endLine;
  SyncCursor();
}

void Console::SetColour(std::optional<int> foreground, std::optional<int> background,
                        std::optional<int> border) {
  auto inRange = [](const std::optional<int>& v, int high) { return !v || (*v >= 0 && *v <= high); };
  if (!inRange(foreground, 31) || !inRange(background, 15) || !inRange(border, 15)) {
    Fail();
    return;
  }
  if (foreground) foreground_ = *foreground;
  if (background) background_ = *background;
  if (border) border_ = *border;
}

void Console::FillRows(int top, int bottom, unsigned char attr) {
  for (int row = top; row <= bottom; ++row)
    for (int column = 1; column <= kLastColumn; ++column) screen_.Set(row, column, Cell{' ', attr});
}

void Console::ScrollViewport() {
  for (int row = viewTop_; row < viewBottom_; ++row)
    for (int column = 1; column <= kLastColumn; ++column)
      screen_.Set(row, column, screen_.At(row + 1, column));
  FillRows(viewBottom_, viewBottom_, StreamAttribute());
}

void Console::LineEnd() {
  column_ = 1;
  if (row_ >= viewBottom_) {
    // On the bottom row, and on row 25 below the viewport, the viewport
    // scrolls; row 25 itself never scrolls unless it is in the viewport.
    row_ = viewBottom_;
    ScrollViewport();
  } else {
    ++row_;
  }
}

void Console::PutChar(unsigned char ch) {
  if (column_ >= kPendingWrap) LineEnd();
  screen_.Set(row_, column_, Cell{ch, StreamAttribute()});
  ++column_;
}

bool Console::ControlCode(unsigned char ch) {
  switch (ch) {
    case 7:
      backend_.Present(screen_);
      backend_.Tone(kBellFrequency, kBellTicks);
      return true;
    case 9:
      // At least one blank, then on to the next tab column (9, 17, ... 73)
      // or the end of the row.
      do {
        PutChar(' ');
      } while (column_ <= kLastColumn && (column_ - 1) % 8 != 0);
      return true;
    case 10:
    case 13: LineEnd(); return true;
    case 11:
      row_ = viewTop_;
      column_ = 1;
      return true;
    case 12:
      FillRows(viewTop_, viewBottom_, StreamAttribute());
      row_ = viewTop_;
      column_ = 1;
      return true;
    case 28:  // right, on to the next row at a row's end
      column_ = std::min(column_, kLastColumn);
      if (column_ < kLastColumn) {
        ++column_;
      } else if (row_ < viewBottom_) {
        ++row_;
        column_ = 1;
      }
      return true;
    case 29:  // left, back to the previous row at a row's start
      column_ = std::min(column_, kLastColumn);
      if (column_ > 1) {
        --column_;
      } else if (row_ > viewTop_ && row_ <= viewBottom_) {
        --row_;
        column_ = kLastColumn;
      }
      return true;
    case 30:  // up, stopping at the viewport's top row
      column_ = std::min(column_, kLastColumn);
      if (row_ > viewBottom_)
        row_ = viewBottom_;
      else if (row_ > viewTop_)
        --row_;
      return true;
    case 31:  // down, stopping at the viewport's bottom row
      column_ = std::min(column_, kLastColumn);
      if (row_ < viewBottom_) ++row_;
      return true;
    default: return false;
  }
}

void Console::PrintText(std::string_view text, bool lineEnd) {
  for (char c : text) {
    auto ch = static_cast<unsigned char>(c);
    if (!ControlCode(ch)) PutChar(ch);
  }
  if (lineEnd) LineEnd();
  SyncCursor();
}

void Console::PrintNumber(std::int64_t number, bool lineEnd) {
  std::uint64_t magnitude =
      number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  std::string text = number < 0 ? "-" : " ";
  text += std::to_string(magnitude);
  text += ' ';
  PrintText(text, lineEnd);
}

void Console::ClearScreen() {
  unsigned char attr = StreamAttribute();
  FillRows(viewTop_, viewBottom_, attr);
  FillRows(screen_.rows, screen_.rows, attr);
  row_ = viewTop_;
  column_ = 1;
  SyncCursor();
}

void Console::SetViewport(int top, int bottom) {
  if (top < 1 || bottom > screen_.rows || top > bottom) {
    Fail();
    return;
  }
  viewTop_ = top;
  viewBottom_ = bottom;
  row_ = top;
  column_ = 1;
  SyncCursor();
}

int Console::GetCursorRow() const {
  if (column_ < kPendingWrap) return row_;
  return row_ < viewBottom_ ? row_ + 1 : viewBottom_;
}

int Console::GetCursorColumn() const { return column_ < kPendingWrap ? column_ : 1; }

void Console::SetPalette(int colourNumber, int displayColour) {
  // Palettes exist on EGA and VGA adapters only.
  constexpr int kPaletteAdapters = 512 | 256 | 32 | 16 | 8 | 4;
  if ((DetectDisplay() & kPaletteAdapters) == 0 || colourNumber < 0 || colourNumber > 15 ||
      displayColour < 0 || displayColour > 63) {
    Fail();
    return;
  }
  int& entry = screen_.palette[static_cast<std::size_t>(colourNumber)];
  if (entry != displayColour) {
    entry = displayColour;
    ++screen_.version;
  }
}

}  // namespace tolv
