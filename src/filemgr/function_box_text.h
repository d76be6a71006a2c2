#pragma once
// The fixed text of the function box: the title and nine lines of keys, each
// 47 characters between the frame characters.
#include <array>
#include <string_view>

namespace tolv {

inline constexpr int kFunctionBoxInner = 47;
const std::array<std::string_view, 10>& FunctionBoxText();

}  // namespace tolv
