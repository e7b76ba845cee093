#pragma once
// Counts heap allocations per thread (malloc and its kin, and with them operator new, are
// replaced in alloc_counter.cpp; sanitizer builds count only new), so
// benchmarks can report allocations per frame, per raise or per tween as counters.
#include <cstdint>

namespace bench {

// Allocations made by the calling thread since the program started.
uint64_t AllocationCount();
// Called by the replaced allocator for every block handed out.
void CountAllocation();

// Allocations made by the calling thread since the scope was opened.
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - _start; }

private:
    uint64_t _start;
};

}  // namespace bench
