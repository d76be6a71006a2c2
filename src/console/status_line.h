#pragma once
// The status line (row 25) and the title frame (rows 1-3).
#include <string_view>

#include "console/attribute.h"
#include "console/console.h"

namespace tolv {

// Fills the row with the message (first 80 characters) and leaves the cursor
// at column min(length + 1, 79), its visibility unchanged.
void ShowStatus(Console& console, std::string_view message, int row, Attribute attr);

// Draws rows 1-3 with the label and path in row 2; leaves the cursor hidden
// at (2, 3).
void DrawTitle(Console& console, std::string_view label, std::string_view path, Attribute frameColour,
               Attribute textColour);

}  // namespace tolv
