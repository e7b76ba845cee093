// Software-renderer frame times for a busy battle frame: 300 zombies, 50 turrets, 2,000 bullets,
// the UI and 40 labels, at the default window size and at the 1080x1920 reference size.
//   bench_draw [--save-frame=FILE.png] [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/draw/sample_frame.h"
#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/draw/palette.h"

namespace {

void BM_BuildDrawList(benchmark::State& state) {
    engine::DrawList dl;
    float t = 0.0f;
    for (auto _ : state) {
        bench::BuildSampleFrame(dl, {540.0f, 960.0f}, {}, t);
        t += 1.0f / 60.0f;
        benchmark::DoNotOptimize(dl.triangleCount());
    }
    state.counters["triangles"] = static_cast<double>(dl.triangleCount());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    engine::OffscreenRenderer renderer(w, h);
    if (!renderer.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    engine::DrawList dl;
    dl.SetTextMeasurer(&renderer);
    float t = 0.0f;
    for (auto _ : state) {
        bench::BuildSampleFrame(dl, {static_cast<float>(w), static_cast<float>(h)}, {}, t);
        renderer.BeginFrame(engine::Palette::SkyBottom);
        renderer.Render(dl);
        renderer.Present();
        benchmark::DoNotOptimize(renderer.PixelAt(w / 2, h / 2));
        t += 1.0f / 60.0f;
    }
    state.counters["triangles"] = static_cast<double>(dl.triangleCount());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoftwareFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        constexpr const char* kFlag = "--save-frame=";
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) != 0) continue;
        const std::string path = argv[i] + std::strlen(kFlag);
        const bool busy = std::getenv("MD_BUSY_FRAME") != nullptr;
        const bool large = std::getenv("MD_LARGE_FRAME") != nullptr;
        const int w = large ? 1080 : 540, h = large ? 1920 : 960;
        engine::OffscreenRenderer renderer(w, h);
        engine::DrawList dl;
        dl.SetTextMeasurer(&renderer);
        const bench::FrameCounts calm{24, 10, 60, 6};
        bench::BuildSampleFrame(dl, {static_cast<float>(w), static_cast<float>(h)},
                                busy ? bench::FrameCounts{} : calm, 1.7f);
        renderer.BeginFrame(engine::Palette::SkyBottom);
        renderer.Render(dl);
        return renderer.SaveScreenshot(path) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
