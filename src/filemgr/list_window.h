#pragma once
// The framed, scrolling list with its highlight bar.
#include <optional>

#include "console/keys.h"
#include "program/entry_list.h"
#include "program/program_state.h"

namespace tolv {

// What ListWindow keeps from one call to the next.
struct ListWindowState {
  int top = 0;             // first entry row
  int page = 0;            // number of entry rows
  int offset = 0;          // entries above the window
  bool scrolls = false;    // the list does not fit the window
  int highlightedRow = 0;  // row highlighted last (0: none)
  int windowColumn = 1;    // left frame column
  int width = 78;
  int rows = 23;
};

// What ListWindow draws before it takes a key.
enum class Redraw {
  Full,  // the frame, every row and the highlight
  Rows,  // the entry rows and the highlight
  None,  // nothing: the call waits for a key
};

// How one call draws the list: the window's width and height in rows (0:
// down to the row above the status line) and what is drawn again.
struct ListDraw {
  int width = 78;
  int rows = 23;
  Redraw redraw = Redraw::Full;
};

// Draws (a list never drawn is drawn in full), takes one key and handles the
// moving keys. Returns the key, every key (nothing when a call that drew
// found no key waiting); ENTER and ESC close the list: its highlight is
// removed. The cursor must stand at the window's top-left corner.
std::optional<Key> ListWindow(ProgramState& state, ListWindowState& window, EntryList& list,
                              int& currentEntry, ListDraw draw);

// The entry shown on a screen row of the window (a click there), if any.
std::optional<int> EntryAtRow(const ListWindowState& window, const EntryList& list, int row);

// ENTER and ESC end the list window.
inline bool ClosesList(const std::optional<Key>& key) { return key == Key::Enter() || key == Key::Esc(); }

}  // namespace tolv
