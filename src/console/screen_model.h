#pragma once
// The text screen as the program sees it: 80 columns and 25 rows, or as
// many rows as the terminal has from 20 up; cells of a code page 437
// character and an attribute byte, the cursor and the palette. This model is
// the truth; a front end only draws it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolv {

struct Cell {
  unsigned char ch = ' ';
  unsigned char attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct ScreenModel {
  // The standard height, and the least the program runs at.
  static constexpr int kRows = 25;
  static constexpr int kMinRows = 20;
  static constexpr int kColumns = 80;

  int rows = kRows;
  std::vector<Cell> cells = std::vector<Cell>(static_cast<std::size_t>(kRows * kColumns));
  // Cursor as shown (rows and columns from 1). Moving it is not a change of
  // the screen's content and does not bump `version`.
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  int cursorStartLine = 6;
  int cursorEndLine = 7;
  // Display colour (EGA 0-63) that each colour number shows.
  std::array<int, 16> palette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  // Bumped whenever a cell or the palette changes.
  std::uint64_t version = 0;

  bool OnScreen(int row, int column) const {
    return row >= 1 && row <= rows && column >= 1 && column <= kColumns;
  }
  // Another height: every cell blank (light grey on black).
  void Resize(int newRows);
  static constexpr int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  const Cell& At(int row, int column) const { return cells[Index(row, column)]; }
  // Sets one cell; off-screen positions are ignored.
  void Set(int row, int column, Cell cell);
  // The text of one row (80 code page 437 bytes).
  std::string RowText(int row) const;
};

// Unicode for each code page 437 glyph (0-255), UTF-8 encoded.
const char* GlyphUtf8(unsigned char code);
// The nearest code page 437 code for a Unicode code point, if there is one.
int Cp437FromUnicode(char32_t codePoint);
// Code page 437 text as UTF-8 for other programs: codes 128-255 become their
// glyphs' UTF-8 forms; 0-127, the control codes among them, stay as they are.
std::string Utf8FromCp437(std::string_view cp437);

// The screen in the replay format: a line "--- screen ---", a line of
// exactly 80 characters (UTF-8) per row, and with `attrs` as many lines of
// 80 two-digit hex attributes.
std::string DumpScreen(const ScreenModel& screen, bool attrs);

}  // namespace tolv
