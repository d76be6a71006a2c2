/*
 * Builds each row in memory at its final width and prints it whole, so old text is overwritten
 * without a separate clearing. Cutting and padding happen before the console sees the text. Each
 * print follows a cursor move that sets where it lands.
 */
#include "console/status_line.h"

#include <algorithm>
#include <string>

namespace tolv {
namespace {

constexpr int kWidth = ScreenModel::kColumns;
// Columns 3 to 79 of the title row.
constexpr std::size_t kTitleWidth = 77;
constexpr std::string_view kEllipsis = "...";

std::string FrameRow(unsigned char left, unsigned char fill, unsigned char right) {
  std::string row(kWidth, static_cast<char>(fill));
  row.front() = static_cast<char>(left);
  row.back() = static_cast<char>(right);
  return row;
}

// The label, a blank and the path; a path that does not fit keeps its end
// (the part that names the directory) behind "...".
std::string TitleText(std::string_view label, std::string_view path) {
  std::string title = std::string(label) + " ";
  // With the label "DIRECTORY: " the title starts with 12 characters, which leaves 65. A path of
  // 70 then shows as "..." and its last 62.
  std::size_t room = kTitleWidth > title.size() ? kTitleWidth - title.size() : 0;
  if (path.size() > room && room > kEllipsis.size()) {
    title += kEllipsis;
    title += path.substr(path.size() - (room - kEllipsis.size()));
  } else {
    title += path;
  }
  // Padding carries the text colour to column 79; cutting keeps an overlong label off the frame's
  // right edge in column 80.
  title.resize(kTitleWidth, ' ');
  return title;
}

}  // namespace

void ShowStatus(Console& console, std::string_view message, int row, Attribute attr) {
  std::string statusLine(kWidth, ' ');
  // A message of 10 characters puts the cursor at column 11, one of 78 or more at 79.
  int endColumn = message.size() >= 78 ? 79 : static_cast<int>(message.size()) + 1;
  console.MoveCursor(CursorArgs{.row = row, .column = 1});
  std::copy_n(message.begin(), std::min<std::size_t>(message.size(), kWidth), statusLine.begin());
  console.PrintAttr(statusLine, attr);
  console.MoveCursor(CursorArgs{.row = row, .column = endColumn});
}

void DrawTitle(Console& console, std::string_view label, std::string_view path, Attribute frameColour,
               Attribute textColour) {
  console.MoveCursor(CursorArgs{.row = 1, .column = 1, .visible = false});
  console.PrintAttr(FrameRow(201, 205, 187), frameColour);
  console.MoveCursor(CursorArgs{.row = 2, .column = 1, .visible = false});
  console.PrintAttr(FrameRow(186, ' ', 186), frameColour);
  console.MoveCursor(CursorArgs{.row = 3, .column = 1, .visible = false});
  console.PrintAttr(FrameRow(204, 205, 185), frameColour);
  // The title goes last, because printing row 2 of the frame blanks everything between its edges.
  console.MoveCursor(CursorArgs{.row = 2, .column = 3, .visible = false});
  console.PrintAttr(TitleText(label, path), textColour);
}

}  // namespace tolv
