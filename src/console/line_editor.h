#pragma once
// One-line input with a prompt and a proposed text.
#include <string>
#include <string_view>

#include "console/attribute.h"
#include "console/console.h"

namespace tolv {

// Asks for a line at (row, column). `text` holds the proposed text on entry
// and the answer on return; `escaped` is 1 after ESC, else 0.
void EditLine(Console& console, Attribute attr, int row, int column, std::string_view prompt,
              int maximumLength, std::string& text, int& escaped);

}  // namespace tolv
