#include "viewer/view_file.h"
#include "viewer/viewer.h"

namespace tolv {

void MaskControls(std::string& line) {
  for (char& c : line) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 7 && code <= 31) c = static_cast<char>(255);
  }
}

void TrimTrailingBlanks(std::string& text) {
  const auto end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}

}  // namespace tolv
