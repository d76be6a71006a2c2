#pragma once
// The line-drawing characters of the frames and boxes, in code page 437.
namespace tolv::frame {

// Double lines: the list window and the function box.
inline constexpr char kDoubleVertical = '\xBA';     // 186
inline constexpr char kDoubleHorizontal = '\xCD';   // 205
inline constexpr char kDoubleTopLeft = '\xC9';      // 201
inline constexpr char kDoubleTopRight = '\xBB';     // 187
inline constexpr char kDoubleBottomLeft = '\xC8';   // 200
inline constexpr char kDoubleBottomRight = '\xBC';  // 188
inline constexpr char kDoubleTeeRight = '\xCC';     // 204, a left edge with a rule going right
inline constexpr char kDoubleTeeLeft = '\xB9';      // 185, a right edge with a rule going left

// Single lines: the viewer's frame.
inline constexpr char kSingleVertical = '\xB3';     // 179
inline constexpr char kSingleHorizontal = '\xC4';   // 196
inline constexpr char kSingleTopLeft = '\xDA';      // 218
inline constexpr char kSingleTopRight = '\xBF';     // 191
inline constexpr char kSingleBottomLeft = '\xC0';   // 192
inline constexpr char kSingleBottomRight = '\xD9';  // 217

}  // namespace tolv::frame
