#pragma once
// The state of one call of the viewer: the line store, the window and the
// search. Both modes share it; edit mode differs in its columns.
#include <cstdint>
#include <string>

#include "console/attribute.h"
#include "viewer/line_store.h"

namespace tolv {

inline constexpr int kWindowTop = 3;
inline constexpr int kRightLimit = 79;
// In edit mode only columns 41 to 78 take typed characters.
inline constexpr int kDescriptionLeft = 41;
// The title row and the status row: red on light grey.
inline constexpr Attribute kViewerBarColour{116};

enum class ViewerMode { Edit = 0, View = 1 };

struct Viewer {
  ViewerMode mode = ViewerMode::View;
  std::string fileName;  // upper case
  std::string openName;  // the name the file is opened and saved by
  std::string dirText;   // the listed directory, for the printed log header

  // Line store: line 1 is the file's first (in edit mode the first after
  // the colour line).
  LineStore lines;
  // The file was longer than the viewer reads: only its first `shownBytes`
  // are shown.
  bool cut = false;
  std::int64_t shownBytes = 0;

  // Window state. The window's last row is two above the status row, which
  // is the screen's last: row 23 of 25.
  int windowBottom = 23;
  int firstLine = 1;
  int cursorRow = kWindowTop;
  int currentLine = 1;
  int cursorColumn = 2;
  int firstColumn = 1;
  std::string searchText;
  int searchOffset = 0;

  // Colours of this call.
  Attribute textColour{15};
  Attribute frameColour{15};

  bool EditMode() const { return mode == ViewerMode::Edit; }
  int WindowRows() const { return windowBottom - kWindowTop + 1; }  // 21 at 25 rows
  int StatusRow() const { return windowBottom + 2; }
  int TextColumn() const { return EditMode() ? 3 : 2; }
  int LeftLimit() const { return EditMode() ? kDescriptionLeft : 2; }
  int LineCount() const { return lines.Count(); }
  // Line n (from 1) made changeable; nullptr past the end of the store.
  std::string* Line(int n) { return lines.Edit(n); }
  // Line n as shown; empty past the end.
  std::string Text(int n) const { return lines.Text(n); }
  // The last line the window shows.
  int LastLineShown() const {
    const int bottomLine = firstLine + WindowRows() - 1;
    return bottomLine < LineCount() ? bottomLine : LineCount();
  }
  void UpdateCurrentLine() { currentLine = firstLine + cursorRow - kWindowTop; }
};

}  // namespace tolv
