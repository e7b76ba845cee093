// Software drawing. The headline is a busy battle recorded through the game's own painters (the
// real main scene after minutes of automatic play), drawn at 540x960 and at the 1080x1920
// reference size by our rasterizer on one band and on the machine's bands, and by SDL's own
// software renderer on the same draw list as the peer; each reports p50 and p99 and the report
// ends with the peer's figures and the ratios. The hand-made stress frame (300 zombies, 50
// turrets, 2,000 bullets) is kept beside it.
//   bench_draw [--save-frame=FILE.png] [--battle-seconds=S] [benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/draw/sample_frame.h"
#include "engine/backend/sdl/band_workers.h"
#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/draw/palette.h"
#ifdef MD_RECORDED_BATTLE
#include "bench/draw/recorded_battle.h"
#endif

namespace {

// One way of drawing a list. The name becomes the last part of the benchmark's name, and the
// closing report in main looks results up by these same strings, so a renamed drawer has to be
// renamed there too.
struct Drawer {
    const char* name;
    int bands;
    engine::OffscreenTriangles triangles;
};

// Nearest-rank percentile. The samples come by value, so the sort leaves the caller's order alone.
// With 10 samples, p = 0.50 gives 0.5 * 9 + 0.5 = 5, the sixth smallest, and p = 0.99 gives 9.41,
// cut to 9, the largest. An empty list gives 0.
double Percentile(std::vector<double> ms, double p) {
    if (ms.empty()) return 0.0;
    std::sort(ms.begin(), ms.end());
    const size_t at = static_cast<size_t>(p * static_cast<double>(ms.size() - 1) + 0.5);
    return ms[std::min(at, ms.size() - 1)];
}

// Times only the drawing of a list that is already built: the clear, the triangles, the text.
void TimeDrawing(benchmark::State& state, const engine::DrawList& list, glm::ivec2 size,
                 const Drawer& drawer) {
    // Built before the loop, so setting up the renderer never counts as drawing time.
    engine::OffscreenRenderer renderer(size.x, size.y, {}, drawer.bands, drawer.triangles);
    if (!renderer.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        // The loop measures itself and hands the span over through SetIterationTime, which is why
        // these benchmarks are registered with UseManualTime. Reading the pixels lies inside the
        // span; storing the sample lies outside it.
        const auto begin = std::chrono::steady_clock::now();
        renderer.BeginFrame(engine::Palette::SkyBottom);
        renderer.Render(list);
        benchmark::DoNotOptimize(renderer.Pixels().data());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    // The library may call this function several times with growing iteration counts. Each call
    // starts with an empty sample list, so the percentiles describe one call and are never mixed
    // with its trial runs.
    state.counters["p50_ms"] = Percentile(ms, 0.50);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
    state.counters["bands"] = drawer.bands;
}

// Times the recording of the list alone, with nothing drawn. One list is reused for all
// iterations, and the clock moves on by a sixtieth of a second each time so the animated parts
// change as they would in play.
void BM_BuildSampleFrame(benchmark::State& state) {
    engine::DrawList dl;
    float t = 0.0f;
    for (auto _ : state) {
        bench::BuildSampleFrame(dl, {540.0f, 960.0f}, {}, t);
        t += 1.0f / 60.0f;
        benchmark::DoNotOptimize(dl.triangleCount());
    }
    state.counters["triangles"] = static_cast<double>(dl.triangleCount());
}
BENCHMARK(BM_BuildSampleFrame)->Unit(benchmark::kMillisecond);

// Prints the usual console table and also keeps each benchmark's p50 and p99, so main can set ours
// beside the peer's once everything has run.
class PercentileReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregate rows (mean, median and so on, when repetitions are asked for) and failed
            // runs are passed over. A drawer whose renderer could not be made therefore has no
            // entry here.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const auto p50 = run.counters.find("p50_ms");
            const auto p99 = run.counters.find("p99_ms");
            if (p50 != run.counters.end() && p99 != run.counters.end()) {
                // function_name is the name as registered, without suffixes such as the minimum
                // time, so it equals what Name() returns. With repetitions the last one overwrites
                // the earlier ones.
                figures[run.run_name.function_name] = {p50->second.value, p99->second.value};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    struct Figures {
        double p50 = 0.0, p99 = 0.0;
    };
    std::map<std::string, Figures> figures;
};

// Registration and the closing report both build their key here, for example
// "stress/540x960/ours_bands", so the lookup matches exactly.
std::string Name(const char* scene, glm::ivec2 size, const char* drawer) {
    return std::string(scene) + "/" + std::to_string(size.x) + "x" + std::to_string(size.y) + "/" +
           drawer;
}

// Draws one sample frame into a picture file and returns the process exit code. For both
// environment variables only their presence counts: MD_BUSY_FRAME=0 still selects the busy frame.
int SaveFrame(const std::string& path) {
    const bool busy = std::getenv("MD_BUSY_FRAME") != nullptr;
    const bool large = std::getenv("MD_LARGE_FRAME") != nullptr;
    const int w = large ? 1080 : 540, h = large ? 1920 : 960;
    engine::OffscreenRenderer renderer(w, h);
    engine::DrawList dl;
    // Set before the frame is built, so text is measured by the renderer that will draw it. The
    // renderer is declared first and so outlives the list that points to it.
    dl.SetTextMeasurer(&renderer);
    const bench::FrameCounts calm{24, 10, 60, 6};
    bench::BuildSampleFrame(dl, {static_cast<float>(w), static_cast<float>(h)},
                            busy ? bench::FrameCounts{} : calm, 1.7f);
    renderer.BeginFrame(engine::Palette::SkyBottom);
    renderer.Render(dl);
    return renderer.SaveScreenshot(path) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    float battleSeconds = 240.0f;
    for (int i = 1; i < argc; ++i) {
        constexpr const char* kSave = "--save-frame=";
        constexpr const char* kSeconds = "--battle-seconds=";
        if (std::strncmp(argv[i], kSave, std::strlen(kSave)) == 0) {
            // Saving a frame ends the program at once: no benchmark runs and later arguments are
            // not read.
            return SaveFrame(argv[i] + std::strlen(kSave));
        }
        if (std::strncmp(argv[i], kSeconds, std::strlen(kSeconds)) == 0) {
            // Text that is not a number parses as 0 and is raised to the one-second minimum.
            battleSeconds = std::max(1.0f, std::strtof(argv[i] + std::strlen(kSeconds), nullptr));
            // Our flag is taken out because the library would report it as unrecognized. The rest
            // shift one place left, and i steps back so the argument that moved into this slot is
            // examined as well.
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    const std::vector<glm::ivec2> sizes = {{540, 960}, {1080, 1920}};
    const int machineBands = engine::BandWorkers::DefaultBands();
    const std::vector<Drawer> drawers = {
        {"ours_bands", machineBands, engine::OffscreenTriangles::Rasterizer},
        {"ours_one_band", 1, engine::OffscreenTriangles::Rasterizer},
        {"sdl_software", 1, engine::OffscreenTriangles::Sdl}};

    struct Scene {
        const char* name;
        glm::ivec2 size;
        engine::DrawList list;
    };
    std::vector<Scene> scenes;
#ifdef MD_RECORDED_BATTLE
    for (bench::RecordedFrame& f : bench::RecordBusyBattle(sizes, battleSeconds)) {
        scenes.push_back({"battle", f.size, std::move(f.list)});
    }
#endif
    for (const glm::ivec2 size : sizes) {
        Scene s{"stress", size, {}};
        bench::BuildSampleFrame(s.list, glm::vec2(size), {}, 1.7f);
        scenes.push_back(std::move(s));
    }
    // The scene list must be complete before this loop. Each registered lambda keeps a reference
    // to its scene until the run, and a later push_back could move the elements away from under
    // it. The drawer is small and is copied.
    for (const Scene& scene : scenes) {
        for (const Drawer& drawer : drawers) {
            benchmark::RegisterBenchmark(Name(scene.name, scene.size, drawer.name).c_str(),
                                         [&scene, drawer](benchmark::State& state) {
                                             TimeDrawing(state, scene.list, scene.size, drawer);
                                         })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(1.0);
        }
    }

    PercentileReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nbands on this machine: %d\n", machineBands);
    for (const Scene& scene : scenes) {
        const auto ours = reporter.figures.find(Name(scene.name, scene.size, "ours_bands"));
        const auto one = reporter.figures.find(Name(scene.name, scene.size, "ours_one_band"));
        const auto peer = reporter.figures.find(Name(scene.name, scene.size, "sdl_software"));
        // A benchmark filter or a failed run can leave either side without figures, and then there
        // is no ratio to print. A missing one-band result only shows as 0.00. The ratios are peer
        // over ours, so 3.0x means ours took a third of the time.
        if (ours == reporter.figures.end() || peer == reporter.figures.end()) continue;
        std::printf(
            "%s %dx%d: ours p50 %.2f ms p99 %.2f ms | one band p99 %.2f ms | SDL software p50 "
            "%.2f ms p99 %.2f ms | SDL/ours p99 %.1fx, p50 %.1fx\n",
            scene.name, scene.size.x, scene.size.y, ours->second.p50, ours->second.p99,
            one != reporter.figures.end() ? one->second.p99 : 0.0, peer->second.p50,
            peer->second.p99, ours->second.p99 > 0 ? peer->second.p99 / ours->second.p99 : 0.0,
            ours->second.p50 > 0 ? peer->second.p50 / ours->second.p50 : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
