/*
 * Writes text and boxes straight into the cells of the screen model, without calling the backend.
 * The text calls end in WriteRun, which treats the screen as one run of cells, row after row,
 * while the box calls clip their edges and loop over rows and columns. PrintAttr and PrintLines
 * start from the stream cursor but leave it where it was.
 */
#include "console/console.h"

#include <algorithm>

namespace tolv {

Console::Console(ConsoleBackend& backend) : backend_(backend) { SyncCursor(); }

void Console::Fail() {
  if (errorSink_) errorSink_(5);
}

void Console::SyncCursor() {
  screen_.cursorRow = row_;
  screen_.cursorColumn = std::min(column_, ScreenModel::kColumns);
}

void Console::WriteRun(int row, int column, std::string_view text, Attribute attr) {
  if (text.empty() || column > ScreenModel::kColumns) return;
  std::size_t skip = 0;
  if (column < 1) {
    // Cells left of column 1 are clipped; the rest starts at column 1.
    long long before = 1LL - column;
    if (before >= static_cast<long long>(text.size())) return;
    skip = static_cast<std::size_t>(before);
    column = 1;
  }
  const auto kCells = static_cast<long long>(screen_.cells.size());
  // Text that passes column 80 goes on in the next row: four characters from row 2, column 79 take
  // indexes 158 to 161, the last two being row 3, columns 1 and 2.
  long long index = (static_cast<long long>(row) - 1) * ScreenModel::kColumns + (column - 1);
  for (std::size_t i = skip; i < text.size(); ++i, ++index) {
    if (index >= kCells) break;
    // A run that starts above the screen may still reach row 1, so these characters are passed
    // over instead of ending the loop.
    if (index < 0) continue;
    Cell& cell = screen_.cells[static_cast<std::size_t>(index)];
    Cell next{static_cast<unsigned char>(text[i]), attr.KeepsCells() ? cell.attr : attr.Byte()};
    // The version moves only when a cell really changes, so rewriting the same text leaves it
    // alone.
    if (cell != next) {
      cell = next;
      ++screen_.version;
    }
  }
}

void Console::PrintAttr(std::string_view text, Attribute attr) {
  // With a wrap pending, the text goes where the next stream character would be due, but the wrap
  // itself stays pending.
  if (column_ > ScreenModel::kColumns)
    WriteRun(row_ + 1, 1, text, attr);
  else
    WriteRun(row_, column_, text, attr);
}

void Console::PrintAt(std::string_view text, int row, int column, Attribute attr) {
  WriteRun(row, column, text, attr);
}

void Console::PrintLines(std::span<const std::string> elements, int rowCount, int startPosition, int width,
                         Attribute attr) {
  if (rowCount < 1 || width < 1) return;
  rowCount = std::min(rowCount, screen_.rows);
  // A row wider than the screen cannot show more than the screen holds.
  width = std::min(width, screen_.rows * ScreenModel::kColumns);
  std::size_t start = startPosition < 1 ? 0 : static_cast<std::size_t>(startPosition) - 1;
  int row = row_, column = column_;
  if (column > ScreenModel::kColumns) {
    ++row;
    column = 1;
  }
  std::string line;
  for (int k = 0; k < rowCount; ++k) {
    std::string_view text =
        static_cast<std::size_t>(k) < elements.size() ? std::string_view(elements[k]) : "";
    line.assign(static_cast<std::size_t>(width), ' ');
    // The test also keeps substr from throwing for a start beyond the text; such a row is written
    // as blanks, which wipes what stood there.
    if (start < text.size()) {
      std::string_view part = text.substr(start, static_cast<std::size_t>(width));
      std::copy(part.begin(), part.end(), line.begin());
    }
    WriteRun(row + k, column, line, attr);
  }
}

void Console::ClearBox(int top, int left, int bottom, int right, Attribute attr) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, screen_.rows);
  right = std::min(right, ScreenModel::kColumns);
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) {
      const Cell& cell = screen_.At(row, column);
      screen_.Set(row, column, Cell{' ', attr.KeepsCells() ? cell.attr : attr.Byte()});
    }
}

// Unlike ClearBox, this keeps the characters and has no keep-cells case: kKeepAttribute would
// store FFh as the attribute.
void Console::PaintBox(int top, int left, int bottom, int right, Attribute attr) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, screen_.rows);
  right = std::min(right, ScreenModel::kColumns);
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column)
      screen_.Set(row, column, Cell{screen_.At(row, column).ch, attr.Byte()});
}

}  // namespace tolv
