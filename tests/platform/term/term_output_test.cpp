// The renderer's bytes fed to a small terminal that obeys them (cursor
// motions, erasing, repeats, attribute switches, line drawing, the right
// margin, scroll regions and moved lines):
// after every frame the terminal shows exactly the screen model, whatever
// shortcuts the bytes took, on terminals of different abilities, and also
// after something else wrote to the terminal behind the program's back.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_model.h"
#include "platform/term/term_caps.h"
#include "platform/term/term_renderer.h"
#include "platform/term/xterm_caps.h"

namespace tolv::test {
namespace {

using platform::ColourMode;
using platform::TermCaps;
using platform::TermRenderer;

// What a cell shows: the glyph, the renditions and the colours, colours as
// RGB or as the terminal's own numbers.
struct Look {
  // The defaults are an erased cell. An empty colour means the terminal's own default, and a glyph
  // from the line drawing set carries the prefix `acs `, so that it never equals the plain letter
  // with the same byte.
  std::string glyph = " ";
  bool reverse = false, bold = false, underline = false, blink = false;
  std::string fg, bg;
  friend bool operator==(const Look&, const Look&) = default;
};

// What can be seen of a look: a blank shows no glyph, bold or blink.
Look Visible(Look look) {
  // On a blank the foreground is seen only in reverse, so it is cleared otherwise. Background,
  // underline and reverse stay, because they show without a glyph.
  if (look.glyph != " ") return look;
  if (!look.reverse) look.fg.clear();
  look.bold = look.blink = false;
  return look;
}

// A cell shows `glyph` in `wanted`'s attributes (as Visible() tells,
// without copies).
bool SameLook(const Look& shown, const Look& wanted, const std::string& glyph) {
  // The expected glyph comes separately because the pens of the test are kept per attribute;
  // `wanted.glyph` is not read.
  if (shown.glyph != glyph || shown.reverse != wanted.reverse || shown.underline != wanted.underline ||
      shown.bg != wanted.bg)
    return false;
  // For a blank, bold and blink are left out, and the foreground counts only in reverse.
  if (shown.glyph == " ") return !shown.reverse || shown.fg == wanted.fg;
  return shown.bold == wanted.bold && shown.blink == wanted.blink && shown.fg == wanted.fg;
}

// Turns a number of the 256-colour cube into the same text as a direct colour, so both ways of
// asking for a colour compare equal. For 196, less 16 is 180: 180 / 36 = 5, 180 / 6 % 6 = 0 and
// 180 % 6 = 0, which gives `rgb ff0000`. Numbers outside 16 to 231 have no cube place and stay an
// index.
std::string CubeRgb(int n) {
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  if (n < 16 || n > 231) return "index " + std::to_string(n);
  n -= 16;
  char text[16];
  std::snprintf(text, sizeof text, "rgb %02x%02x%02x", kLevels[n / 36], kLevels[n / 6 % 6], kLevels[n % 6]);
  return text;
}

// Applies SGR parameters to a pen.
void ApplySgr(std::string_view parameters, Look& pen) {
  // The parameters are split first, because an extended colour spans several of them and has to be
  // read as a group.
  std::vector<int> numbers;
  std::size_t at = 0;
  while (true) {
    std::size_t end = parameters.find(';', at);
    std::string_view part =
        parameters.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    // An empty parameter means 0, so the bare sequence `\033[m` resets like `\033[0m`.
    numbers.push_back(part.empty() ? 0 : std::stoi(std::string(part)));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    int n = numbers[i];
    if (n == 0) {
      // A reset clears renditions and colours but leaves the glyph, which is not part of SGR.
      Look reset;
      reset.glyph = pen.glyph;
      pen = reset;
    } else if (n == 1) {
      pen.bold = true;
    } else if (n == 4) {
      pen.underline = true;
    } else if (n == 5) {
      pen.blink = true;
    } else if (n == 7) {
      pen.reverse = true;
    } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
      // The sixteen basic colours keep their SGR number as text, as their real shade is up to the
      // terminal. They therefore never equal an `rgb` colour.
      pen.fg = std::to_string(n);
    } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
      pen.bg = std::to_string(n);
    } else if ((n == 38 || n == 48) && i + 2 < numbers.size()) {
      std::string colour;
      if (numbers[i + 1] == 5) {
        colour = CubeRgb(numbers[i + 2]);
        // Steps over the group's other numbers; the loop adds the last step. In `38;5;196;1` the
        // next number read is the 1, for bold. Without this the 5 would be taken for blink.
        i += 2;
      } else if (numbers[i + 1] == 2 && i + 4 < numbers.size()) {
        char text[16];
        std::snprintf(text, sizeof text, "rgb %02x%02x%02x", numbers[i + 2], numbers[i + 3], numbers[i + 4]);
        colour = text;
        i += 4;
      } else {
        ADD_FAILURE() << "unknown colour form in " << parameters;
      }
      (n == 38 ? pen.fg : pen.bg) = colour;
    } else {
      ADD_FAILURE() << "unexpected SGR " << n << " in " << parameters;
    }
  }
}

