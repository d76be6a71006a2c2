// Placeholder until this part is written.
#include "model/format.h"

namespace tolv {
std::string FormatNumber(std::int64_t) { return {}; }
std::string FormatMask(std::string_view, std::string_view) { return {}; }
std::string DirPart(std::string_view) { return {}; }
std::string FormatByteCount(std::int64_t) { return {}; }
}  // namespace tolv
