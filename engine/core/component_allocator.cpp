#include "engine/core/component_allocator.h"

#include <array>
#include <new>
#include <vector>

#include "engine/core/address_sanitizer.h"

namespace engine {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;  // bigger components go to the general heap
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kSlabBytes = std::size_t{64} * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

struct Slabs {
    std::array<SizeClass, kClasses> classes{};
    std::vector<char*> owned;
};

// Never destroyed: a component freed during static destruction still finds its pool.
Slabs& Pool() {
    static Slabs* slabs = new Slabs;
    return *slabs;
}

// Under AddressSanitizer every component gets its own heap block, so that a use after
// destruction is still caught.
constexpr bool kPooled = !MD_ADDRESS_SANITIZER;

std::size_t ClassIndex(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* ComponentAllocator::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (!kPooled || size > kLargest) return ::operator new(size);
    Slabs& pool = Pool();
    SizeClass& c = pool.classes[ClassIndex(size)];
    if (c.free) {
        FreeBlock* block = c.free;
        c.free = block->next;
        return block;
    }
    const std::size_t blockSize = (ClassIndex(size) + 1) * kGranule;
    if (c.cursor == nullptr || c.cursor + blockSize > c.end) {
        char* slab = static_cast<char*>(::operator new (kSlabBytes, std::align_val_t{kGranule}));
        pool.owned.push_back(slab);
        c.cursor = slab;
        c.end = slab + kSlabBytes;
    }
    void* block = c.cursor;
    c.cursor += blockSize;
    return block;
}

void ComponentAllocator::Free(void* block, std::size_t size) {
    if (!block) return;
    if (size == 0) size = 1;
    if (!kPooled || size > kLargest) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = Pool().classes[ClassIndex(size)];
    auto* free = static_cast<FreeBlock*>(block);
    free->next = c.free;
    c.free = free;
}

}  // namespace engine
