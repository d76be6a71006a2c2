/*
 * Overwrites codes 7 to 31 with 255 in place, keeping each line's length.
 */
#include "viewer/view_file.h"
#include "viewer/viewer.h"

namespace tolv {

void MaskControls(std::string& line) {
  for (char& c : line) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 7 && code <= 31) c = static_cast<char>(255);
  }
}

}  // namespace tolv
