#pragma once
// A process-wide count of output made outside the screen: bytes written to a
// file, the printer or a directory change. The headless console compares it
// between two empty key polls to tell whether the program is waiting for the
// user (see HeadlessBackend).
#include <cstdint>

namespace tolv {

void NoteOutputActivity();
std::uint64_t OutputActivity();

}  // namespace tolv
