#pragma once
// Small text helpers shared by the layers: DOS names and list fields are
// byte texts (code page 437) whose case rules touch only ASCII letters.
#include <string>
#include <string_view>

namespace tolv {

// ASCII letters upper-cased; every other byte unchanged.
std::string UpperCase(std::string_view text);
// Without trailing blanks.
std::string TrimTrailingBlanks(std::string_view text);

}  // namespace tolv
