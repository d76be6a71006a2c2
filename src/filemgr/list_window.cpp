// The framed, scrolling list with its highlight bar. The window geometry and
// scroll position live in a ListWindowState from one call to the next.
#include "filemgr/list_window.h"
#include "console/frame_glyphs.h"
#include "filemgr/shown_host_name.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <vector>

namespace tolv {

namespace {

constexpr char kVertical = frame::kDoubleVertical;
constexpr unsigned char kSeparator = 196;

// The entries after element 0 up to the last one with a text.
int EntryCount(const EntryList& list) {
  for (std::size_t n = list.size(); n > 1; --n)
    if (!list[n - 1].empty()) return static_cast<int>(n - 1);
  return 0;
}

unsigned char FirstChar(const EntryLine& line) {
  return line.empty() ? 0 : static_cast<unsigned char>(line[0]);
}

int ListedEntries(const EntryList& list) { return EntryCount(list); }

class Window {
 public:
  Window(ProgramState& state, ListWindowState& windowState, EntryList& list, int& currentEntry)
      : state_(state),
        console_(state.console),
        w_(windowState),
        list_(list),
        current_(currentEntry),
        n_(EntryCount(list)) {}

  bool NeverDrawn() const { return w_.top == 0; }

  // A full redraw: frame, entry rows, blank rows, highlight.
  void DrawAll(int width, int rows) {
    // The rows above the status line: 24 at 25 rows.
    const int mostRows = console_.Rows() - 1;
    if (rows == 0) rows = mostRows;
    rows = MinInt(rows, mostRows);
    w_.width = width;
    w_.rows = rows;
    w_.top = console_.GetCursorRow() + 1;
    w_.windowColumn = console_.GetCursorColumn();
    state_.lastListRow = n_ + w_.top - 1;
    w_.scrolls = false;
    if (rows <= state_.lastListRow) {
      w_.scrolls = true;
      state_.lastListRow = rows - 1;
    }
    w_.page = state_.lastListRow - w_.top + 1;
    w_.offset = 0;
    if (n_ == 0) {
      current_ = 0;  // nothing to highlight
    } else if (current_ <= 0 || current_ > n_) {
      current_ = 1;
    }
    if (current_ > w_.page + w_.offset) w_.offset = current_ - w_.page;
    // The whole window, frame columns included, so that no cell of an
    // earlier screen or colour survives below the list.
    console_.ClearBox(w_.top, w_.windowColumn, rows, w_.windowColumn + width + 1, Colour());
    FrameLine(w_.top - 1, frame::kDoubleTeeRight, frame::kDoubleTeeLeft);
    for (int r = w_.top; r <= state_.lastListRow; ++r) {
      std::string field =
          RowText(static_cast<std::size_t>(w_.offset) + static_cast<std::size_t>(r - w_.top + 1));
      field.resize(width, ' ');
      console_.PrintAt(std::string{kVertical, ' '}, r, w_.windowColumn, Colour());
      console_.PrintAt(field, r, w_.windowColumn + 2, Colour());
      console_.PrintAt(std::string(1, kVertical), r, w_.windowColumn + width + 1, Colour());
      PaintHostName(r);
    }
    FrameLine(state_.lastListRow + 1, frame::kDoubleBottomLeft, frame::kDoubleBottomRight);
    PaintHighlight();
  }

