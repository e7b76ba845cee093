// A raise to 100 listeners against a raw loop over std::vector<std::function<void()>>.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/common/alloc_counter.h"
#include "bench/common/ratio_report.h"
#include "engine/events/event.h"

namespace {

constexpr int kListeners = 100;

// The smallest useful listener: one increment, so the time measured is mostly that of reaching it.
struct Counter {
    int hits = 0;
    void OnRaised() { ++hits; }
};

void BM_EventRaise(benchmark::State& state) {
    // Each target has its own allocation, so its address stays valid for the subscription while
    // the vector grows. The targets are declared before the event and therefore outlive it.
    std::vector<std::unique_ptr<Counter>> targets;
    engine::Event<> event;
    for (int i = 0; i < kListeners; ++i) {
        targets.push_back(std::make_unique<Counter>());
        event.Subscribe(targets.back().get(), &Counter::OnRaised);
    }
    // One raise before the allocation scope opens keeps any first-time work out of the count.
    event.Raise();
    bench::AllocationScope allocations;
    for (auto _ : state) {
        event.Raise();
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_raise"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    // Reading a count after the loop keeps the increments observable.
    benchmark::DoNotOptimize(targets.front()->hits);
}
BENCHMARK(BM_EventRaise);

void BM_FunctionVector(benchmark::State& state) {
    std::vector<std::unique_ptr<Counter>> targets;
    std::vector<std::function<void()>> listeners;
    for (int i = 0; i < kListeners; ++i) {
        targets.push_back(std::make_unique<Counter>());
        // The lambda holds the plain pointer and not the vector slot, which may move. Targets are
        // allocated as in the benchmark above, so both sides touch similar memory.
        Counter* c = targets.back().get();
        listeners.emplace_back([c] { c->OnRaised(); });
    }
    for (auto _ : state) {
        for (const auto& l : listeners) l();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(targets.front()->hits);
}
BENCHMARK(BM_FunctionVector);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"raise to 100 listeners vs function vector", "BM_EventRaise", "BM_FunctionVector"}});
}
