#pragma once
// The fixed text of the function box: the title and nine lines of keys, each
// 47 characters between the frame characters.
#include <array>
#include <string_view>

namespace tolv {

inline constexpr int kFunctionBoxInner = 47;
const std::array<std::string_view, 10>& FunctionBoxText();
// The keys added since, in a box of their own right below (rows 20 to 22),
// shown when F1 is pressed a second time, so that the first F1 shows the
// screen as it always was.
inline constexpr std::string_view kFunctionBoxAddedText = " SHIFT-F4=Rename Entry  SHIFT-F5=Find in LOGs  ";

}  // namespace tolv
