#pragma once
// One-line input with a prompt and a proposed text.
#include <string>
#include <string_view>

#include "console/attribute.h"
#include "console/console.h"

namespace tolv {

// How a line's input ended: ENTER accepts the text, ESC leaves it.
enum class LineEnd { Accepted, Escaped };

// Asks for a line at (row, column). `text` holds the proposed text on entry
// and the answer on return (after ESC too).
LineEnd EditLine(Console& console, Attribute attr, int row, int column, std::string_view prompt,
                 int maximumLength, std::string& text);

}  // namespace tolv
