#pragma once
// One-line input with a prompt and a proposed text.
#include <string>
#include <string_view>

#include "console/attribute.h"
#include "console/console.h"

namespace tolv {

// How a line's input ended: ENTER accepts the text, ESC leaves it.
enum class LineEnd { Accepted, Escaped };

// Where and how a line is asked for: the prompt at (row, column) in `attr`,
// and the longest answer taken.
struct LinePrompt {
  Attribute attr;
  int row = 0;
  int column = 0;
  std::string_view prompt;
  int maximumLength = 0;
};

// Asks for a line. `text` holds the proposed text on entry and the answer
// on return (after ESC too).
LineEnd EditLine(Console& console, const LinePrompt& ask, std::string& text);

}  // namespace tolv
