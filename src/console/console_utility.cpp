/*
 * Picks the smaller of two integers, and finds the 1-based position of the last non-empty string.
 */
#include "console/console.h"

namespace tolv {

int MinInt(int a, int b) { return a < b ? a : b; }

int LastUsed(std::span<const std::string> elements) {
  for (std::size_t n = elements.size(); n > 0; --n)
    if (!elements[n - 1].empty()) return static_cast<int>(n);
  return 0;
}

}  // namespace tolv