  // Redraw::Rows, and after every moving key: the entry rows again (which
  // also covers the function box).
  void RedrawRows() {
    if (current_ <= w_.offset) w_.offset = current_ - 1;
    if (current_ > w_.page + w_.offset) w_.offset = current_ - w_.page;
    w_.offset = std::max(w_.offset, 0);
    if (w_.highlightedRow > 0) console_.PrintAt(" ", w_.highlightedRow, w_.windowColumn + 1, Colour());
    if (w_.page > 0) {
      const std::size_t first = std::min<std::size_t>(w_.offset + 1, list_.size());
      const std::size_t end = std::min<std::size_t>(first + static_cast<std::size_t>(w_.page), list_.size());
      rows_.clear();
      for (std::size_t i = first; i < end; ++i) rows_.push_back(RowText(i));
      console_.MoveCursor({.row = w_.top, .column = w_.windowColumn + 2});
      console_.PrintLines(rows_, w_.page, 1, w_.width - 1, Colour());
      for (int r = w_.top; r < w_.top + w_.page; ++r) PaintHostName(r);
    }
    FrameLine(state_.lastListRow + 1, frame::kDoubleBottomLeft, frame::kDoubleBottomRight);
    const std::string blanks(80, ' ');
    for (int r = state_.lastListRow + 2; r <= w_.rows; ++r)
      console_.PrintAt(blanks, r, w_.windowColumn, Colour());
  }

  void PaintHighlight() {
    if (n_ == 0 || current_ < 1) return;
    const int row = current_ + w_.top - w_.offset - 1;
    const int left = w_.windowColumn + 1;
    const int right = w_.windowColumn + w_.width;
    if (w_.highlightedRow > 0 && w_.highlightedRow != row) {
      console_.PaintBox(w_.highlightedRow, left, w_.highlightedRow, right, Colour());
      PaintHostName(w_.highlightedRow);
    }
    console_.PaintBox(row, left, row, right, state_.colours.barColour);
    w_.highlightedRow = row;
    console_.MoveCursor({.row = row, .column = w_.windowColumn + 2});
  }

  // A moving key (or any other extended key, which moves nothing).
  void Move(int scanCode) {
    if (n_ == 0) return;
    switch (scanCode) {
      case scan::Up: Up(); break;
      case scan::Down: Down(); break;
      case scan::PgUp:
        if (w_.offset > 0) {
          const int position = current_ - w_.offset;
          w_.offset = std::max(w_.offset - w_.page, 0);
          current_ = position + w_.offset;
        }
        break;
      case scan::PgDn: {
        const int position = current_ - w_.offset;
        if (2 * w_.page + w_.offset < n_) {
          w_.offset += w_.page;
        } else {
          w_.offset = std::max(n_ - w_.page, 0);
        }
        current_ = position + w_.offset;
        break;
      }
      case scan::Home:
        current_ = 1;
        w_.offset = 0;
        break;
      case scan::End:
        current_ = n_;
        w_.offset = std::max(w_.top + n_ - state_.lastListRow - 1, 0);
        break;
      default: break;
    }
  }

  // The next entry whose first character (the third of a drive entry
  // "[-C-]") is the key in either case; wraps to the top once.
  void FirstLetter(unsigned char key) {
    if (n_ == 0) return;
    const int upper = std::toupper(key);
    const int lower = std::tolower(key);
    auto matches = [&](int i) {
      const EntryLine& line = list_[i];
      if (line.empty()) return false;
      std::size_t at = line[0] == '[' ? 2 : 0;
      if (at >= line.size()) return false;
      const int c = static_cast<unsigned char>(line[at]);
      return c == upper || c == lower;
    };
    int found = 0;
    const int start = current_ >= n_ ? 1 : current_ + 1;
    for (int i = start; i <= n_ && found == 0; ++i) {
      if (matches(i)) found = i;
    }
    if (found == 0 && current_ > 1) {
      for (int i = 1; i <= n_ && found == 0; ++i) {
        if (matches(i)) found = i;
      }
    }
    if (found == 0) return;
    current_ = found;
    if (found > w_.offset + w_.page) {
      w_.offset = found + w_.top - state_.lastListRow - 1;
    } else if (found <= w_.offset) {
      w_.offset = found - 1;
    }
  }

 private:
  ProgramState& state_;
  Console& console_;
  ListWindowState& w_;
  EntryList& list_;
  int& current_;
  int n_;
  std::vector<std::string> rows_;  // the texts of the rows shown

