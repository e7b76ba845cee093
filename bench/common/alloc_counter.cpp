/*
 * Keeps one running count of heap allocations for each thread and routes the C and C++ allocation
 * functions through it. Where the C functions are replaced, they do the counting, and operator new
 * reaches them through malloc or aligned_alloc; elsewhere the shared helper behind operator new
 * counts for itself. The count rises before the memory is requested, so a request that then fails
 * is included. Freeing leaves the count alone, so it is a total of requests, not of live blocks.
 */
#include "bench/common/alloc_counter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/core/address_sanitizer.h"

// The C allocator itself is replaced, so what SQLite, Box2D, SDL and the C++ library allocate
// with malloc counts as much as our own `new`. The replacements hand over to glibc's own entry
// points. Sanitizer builds keep their own malloc, and there only `new` is counted.
#if defined(__GLIBC__) && !MD_ADDRESS_SANITIZER
#define MD_COUNT_MALLOC 1
extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* p, size_t size) noexcept;
void* __libc_memalign(size_t alignment, size_t size) noexcept;
void __libc_free(void* p) noexcept;
}
#else
#define MD_COUNT_MALLOC 0
#endif

namespace bench {
namespace {
// Constant-initialised, so malloc can bump it from a thread's first allocation without running an
// initialiser, and being per thread it needs no lock.
thread_local uint64_t tAllocations = 0;

void* Allocate(std::size_t size, std::size_t alignment) {
    // With malloc replaced, the call below is already counted there; counting here too would make
    // each new count twice.
    if (!MD_COUNT_MALLOC) ++tAllocations;
    // malloc(0) may return null, which would be taken for a failure below, while new must return a
    // real pointer.
    if (size == 0) size = 1;
    // aligned_alloc gets a size rounded up to a multiple of the alignment: 100 bytes at 64 become
    // 163 / 64 * 64 = 128. Plain new passes 0 and takes the malloc branch.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void CountAllocation() { ++tAllocations; }

uint64_t AllocationCount() { return tAllocations; }

}  // namespace bench

#if MD_COUNT_MALLOC
extern "C" {
void* malloc(size_t size) noexcept {
    bench::CountAllocation();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    bench::CountAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
    bench::CountAllocation();
    return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(size_t alignment, size_t size) noexcept {
    bench::CountAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    bench::CountAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    // A power of two shares no bit with itself minus one: 32 & 31 is 0, but 24 & 23 is 16 and is
    // refused, uncounted.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    bench::CountAllocation();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

void* operator new(std::size_t size) { return bench::Allocate(size, 0); }
void* operator new[](std::size_t size) { return bench::Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
    return bench::Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return bench::Allocate(size, static_cast<std::size_t>(a));
}
// Allocate reports failure by throwing, and an exception leaving a noexcept function would end the
// program, so it becomes null here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench::Allocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench::Allocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
// Size and alignment can be ignored in every form, since free accepts blocks from both malloc and
// aligned_alloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
