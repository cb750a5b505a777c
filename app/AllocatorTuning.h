// How the C library's allocator is set up for the game's process.
#pragma once

namespace app {

// Called first thing in main, before anything large is allocated.
void TuneAllocator();

} // namespace app