// A model of the receiving terminal. Feed() splits the bytes into glyphs, which go to Print(), and
// sequences, which go to Control(); both work on one cursor, pen, character set and scroll region
// that last from one call to the next. Rows and columns count from 1. The capabilities decide what
// differs between terminals: the right margin and the colour of erased cells.
class Terminal {
 public:
  Terminal(int rows, int columns, const TermCaps& caps)
      : rows_(rows),
        columns_(columns),
        caps_(caps),
        cells_(static_cast<std::size_t>(rows * columns)),
        bottom_(rows) {}

  // The reference points into the cells, so its content changes with the next Feed().
  const Look& At(int row, int column) const { return cells_[Index(row, column)]; }
  // The screen scrolled because text ran off its end.
  bool Scrolled() const { return scrolled_; }
  // How often rows were moved on purpose: a region scrolled, lines
  // inserted or deleted.
  int Moves() const { return moves_; }

  // Another program writes: text in its own colours, the cursor left
  // anywhere, the pen left set.
  void Scribble(std::mt19937& random) {
    // Leaves bold, underline and both colours set, so a renderer that trusts its old idea of the
    // pen draws wrong cells afterwards.
    Feed("\033[0;1;4;35;41m");
    for (int i = 0; i < 200; ++i) {
      row_ = static_cast<int>(random() % static_cast<unsigned>(rows_)) + 1;
      // The last column is never chosen, so a scribbled glyph cannot wrap and scroll the screen by
      // itself.
      column_ = static_cast<int>(random() % static_cast<unsigned>(columns_ - 1)) + 1;
      pending_ = false;
      Print("#");
    }
  }