  Attribute Colour() const { return state_.colours.listColour; }

  // The text of entry `i` as its row shows it: an entry listed under an
  // alias without a description of its own shows its host name there.
  std::string RowText(std::size_t i) const {
    if (i >= list_.size()) return {};
    std::string shown;
    if (!ShowsHostName(list_, i, &shown)) return list_[i].Text();
    std::string text = list_[i].Text();
    text.resize(static_cast<std::size_t>(descriptionColumn) - 1, ' ');
    text += shown;
    return text;
  }

  // The host name that window row `row` shows, in the info colour.
  void PaintHostName(int row) {
    const int i = w_.offset + (row - w_.top + 1);
    if (row < w_.top || row > state_.lastListRow || i < 1 || i > n_) return;
    if (!ShowsHostName(list_, static_cast<std::size_t>(i))) return;
    const int left = w_.windowColumn + 1 + descriptionColumn;
    const int right = std::min(w_.windowColumn + w_.width, left + static_cast<int>(kShownHostNameWidth) - 1);
    if (right >= left) console_.PaintBox(row, left, row, right, state_.colours.infoColour);
  }

  void FrameLine(int row, char left, char right) {
    console_.PrintAt(left + std::string(w_.width, frame::kDoubleHorizontal) + right, row, w_.windowColumn,
                     Colour());
  }

  void Up() {
    if (current_ > 1) {
      do {
        if (current_ - w_.offset == 1 && w_.offset > 0) --w_.offset;
        --current_;
      } while (current_ > 1 && FirstChar(list_[current_]) == kSeparator);
    } else if (!w_.scrolls) {
      current_ = n_;
    }
  }

  void Down() {
    if (current_ < n_) {
      do {
        if (current_ - w_.offset == w_.page) ++w_.offset;
        ++current_;
      } while (current_ < n_ && FirstChar(list_[current_]) == kSeparator);
    } else if (!w_.scrolls) {
      current_ = 1;
    }
  }
};

// The key typed ahead, or with `wait` a key that is waited for (the console
// shows the screen first).
std::optional<Key> TakeKey(Console& console, bool wait) {
  if (wait) return console.NextKey();
  return console.PollKey();
}

}  // namespace

std::optional<int> EntryAtRow(const ListWindowState& window, const EntryList& list, int row) {
  if (window.top == 0 || row < window.top || row >= window.top + window.page) return std::nullopt;
  const int entry = window.offset + (row - window.top) + 1;
  if (entry < 1 || entry > ListedEntries(list) || FirstChar(list[entry]) == kSeparator) return std::nullopt;
  return entry;
}

std::optional<Key> ListWindow(ProgramState& state, ListWindowState& windowState, EntryList& list,
                              int& currentEntry, ListDraw draw) {
  Window window(state, windowState, list, currentEntry);
  Redraw redraw = draw.redraw;
  if (window.NeverDrawn()) redraw = Redraw::Full;
  if (redraw == Redraw::Full) {
    window.DrawAll(draw.width, draw.rows);
  } else if (redraw == Redraw::Rows) {
    window.RedrawRows();
    window.PaintHighlight();
  }
  // A call that draws returns at once when no key is waiting, so that its
  // caller can finish the screen; a call that draws nothing waits for the key.
  const std::optional<Key> key = TakeKey(state.console, redraw == Redraw::None);
  if (!key) return key;
  if (ClosesList(key)) {
    state.console.MoveCursor({.visible = false});
    window.RedrawRows();
    return key;
  }
  if (key->IsChar()) {
    const unsigned char c = key->Char();
    if (c >= 33 && c <= 122) {
      window.FirstLetter(c);
      window.RedrawRows();
      window.PaintHighlight();
    }
  } else {
    window.Move(key->Scan());
    window.RedrawRows();
    window.PaintHighlight();
  }
  return key;
}

}  // namespace tolv
