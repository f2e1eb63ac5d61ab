#include "Memory/UT_AllocatorPolicy.h"

#include <malloc.h>

void UT_KeepFreedMemory()
{
    // Freed memory at the heap's top goes back past 256 MB only, and blocks
    // up to the allocator's largest mmap threshold (32 MB on 64-bit systems)
    // come from the heap, where freeing them keeps their pages.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}