  // Each call must hold whole sequences, since no partial one is kept for the next. The assertions
  // leave only the function they stand in, so after a failure in Control() the remaining bytes are
  // still read.
  void Feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        // Skips to the final byte, the first one from 0x40 to 0x7E; what lies before it is the
        // parameters.
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        ASSERT_LT(end, bytes.size()) << "an unfinished sequence";
        Control(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (b == 0x1B && i + 2 < bytes.size() && bytes[i + 1] == '(') {
        // `(0` selects line drawing; any other set, such as `(B`, ends it.
        acs_ = bytes[i + 2] == '0';
        i += 3;
      } else if (b == 0x1B && i + 1 < bytes.size() && (bytes[i + 1] == 'D' || bytes[i + 1] == 'M')) {
        if (bytes[i + 1] == 'D')
          LineFeed();
        else
          ReverseLineFeed();
        i += 2;
      } else if (b == '\n') {
        // Only the row changes. The column stays, because a line feed implies no carriage return
        // here.
        LineFeed();
        ++i;
      } else if (b < 0x20 || b == 0x7F) {
        // Carriage return, backspace and tab land here too: this terminal takes cursor motions
        // only as sequences or line feeds.
        FAIL() << "a control byte " << int(b) << " among the text";
      } else {
        // The lead byte gives the length of a UTF-8 glyph, so 0xE2 takes three bytes. One glyph
        // fills one cell whatever its length, and only one-byte glyphs can belong to the line
        // drawing set.
        std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        std::string glyph(bytes.substr(i, length));
        Print(acs_ && length == 1 ? "acs " + glyph : glyph);
        // Kept without the `acs ` prefix, so that a repeat can check for a single byte and add the
        // prefix of the set then in force.
        last_ = glyph;
        i += length;
      }
    }
  }

 private:
  int rows_, columns_;
  TermCaps caps_;
  std::vector<Look> cells_;
  int row_ = 1, column_ = 1;
  // `pending_` means that the last column has been printed and the next glyph wraps before it is
  // drawn.
  bool pending_ = false, acs_ = false, scrolled_ = false;
  // Both ends belong to the region, which is the whole window until a sequence sets another.
  int top_ = 1, bottom_;  // the scroll region
  int moves_ = 0;
  std::string last_;  // the last glyph's bytes
  Look pen_;

  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>((row - 1) * columns_ + column - 1);
  }

  // A terminal with back colour erase fills freed cells with the pen's background, others with the
  // default. No other part of the pen reaches an erased cell.
  Look Erased() const {
    Look blank;
    if (caps_.backColourErase) blank.bg = pen_.bg;
    return blank;
  }

  void Print(const std::string& glyph) {
    // The wrap held back by the last column happens now, before this glyph is placed.
    if (pending_) {
      pending_ = false;
      column_ = 1;
      NextRow();
    }
    Look look = pen_;
    look.glyph = glyph;
    cells_[Index(row_, column_)] = look;
    // In the last column three kinds of terminal part ways: with a late wrap the cursor waits
    // there, with plain automatic margins it moves to the next row at once, and without margins it
    // stays and the next glyph overwrites this one.
    if (column_ < columns_) {
      ++column_;
    } else if (caps_.autoMargins && caps_.lateWrap) {
      pending_ = true;
    } else if (caps_.autoMargins) {
      column_ = 1;
      NextRow();
    }
  }

  void NextRow() {
    // Must be tested before the line feed changes the row. Wrapping at the foot loses the top row,
    // which the renderer must never cause; a line feed sent on purpose does not come through here.
    if (row_ == bottom_ || row_ == rows_) scrolled_ = true;
    LineFeed();
  }

  // Rows first to last move by `by` rows (up when negative); those that
  // come free are erased.
  void MoveRows(int first, int last, int by) {
    ++moves_;
    // `row(last + 1)` is the end of the last row moved, and for the foot of the window the end of
    // the cells.
    auto row = [&](int r) { return cells_.begin() + static_cast<std::ptrdiff_t>(Index(r, 1)); };
    if (by < 0) {
      // The ranges overlap, so the copy runs forward when moving up and backward when moving down;
      // the other way would overwrite rows not yet copied. Rows 4 to 22 moved by -1 put 5 to 22
      // into 4 to 21 and erase 22.
      std::copy(row(first - by), row(last + 1), row(first));
      std::fill(row(last + 1 + by), row(last + 1), Erased());
    } else {
      std::copy_backward(row(first), row(last + 1 - by), row(last + 1));
      std::fill(row(first), row(first + by), Erased());
    }
  }
  // Down a row; at the foot of the scroll region, the region scrolls up.
  void LineFeed() {
    // Below the region the cursor still goes down, but stops at the window's last row without
    // scrolling.
    if (row_ == bottom_)
      MoveRows(top_, bottom_, -1);
    else if (row_ < rows_)
      ++row_;
  }
  void ReverseLineFeed() {
    // The mirror of LineFeed(): the region scrolls down only when the cursor is on its first row.
    if (row_ == top_)
      MoveRows(top_, bottom_, 1);
    else if (row_ > 1)
      --row_;
  }

  void Control(std::string_view parameters, char final) {
    // Reads one parameter counted from 0. For `5;12`, `number(0, 1)` is 5 and `number(1, 1)` is
    // 12; one that is missing, empty or 0 gives the fallback.
    auto number = [&](std::size_t which, int fallback) {
      std::size_t at = 0;
      for (std::size_t i = 0; i < which; ++i) {
        at = parameters.find(';', at);
        if (at == std::string_view::npos) return fallback;
        ++at;
      }
      std::size_t end = parameters.find(';', at);
      std::string part(
          parameters.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
      return part.empty() || part == "0" ? fallback : std::stoi(part);
    };
    // Private modes, such as showing the cursor, change no cell and are passed over, so cursor
    // visibility is not checked here.
    if (!parameters.empty() && (parameters[0] == '?' || parameters[0] == '>' || parameters[0] == '<')) return;
    switch (final) {
      case 'H':
      case 'f':
        row_ = std::min(number(0, 1), rows_);
        column_ = std::min(number(1, 1), columns_);
        break;
      case 'A': row_ = std::max(1, row_ - number(0, 1)); break;
      case 'B': row_ = std::min(rows_, row_ + number(0, 1)); break;
      case 'C': column_ = std::min(columns_, column_ + number(0, 1)); break;
      case 'D': column_ = std::max(1, column_ - number(0, 1)); break;
      case 'X':
        // Erasing stops at the right edge and leaves the cursor in place: 12 cells from column 78
        // of 80 clear 78 to 80.
        for (int c = column_; c < std::min(columns_ + 1, column_ + number(0, 1)); ++c)
          cells_[Index(row_, c)] = Erased();
        break;
      case 'J':
        // Only the erasure of the whole screen is modelled; another form fails the test instead of
        // being misread.
        ASSERT_EQ(parameters, "2");
        for (Look& cell : cells_) cell = Erased();
        break;
      case 'b':
        ASSERT_FALSE(last_.empty()) << "a repeat before any glyph";
        ASSERT_EQ(last_.size(), 1u) << "a repeat of a glyph of several bytes";
        // The copies pass through Print(), so they take the current pen and advance the cursor as
        // typed glyphs do.
        for (int i = number(0, 1); i > 0; --i) Print(acs_ ? "acs " + last_ : last_);
        break;
      case 'r':
        top_ = number(0, 1);
        bottom_ = std::min(number(1, rows_), rows_);
        ASSERT_LT(top_, bottom_) << "a scroll region of one row";
        row_ = column_ = 1;  // setting the region homes the cursor
        break;
      case 'L':
      case 'M':
        // Lines go in or out at the cursor's row, within the scroll region.
        if (row_ >= top_ && row_ <= bottom_) {
          // No more rows can go than lie between the cursor and the foot of the region.
          int count = std::min(number(0, 1), bottom_ - row_ + 1);
          if (count <= bottom_ - row_) {
            MoveRows(row_, bottom_, final == 'L' ? count : -count);
          } else {
            // Every row from the cursor down is replaced, so nothing is left to shift and the rows
            // are only erased. With the cursor on the region's last row this happens for a count
            // of 1.
            ++moves_;
            for (int r = row_; r <= bottom_; ++r)
              std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(Index(r, 1)), columns_, Erased());
          }
        }
        column_ = 1;
        break;
      // Returns early so that a change of attributes keeps a pending wrap; the motions and
      // erasures below cancel it.
      case 'm': ApplySgr(parameters, pen_); return;
      case 'q': return;  // the cursor's shape
      default: FAIL() << "unexpected sequence ending in " << final;
    }
    pending_ = false;
  }
};

