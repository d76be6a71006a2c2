#pragma once
// How the process's allocator treats large blocks (a directory's name
// table, its entries and aliases, a log's text).

namespace tolv::platform {

// Large blocks are mapped on their own and given back as soon as they are
// freed, for the whole run. Called once at the start, before any thread.
void GiveBackLargeBlocks();

}  // namespace tolv::platform
