#include "console/line_editor.h"

#include <algorithm>
#include <string>

namespace tolv {
namespace {

constexpr int kLastColumn = ScreenModel::kColumns;

// Prints text from the cursor, one character at a time, and stops as soon as
// the output has left the row: past column 80, or moved elsewhere by an
// echoed control code (a TAB that reaches the row's end, a line end). So a
// line never wraps into the next row, whatever it holds.
void PrintWithinRow(Console& console, int row, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (console.WrapPending() || console.GetCursorRow() != row) return;
    console.PrintText(text.substr(i, 1));
  }
}

// Prints text from (row, column) with the cursor hidden, within the row.
void PrintInRow(Console& console, int row, int column, std::string_view text) {
  if (column < 1 || column > kLastColumn) {
    console.MoveCursor(CursorArgs{.visible = false});
    return;
  }
  console.MoveCursor(CursorArgs{.row = row, .column = column, .visible = false});
  PrintWithinRow(console, row, text);
}

std::string Blanks(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); }

// Blanks the rest of the field, from the cursor up to column 79. Counted from
// the cursor rather than from the text's length, because an echoed TAB takes
// more than one cell.
void BlankRestOfField(Console& console, int row) {
  if (console.WrapPending() || console.GetCursorRow() != row) return;
  PrintWithinRow(console, row, Blanks(kLastColumn - console.GetCursorColumn()));
}

}  // namespace

LineEnd EditLine(Console& console, Attribute attr, int row, int column, std::string_view prompt,
                 int maximumLength, std::string& text) {
  int editCount = 0;
  bool replaced = false;
  const int colour = attr.Byte();
  console.SetColour(colour % 16, colour / 16);
  const int base = column + static_cast<int>(prompt.size());
  int insertion = base + static_cast<int>(text.size());

  PrintInRow(console, row, column, Blanks(79 - column));
  PrintInRow(console, row, column, std::string(prompt) + text);

  for (;;) {
    // The cursor never goes past column 80, even while a long proposed text
    // reaches beyond it.
    console.MoveCursor(CursorArgs{row, std::clamp(insertion, 1, kLastColumn), true, 6, 7});
    std::optional<Key> polled;
    while (!(polled = console.PollKey())) {
    }
    const Key key = *polled;
    if (key == Key::Enter()) break;
    if (key == Key::Esc()) {
      PrintInRow(console, row, insertion, " ");
      return LineEnd::Escaped;
    }
    bool erase = (key == Key::Backspace() || key == Key::Scan(scan::Left)) && maximumLength >= 1;
    if (erase) {
      if (insertion > base) {
        --insertion;
        if (insertion > base)
          text.pop_back();
        else
          text.clear();
      }
      PrintInRow(console, row, insertion, "  ");
      ++editCount;
      continue;
    }
    if (!key.IsChar()) continue;  // other extended keys
    const std::string typed(1, static_cast<char>(key.Char()));
    if (!text.empty() && editCount == 0 && !replaced) {
      // The first key replaces an untouched proposed text.
      if (base + 1 > kLastColumn) continue;
      replaced = true;
      text = typed;
      insertion = base + 1;
      PrintInRow(console, row, column, std::string(prompt) + text);
      BlankRestOfField(console, row);
      continue;
    }
    // A character that would put the insertion column past column 80 is not
    // taken: the line must stay in its row.
    if (insertion + 1 > kLastColumn) continue;
    PrintInRow(console, row, insertion, typed);
    text += typed;
    ++insertion;
    ++editCount;
    if (static_cast<long long>(text.size()) > maximumLength) break;
  }
  PrintInRow(console, row, insertion, " ");
  return LineEnd::Accepted;
}

}  // namespace tolv
