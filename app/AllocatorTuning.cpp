#include "app/AllocatorTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void TuneAllocator() {
#if defined(__GLIBC__)
    // Pictures, glyph pages, audio clips and the software renderer's textures come
    // and go in blocks of a few hundred kB to several MB. glibc raises its mmap
    // threshold to the size of each large block freed, after which blocks of that
    // size land in the heap, whose freed holes stay resident: a race peaked ~20 MiB
    // higher. A fixed threshold keeps every block from 256 kB up in its own mapping,
    // handed back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

} // namespace app
