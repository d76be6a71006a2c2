#pragma once
// The state of one call of the viewer: the line store, the window and the
// search. Both modes share it; edit mode differs in its columns.
#include <string>
#include <vector>

#include "console/attribute.h"

namespace tolv {

inline constexpr int kWindowTop = 3;
inline constexpr int kWindowBottom = 23;
inline constexpr int kWindowRows = kWindowBottom - kWindowTop + 1;  // 21
inline constexpr int kRightLimit = 79;
// In edit mode only columns 41 to 78 take typed characters.
inline constexpr int kDescriptionLeft = 41;
inline constexpr int kMaxTextLines = 1500;
// The title row and the status row: red on light grey.
inline constexpr Attribute kViewerBarColour{116};

enum class ViewerMode { Edit = 0, View = 1 };

struct Viewer {
  ViewerMode mode = ViewerMode::View;
  std::string fileName;  // upper case
  std::string openName;  // the name the file is opened and saved by
  std::string dirText;   // the listed directory, for the printed log header

  // Line store: textLines[0] is line 1.
  std::vector<std::string> textLines;
  // Edit mode: the host-name field of each log line (escaped, see
  // model/log_host_field.h; empty for a line without one), by line. Never
  // shown, searched or changed; the save writes it back.
  std::vector<std::string> logHostFields;
  // Edit mode: the log's colour line and its entry lines as they were read
  // (without their fields), so that the save can tell the user's changes
  // from another program's.
  std::string loadedColourLine;
  std::vector<std::string> loadedLines;

  // Window state.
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
  int TextColumn() const { return EditMode() ? 3 : 2; }
  int LeftLimit() const { return EditMode() ? kDescriptionLeft : 2; }
  int LineCount() const { return static_cast<int>(textLines.size()); }
  // Line n (from 1); nullptr past the end of the store.
  std::string* Line(int n) {
    return n >= 1 && n <= LineCount() ? &textLines[static_cast<std::size_t>(n - 1)] : nullptr;
  }
  // The last line the window shows.
  int LastLineShown() const {
    const int bottomLine = firstLine + kWindowRows - 1;
    return bottomLine < LineCount() ? bottomLine : LineCount();
  }
  void UpdateCurrentLine() { currentLine = firstLine + cursorRow - kWindowTop; }
};

}  // namespace tolv
