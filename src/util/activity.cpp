/*
 * Keeps one running count for the whole process, starting at zero.
 */
#include "util/activity.h"

namespace tolv {
namespace {
std::uint64_t activity = 0;
}

void NoteOutputActivity() { ++activity; }
std::uint64_t OutputActivity() { return activity; }

}  // namespace tolv
