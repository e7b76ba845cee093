// 10,000 running position tweens against tweeny driving the same 10,000 values, and the time to
// start 64,000 tweens.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <chrono>
#include <functional>
#include <vector>

#include "bench/common/alloc_counter.h"
#include "bench/common/ratio_report.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween_engine.h"

namespace {

constexpr int kRunning = 10000;
constexpr int kStarted = 64000;
constexpr float kDt = 1.0f / 60.0f;

// The objects are created in whatever world is current, so callers make a World first. The
// pointers are not owned and must not be used after that world is gone.
std::vector<engine::Transform*> MakeTransforms(int count) {
    std::vector<engine::Transform*> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(&engine::GameObject::Create("t").transform());
    return out;
}

// Lays the targets on a grid 100 wide, so each index has its own end point: 1234 goes to (34, 12,
// 1).
glm::vec3 Target(int i) { return {static_cast<float>(i % 100), static_cast<float>(i / 100), 1.0f}; }

void BM_TweenUpdate(benchmark::State& state) {
    engine::World world;
    engine::TweenEngine tweens;
    // LocalMove takes no engine argument, so the tweens go to the one set here. It is a local,
    // which is why the pointer is cleared again before the function returns.
    engine::SetTweens(&tweens);
    const auto transforms = MakeTransforms(kRunning);
    for (int i = 0; i < kRunning; ++i) {
        // Endless loops keep all 10,000 tweens running however many iterations the library
        // chooses. Without them the tweens would end after a second of tween time, about 60
        // updates, and the rest would measure an idle engine.
        engine::tween::LocalMove(*transforms[static_cast<size_t>(i)], Target(i), 1.0f)
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(-1, engine::LoopType::Restart);
    }
    // The first update happens before the allocation scope opens, so only steady running is
    // counted.
    tweens.Update(kDt, kDt);
    bench::AllocationScope allocations;
    for (auto _ : state) {
        tweens.Update(kDt, kDt);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRunning,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::SetTweens(nullptr);
}
BENCHMARK(BM_TweenUpdate);

// The late battle's mix: every walker waits on a delayed call that, when it fires, starts a short
// relative step and the next wait, as the crowd's zombies walk. Most of the tweens a frame steps
// are then waits, and a tenth of the walkers make and end tweens each frame.
void BM_CrowdWalkTweens(benchmark::State& state) {
    engine::World world;
    engine::TweenEngine tweens;
    engine::SetTweens(&tweens);
    const auto transforms = MakeTransforms(kRunning);
    std::function<void(engine::Transform*)> walk = [&walk](engine::Transform* t) {
        engine::tween::LocalMove(*t, {0.0f, 0.0f, 0.1f}, 0.15f).SetRelative();
        engine::tween::DelayedCall(0.45f, [t, &walk] { walk(t); });
    };
    // Staggered so that the walkers' steps spread over the frames, as a crowd's do.
    for (int i = 0; i < kRunning; ++i) {
        engine::Transform* t = transforms[static_cast<size_t>(i)];
        engine::tween::DelayedCall(static_cast<float>(i % 27) * kDt, [t, &walk] { walk(t); });
    }
    for (int i = 0; i < 60; ++i) tweens.Update(kDt, kDt);
    for (auto _ : state) {
        tweens.Update(kDt, kDt);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_walker"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRunning,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::SetTweens(nullptr);
}
BENCHMARK(BM_CrowdWalkTweens);

void BM_TweenyUpdate(benchmark::State& state) {
    engine::World world;
    const auto transforms = MakeTransforms(kRunning);
    using Tw = tweeny::tween<float, float, float>;
    std::vector<Tw> tw;
    tw.reserve(kRunning);
    for (int i = 0; i < kRunning; ++i) {
        const glm::vec3 to = Target(i);
        tw.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                         .to(to.x, to.y, to.z)
                         .during(1000)
                         .via(tweeny::easing::quadraticOut));
    }
    // Tweeny is stepped in whole milliseconds, so 16 stands in for the 16.67 of kDt. A 1,000 ms
    // tween then takes 63 steps where ours takes about 60, while the work per step stays the same.
    const int32_t stepMs = 16;
    for (auto _ : state) {
        for (int i = 0; i < kRunning; ++i) {
            Tw& t = tw[static_cast<size_t>(i)];
            // Checked before the step, so a finished tween shows its end value for one iteration
            // and starts over on the next.
            if (t.progress() >= 1.0f) t.seek(0);  // loop like the endless tweens above
            const auto& v = t.step(stepMs);
            // The value is stored into a real transform, so the peer also pays for the write and
            // not just for the easing.
            transforms[static_cast<size_t>(i)]->SetLocalPosition({v[0], v[1], v[2]});
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRunning,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenyUpdate);

// Measures starting tweens, not running them. The 64,000 starts share 10,000 transforms, so the
// first 4,000 transforms receive seven tweens each and the others six.
void BM_Start64kTweens(benchmark::State& state) {
    engine::World world;
    engine::TweenEngine tweens;
    engine::SetTweens(&tweens);
    const auto transforms = MakeTransforms(kRunning);
    auto startAll = [&] {
        for (int i = 0; i < kStarted; ++i) {
            engine::tween::LocalMove(*transforms[static_cast<size_t>(i % kRunning)], Target(i),
                                     0.5f);
        }
    };
    // Warm-up: the pool grows once to its working size.
    startAll();
    // Killing and then updating once is the same clean-up that follows every measured round, so
    // each round starts from the state this one leaves.
    tweens.KillAll();
    tweens.Update(kDt, kDt);
    uint64_t allocations = 0;
    double startMs = 0.0;
    for (auto _ : state) {
        // The clock and the allocation scope cover only the starts; the count is read before the
        // clean-up can add to it.
        const auto begin = std::chrono::steady_clock::now();
        bench::AllocationScope scope;
        startAll();
        allocations += scope.Count();
        startMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
        // The clean-up is kept out of the library's own timing too, so its column agrees with
        // ms_per_64k.
        state.PauseTiming();
        tweens.KillAll();
        tweens.Update(kDt, kDt);
        state.ResumeTiming();
    }
    state.counters["allocs_per_tween"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kStarted);
    // A plain number of milliseconds: a rate counter would print it with a seconds unit.
    state.counters["ms_per_64k"] = startMs / static_cast<double>(state.iterations());
    engine::SetTweens(nullptr);
}
BENCHMARK(BM_Start64kTweens)->Unit(benchmark::kMillisecond);

}  // namespace

// Only the update benchmarks form a pair. Starting 64,000 tweens has no peer and appears just in
// the ordinary results.
int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"tween update vs tweeny", "BM_TweenUpdate", "BM_TweenyUpdate"}});
}
