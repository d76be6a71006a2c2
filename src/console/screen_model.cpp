/*
 * Writes cells into the grid and reads them back as raw bytes or as a printable dump. A cell write
 * passes a position check and a comparison, so `version` rises only for a real difference. A
 * resize blanks the grid and raises it in any case.
 */
#include "console/screen_model.h"

namespace tolv {

void ScreenModel::Set(int row, int column, Cell cell) {
  if (!OnScreen(row, column)) return;
  // Index checks no bounds, so the test above has to come first.
  Cell& target = cells[Index(row, column)];
  if (target == cell) return;
  target = cell;
  ++version;
}

void ScreenModel::Resize(int newRows) {
  rows = newRows;
  cells.assign(static_cast<std::size_t>(rows) * kColumns, Cell{});
  ++version;
}

std::string ScreenModel::RowText(int row) const {
  std::string text;
  if (row < 1 || row > rows) return text;
  text.reserve(kColumns);
  for (int column = 1; column <= kColumns; ++column) text.push_back(static_cast<char>(At(row, column).ch));
  return text;
}

std::string DumpScreen(const ScreenModel& screen, bool attrs) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "--- screen ---\n";
  for (int row = 1; row <= screen.rows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column)
      out += GlyphUtf8(screen.At(row, column).ch);
    out += '\n';
  }
  if (attrs) {
    for (int row = 1; row <= screen.rows; ++row) {
      for (int column = 1; column <= ScreenModel::kColumns; ++column) {
        unsigned char a = screen.At(row, column).attr;
        // High half first: attribute 31 gives "1F".
        out += kHex[a >> 4];
        out += kHex[a & 15];
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace tolv
