/*
 * Asks glibc to trim its heaps, and does nothing with another C library.
 */
#include "engine/platform/memory.h"

#include <malloc.h>

namespace engine {

void ReturnFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace engine
