#pragma once
// The text of the function box: the title and nine lines of keys (the key
// table's texts), each 47 characters between the frame characters.
#include <array>
#include <string_view>

namespace tolv {

inline constexpr int kFunctionBoxInner = 47;
const std::array<std::string_view, 10>& FunctionBoxText();
// The keys added since, in a box of their own right below (rows 20 to 22),
// shown when F1 is pressed a second time, so that the first F1 shows the
// screen as it always was.
std::string_view FunctionBoxAddedText();

}  // namespace tolv
