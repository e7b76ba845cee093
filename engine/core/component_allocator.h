#pragma once
// Components come from size-class slabs instead of the general heap, so that components of one
// kind sit next to each other in memory and the Update walk reads them in order. Freed blocks are
// reused first; slabs are never returned while the game runs.
#include <cstddef>

namespace engine {

class ComponentAllocator {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size);
};

}  // namespace engine