// The ways of moving rows a terminal can have.
enum class Moving { None, Region, Lines, Both };

TermCaps Caps(ColourMode colours, bool bce, bool ech, int colourCount, bool utf8,
              Moving moving = Moving::None) {
  TermCaps caps = XtermCaps(colours, utf8);
  if (moving == Moving::Region || moving == Moving::Both) {
    caps.scrollRegion = "\033[%i%p1%d;%p2%dr";
    caps.scrollForward = "\n";
    caps.scrollReverse = "\033M";
  }
  if (moving == Moving::Lines || moving == Moving::Both) {
    caps.insertLine = "\033[L";
    caps.deleteLine = "\033[M";
  }
  caps.cursorShape = "\033[%p1%d q";
  if (ech) caps.eraseChars = "\033[%p1%dX";
  // Erasing and repeating come and go together here; a case that wants only one of them changes
  // the result itself.
  caps.repeatGlyph = ech;
  caps.backColourErase = bce;
  caps.colourCount = colourCount;
  return caps;
}

// A list-like screen: a frame, rows of names and figures, blank stretches.
ScreenModel ListScreen() {
  ScreenModel screen;
  for (int row = 1; row <= ScreenModel::kRows; ++row)
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      bool edge = row == 1 || row == 23 || column == 1 || column == 80;
      unsigned char ch = edge ? (row == 1 || row == 23 ? 0xCD : 0xBA) : ' ';
      // The letters run diagonally, so neighbouring rows differ and a list drawn one row off is
      // noticed.
      if (!edge && row > 3 && row < 23 && column < 30)
        ch = static_cast<unsigned char>('a' + (row + column) % 26);
      screen.Set(row, column, Cell{ch, static_cast<unsigned char>(row >= 24 ? 0x74 : 0x1F)});
    }
  return screen;
}

