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

// One line being edited: where it is, its text and how far it has been
// edited.
struct LineEdit {
  Console& console;
  int row;
  int column;
  std::string_view prompt;
  std::string& text;
  int base;       // the column after the prompt
  int insertion;  // the column the next character goes to
  int editCount = 0;
  bool replaced = false;
};

// BACKSPACE or LEFT: the last character is taken back.
void EraseLast(LineEdit& edit) {
  if (edit.insertion > edit.base) {
    --edit.insertion;
    if (edit.insertion > edit.base)
      edit.text.pop_back();
    else
      edit.text.clear();
  }
  PrintInRow(edit.console, edit.row, edit.insertion, "  ");
  ++edit.editCount;
}

// A typed character. Whether the text is now longer than `maximumLength`,
// which ends the input.
bool TakeTyped(LineEdit& edit, char c, int maximumLength) {
  const std::string typed(1, c);
  if (!edit.text.empty() && edit.editCount == 0 && !edit.replaced) {
    // The first key replaces an untouched proposed text.
    if (edit.base + 1 > kLastColumn) return false;
    edit.replaced = true;
    edit.text = typed;
    edit.insertion = edit.base + 1;
    PrintInRow(edit.console, edit.row, edit.column, std::string(edit.prompt) + edit.text);
    BlankRestOfField(edit.console, edit.row);
    return false;
  }
  // A character that would put the insertion column past column 80 is not
  // taken: the line must stay in its row.
  if (edit.insertion + 1 > kLastColumn) return false;
  PrintInRow(edit.console, edit.row, edit.insertion, typed);
  edit.text += typed;
  ++edit.insertion;
  ++edit.editCount;
  return static_cast<long long>(edit.text.size()) > maximumLength;
}

}  // namespace

LineEnd EditLine(Console& console, const LinePrompt& ask, std::string& text) {
  const auto [attr, row, column, prompt, maximumLength] = ask;
  const int colour = attr.Byte();
  console.SetColour(colour % 16, colour / 16);
  const int base = column + static_cast<int>(prompt.size());
  LineEdit edit{.console = console,
                .row = row,
                .column = column,
                .prompt = prompt,
                .text = text,
                .base = base,
                .insertion = base + static_cast<int>(text.size())};

  PrintInRow(console, row, column, Blanks(79 - column));
  PrintInRow(console, row, column, std::string(prompt) + text);

  for (;;) {
    // The cursor never goes past column 80, even while a long proposed text
    // reaches beyond it.
    console.MoveCursor(CursorArgs{row, std::clamp(edit.insertion, 1, kLastColumn), true, 6, 7});
    std::optional<Key> polled;
    while (!(polled = console.PollKey())) {
    }
    const Key key = *polled;
    if (key == Key::Enter()) break;
    if (key == Key::Esc()) {
      PrintInRow(console, row, edit.insertion, " ");
      return LineEnd::Escaped;
    }
    if ((key == Key::Backspace() || key == Key::Scan(scan::Left)) && maximumLength >= 1) {
      EraseLast(edit);
      continue;
    }
    if (!key.IsChar()) continue;  // other extended keys
    if (TakeTyped(edit, static_cast<char>(key.Char()), maximumLength)) break;
  }
  PrintInRow(console, row, edit.insertion, " ");
  return LineEnd::Accepted;
}

}  // namespace tolv
