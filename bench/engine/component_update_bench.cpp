// 10,000 components' Update through the world against a plain struct-of-arrays loop doing the
// same arithmetic.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/common/alloc_counter.h"
#include "bench/common/ratio_report.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

constexpr int kCount = 10000;
constexpr float kDt = 1.0f / 60.0f;

// Takes the new velocity into the position step, in the same order as the plain loop below. The
// ratio only means something while both do the same arithmetic from the same starting values.
class Drifter : public engine::Component {
public:
    void Update() override {
        _velocity += _acceleration * kDt;
        _position += _velocity * kDt;
    }
    glm::vec3 _position{0.0f};
    glm::vec3 _velocity{1.0f, 0.0f, 0.0f};
    glm::vec3 _acceleration{0.0f, -9.8f, 0.0f};
};

void BM_WorldRunUpdates(benchmark::State& state) {
    // Create is not handed a world, so one has to exist before the objects are made.
    engine::World world;
    for (int i = 0; i < kCount; ++i) {
        engine::GameObject::Create("drifter").AddComponent<Drifter>();
    }
    // Starts run first, then one update outside the measurement, so first-time work is not counted
    // among the allocations per frame.
    world.RunStarts();
    world.RunUpdates();  // warm-up
    bench::AllocationScope allocations;
    for (auto _ : state) {
        world.RunUpdates();
        benchmark::ClobberMemory();
    }
    // A rate that is then inverted gives seconds per component. If a pass over 10,000 components
    // takes 50 microseconds, the counter is 5 nanoseconds.
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorldRunUpdates);

void BM_PlainArrays(benchmark::State& state) {
    std::vector<glm::vec3> position(kCount, glm::vec3(0.0f));
    std::vector<glm::vec3> velocity(kCount, glm::vec3(1.0f, 0.0f, 0.0f));
    std::vector<glm::vec3> acceleration(kCount, glm::vec3(0.0f, -9.8f, 0.0f));
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            velocity[i] += acceleration[i] * kDt;
            position[i] += velocity[i] * kDt;
        }
        // Letting the pointer escape and then clobbering memory makes the compiler carry out the
        // stores on every pass instead of dropping them.
        benchmark::DoNotOptimize(position.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainArrays);

}  // namespace

// The pair names the two functions exactly as they are registered, ours first, so renaming a
// benchmark means changing its string here.
int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"component updates vs plain arrays", "BM_WorldRunUpdates", "BM_PlainArrays"}});
}
