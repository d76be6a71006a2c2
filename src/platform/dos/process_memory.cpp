#include "platform/dos/process_memory.h"

#include <cstdlib>  // defines __GLIBC__ where it is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tolv::platform {

namespace {

// The allocator's own starting bound for a block that is mapped apart.
constexpr int kMappedFrom = 128 * 1024;

}  // namespace

void GiveBackLargeBlocks() {
#if defined(__GLIBC__)
  // Left to itself, the allocator raises this bound to the size of every
  // mapped block freed (and the bound for giving back the top of the heap
  // with it). A directory whose names are read a second time in one run,
  // as one that changed a moment before its first read is, then builds
  // its second table, entries and aliases in the heap: every vector that
  // grows there leaves the blocks it outgrew behind as resident holes, and
  // the peak grows by about a third. A fixed bound keeps each large block
  // mapped from its own pages, returned when it is freed or outgrown.
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}

}  // namespace tolv::platform
