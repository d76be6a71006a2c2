#pragma once
// One whole key waited for: an extended key's scan code is taken with its
// NUL, so that nothing of it reaches the next key read as a stray character.
#include "console/console.h"
#include "console/keys.h"

namespace tolv {

// Waits for a key (WaitKey) and takes all of it.
Key WaitWholeKey(Console& console);

}  // namespace tolv