// One frame's change. A third of the time rows shift first; then a bar, a text or a blank stretch
// always follows, so a shifted frame also has cells that no move of rows can explain. All choices
// come from the caller's generator.
void Mutate(ScreenModel& screen, std::mt19937& random) {
  static constexpr unsigned char kAttrs[] = {0x07, 0x0F, 0x1F, 0x3F, 0x70, 0x01,
                                             0x9E, 0x4E, 0x74, 0x00, 0xF4};
  static constexpr unsigned char kChars[] = {' ',  ' ',  ' ',  'x',  'Q',  0xBA,
                                             0xCD, 0xC9, 0xB0, 0xFF, 0x00, 0x82};
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  if (pick(3) == 0) {
    // The list moves by one entry: its rows shift, a new row comes in.
    int top = pick(2) == 0 ? 4 : pick(ScreenModel::kRows - 1) + 1;
    // Either the list's own foot at row 22 or any row below `top`, so at least two rows take part.
    int bottom = pick(2) == 0 && top < 22 ? 22 : top + 1 + pick(ScreenModel::kRows - top);
    auto row = [&](int r) { return screen.cells.begin() + ScreenModel::Index(r, 1); };
    bool up = pick(2) == 0;
    if (up)
      std::copy(row(top + 1), row(bottom + 1), row(top));
    else
      std::copy_backward(row(top), row(bottom), row(bottom + 1));
    // The row left free by the shift: the last one when moving up, the first when moving down.
    int fresh = up ? bottom : top;
    unsigned char attr = kAttrs[pick(sizeof kAttrs)];
    for (int c = 1; c <= ScreenModel::kColumns; ++c) {
      // A new number is drawn for each column, so the text gets sparser to the right: column 3
      // holds a letter in 38 of 40 draws, column 40 in one, and from 41 on all is blank.
      bool text = c > 2 && c < 2 + pick(40);
      screen.Set(
          fresh, c,
          Cell{text ? static_cast<unsigned char>('a' + pick(26)) : static_cast<unsigned char>(' '), attr});
    }
  }
  int row = pick(ScreenModel::kRows) + 1, column = pick(ScreenModel::kColumns) + 1;
  int length = pick(4) == 0 ? 80 : pick(20) + 1;
  unsigned char attr = kAttrs[pick(sizeof kAttrs)];
  switch (pick(3)) {
    case 0:  // the bar moves: the same text, another attribute
      for (int c = 2; c <= 79; ++c) screen.Set(row, c, Cell{screen.At(row, c).ch, attr});
      break;
    case 1:  // text
      for (int c = column; c < column + length; ++c)
        screen.Set(row, c, Cell{kChars[pick(sizeof kChars)], attr});
      break;
    default:  // blanks, often from the start of a row
      if (pick(2) == 0) column = 1;
      for (int c = column; c < column + length; ++c) screen.Set(row, c, Cell{' ', attr});
  }
  // A new palette entry changes the look of cells whose character and attribute stay the same, so
  // the renderer has to notice the palette as well as the cells.
  if (pick(15) == 0) screen.palette[pick(16)] = pick(64);
  screen.cursorVisible = pick(5) == 0;
  screen.cursorRow = row;
  screen.cursorColumn = column;
}

