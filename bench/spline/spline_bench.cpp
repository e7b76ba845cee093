// Sampling and travel on a long winding road, near its start and near its end: the cost of a
// runner's frame must not grow with how far it has run, and sampling must not allocate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/common/alloc_counter.h"
#include "engine/spline/catmull_rom_spline.h"

namespace {

// About 2 km of road in 400 control points, bending left and right and climbing.
engine::CatmullRomSpline LongRoad() {
    std::vector<glm::dvec3> points;
    for (int i = 0; i < 400; ++i) {
        const double z = 5.0 * i;
        points.emplace_back(8.0 * std::sin(i * 0.3), 2.0 * std::sin(i * 0.05), z);
    }
    engine::CatmullRomSpline road;
    road.Rebuild(points);
    return road;
}

// state.range(0): where along the road, in thousandths.
void BM_TravelAndSample(benchmark::State& state) {
    const engine::CatmullRomSpline road = LongRoad();
    const double at = static_cast<double>(state.range(0)) / 1000.0;
    const double startDistance = road.Length() * at;
    const bench::AllocationScope allocations;
    double distance = startDistance;
    int frames = 0;
    for (auto _ : state) {
        // One runner frame: a step of 4 m/s at 60 frames per second, then a sample there.
        distance += 4.0 / 60.0;
        if (distance > road.Length() * at + 1.0) distance = startDistance;
        const double percent = road.Travel(0.0, distance);
        benchmark::DoNotOptimize(road.Evaluate(percent));
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(frames > 0 ? frames : 1);
    state.counters["road_m"] = road.Length();
}
BENCHMARK(BM_TravelAndSample)->Arg(1)->Arg(500)->Arg(999);

void BM_LengthBetween(benchmark::State& state) {
    const engine::CatmullRomSpline road = LongRoad();
    const double at = static_cast<double>(state.range(0)) / 1000.0;
    for (auto _ : state) benchmark::DoNotOptimize(road.CalculateLength(at, at + 0.0005));
}
BENCHMARK(BM_LengthBetween)->Arg(1)->Arg(500)->Arg(998);

void BM_Rebuild(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LongRoad().Length());
}
BENCHMARK(BM_Rebuild);

}  // namespace

BENCHMARK_MAIN();
