/*
 * One WaitKey call yields an ordinary key; a 0 calls for a second.
 */
#include "console/whole_key.h"

namespace tolv {

Key WaitWholeKey(Console& console) {
  const int first = console.WaitKey();
  if (first != 0) return Key::Char(static_cast<unsigned char>(first));
  return Key::Scan(console.WaitKey());
}

}  // namespace tolv