TEST(TermOutput, TheTerminalShowsTheModelAfterEveryFrame) {
  struct Case {
    const char* what;
    TermCaps caps;
    int rows, columns;
  };
  auto withMargins = [](TermCaps caps, bool am, bool xenl) {
    caps.autoMargins = am;
    caps.lateWrap = xenl;
    return caps;
  };
  // Uses the final byte `f` instead of `H`. Terminal takes both alike, so only the renderer's
  // choice of motions differs.
  auto otherAddress = [](TermCaps caps) {
    caps.cursorAddress = "\033[%i%p1%d;%p2%df";
    caps.ansiCursor = false;
    return caps;
  };
  const Case cases[] = {
      {"16 colours, erasing in colour", Caps(ColourMode::Sixteen, true, true, 256, true), 25, 80},
      {"16 colours in a larger window", Caps(ColourMode::Sixteen, true, true, 256, true), 30, 90},
      {"exact colours, 256-colour cube", Caps(ColourMode::TrueColour, true, true, 256, true), 25, 80},
      {"exact colours, no cube, erasing to the default", Caps(ColourMode::TrueColour, false, true, 8, true),
       25, 80},
      {"8 colours, line drawing set", Caps(ColourMode::Eight, true, true, 8, false), 25, 80},
      {"monochrome, wraps at once",
       withMargins(Caps(ColourMode::Monochrome, false, true, 0, true), true, false), 25, 80},
      {"monochrome, erasing to the default", Caps(ColourMode::Monochrome, false, true, 0, true), 25, 80},
      {"8 colours, erasing in colour, no repeats",
       [] {
         TermCaps caps = Caps(ColourMode::Eight, true, true, 8, true);
         caps.repeatGlyph = false;
         return caps;
       }(),
       25, 80},
      {"no automatic margins", withMargins(Caps(ColourMode::Sixteen, true, true, 16, true), false, false), 25,
       80},
      {"a cursor address of another form", otherAddress(Caps(ColourMode::Sixteen, false, false, 16, true)),
       25, 80},
      {"16 colours, erasing in colour, rows moved",
       Caps(ColourMode::Sixteen, true, true, 256, true, Moving::Both), 25, 80},
      {"rows moved in a larger window", Caps(ColourMode::Sixteen, true, true, 256, true, Moving::Both), 30,
       90},
      {"exact colours, rows moved, erasing to the default",
       Caps(ColourMode::TrueColour, false, true, 256, true, Moving::Region), 25, 80},
      {"8 colours, lines inserted and deleted", Caps(ColourMode::Eight, true, false, 8, false, Moving::Lines),
       25, 80},
      {"lines inserted and deleted in a taller window",
       Caps(ColourMode::Sixteen, true, true, 256, true, Moving::Lines), 27, 80},
      {"monochrome, a scroll region only, wraps at once",
       withMargins(Caps(ColourMode::Monochrome, false, false, 0, true, Moving::Region), true, false), 25, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixed seed gives every case the same changes to the screen and lets a failing frame be
    // reached again.
    std::mt19937 random(20260321);
    // Renderer and terminal get the same capabilities, so what the one relies on is what the other
    // does.
    TermRenderer renderer(c.caps);
    renderer.SetSize(c.rows, c.columns);
    Terminal terminal(c.rows, c.columns, c.caps);
    ScreenModel screen = ListScreen();
    // What each attribute and glyph should look like under the palette.
    std::array<Look, 256> pens;
    std::array<std::string, 256> glyphs;
    std::array<int, 16> pensPalette{};
    for (int code = 0; code < 256; ++code) {
      // GlyphText() marks a glyph of the line drawing set with a leading zero byte; it is turned
      // into the `acs ` prefix that Terminal stores.
      std::string glyph = renderer.GlyphText(static_cast<unsigned char>(code));
      glyphs[static_cast<std::size_t>(code)] =
          !glyph.empty() && glyph[0] == '\0' ? "acs " + glyph.substr(1) : glyph;
    }
    for (int frame = 0; frame < 150; ++frame) {
      if (frame > 0) Mutate(screen, random);
      // True at frames 25, 75 and 125. The screen is changed before the scribbling, so the redraw
      // has to bring both up to date.
      if (frame % 50 == 25) {
        // Something else wrote to the terminal (a program that ran, a
        // message); the program was told, and redraws.
        terminal.Scribble(random);
        // Without this the renderer would compare with what it last drew and leave the foreign
        // text standing.
        renderer.Invalidate();
      }
      if (frame == 0 || screen.palette != pensPalette) {
        pensPalette = screen.palette;
        for (int attr = 0; attr < 256; ++attr) {
          // The expected look is taken from the renderer's own attribute text. The test thus
          // proves that each cell gets its attribute's look, not that the palette is turned into
          // the right colours.
          std::string sgr = renderer.AttributeText(static_cast<unsigned char>(attr), screen.palette);
          pens[static_cast<std::size_t>(attr)] = Look{};
          // Cuts off the two opening bytes and the final `m`: `\033[0;1m` has 6 bytes, and the 3
          // from position 2 are `0;1`.
          ApplySgr(std::string_view(sgr).substr(2, sgr.size() - 3), pens[static_cast<std::size_t>(attr)]);
        }
      }
      std::string out;
      renderer.Render(screen, out);
      terminal.Feed(out);
      ASSERT_FALSE(terminal.Scrolled()) << "frame " << frame;
      if (c.caps.scrollRegion.empty() && c.caps.insertLine.empty()) {
        ASSERT_EQ(terminal.Moves(), 0);
      }
      // On such a terminal a glyph in the window's last cell would scroll the screen, so that cell
      // is left out of the comparison below.
      bool wrapsAtOnce = c.caps.autoMargins && !c.caps.lateWrap;
      for (int row = 1; row <= c.rows; ++row)
        for (int column = 1; column <= c.columns; ++column) {
          if (row > ScreenModel::kRows || column > ScreenModel::kColumns) {
            // Outside the screen the terminal keeps its own colours.
            if (!SameLook(terminal.At(row, column), Look{}, " "))
              FAIL() << "frame " << frame << " at " << row << "," << column << " outside the screen";
            continue;
          }
          if (wrapsAtOnce && row == c.rows && column == c.columns) continue;  // never written
          const Cell& cell = screen.At(row, column);
          // The quick comparison settles nearly every cell without copying strings. Only a
          // mismatch goes on to build the full look for the message.
          if (SameLook(terminal.At(row, column), pens[cell.attr], glyphs[cell.ch])) continue;
          Look wanted = pens[cell.attr];
          wanted.glyph = glyphs[cell.ch];
          ASSERT_EQ(Visible(terminal.At(row, column)), Visible(wanted))
              << "frame " << frame << " at " << row << "," << column << " glyph '"
              << terminal.At(row, column).glyph << "' bg '" << terminal.At(row, column).bg << "' fg '"
              << terminal.At(row, column).fg << "'";
        }
    }
    // Where the terminal can move rows, the shifted lists were drawn so.
    if (!c.caps.scrollRegion.empty() || !c.caps.insertLine.empty()) {
      // About 50 of the 149 changed frames shift rows. The bound is far lower, because some shifts
      // may be drawn as plain text, yet it fails if rows are hardly ever moved.
      EXPECT_GT(terminal.Moves(), 10);
    }
  }
}

}  // namespace
}  // namespace tolv::test
