// Software drawing. The headline is three crowds of the real main scene at level 2 played by the
// automatic player with a long-playing save's spawn-rate upgrades (about 40, 460 and 1,400
// zombies), at 540x960 and at the 1080x1920 reference size. Every frame the game moves on by one
// step and each drawer builds the draw list from the scene and draws it, both inside the
// timing: our rasterizer on one band and on the machine's bands, the same with the pictures off
// (every zombie painted shape by shape), SDL's own software renderer on one thread as the peer,
// and the GPU path's submission. Each reports p50 and p99, the list's share and the
// allocations per frame. The hand-made stress frame (300 zombies, 50 turrets, 2,000 bullets)
// follows, drawn from a list built in advance.
//   bench_draw [--save-frame=FILE.png] [--frames=N] [--bands=N]
//              [--crowds=NAME:LEVEL:UPGRADES:SECONDS,...]
//              [--crowd-sizes=WxH,...] [--drawers=NAME,...] [benchmark flags]
//   bench_draw --save-crowds=PREFIX [--crowds=...] [--crowd-sizes=...]: each crowd's frame drawn
//              shape by shape and from pictures, as PREFIX<crowd>_<size>_{shapes,pictures}.png,
//              and by the GPU path (SDL geometry with the pages as textures) as
//              ..._pictures_gpu.png
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/draw/sample_frame.h"
#include "content/palette.h"
#include "content/sprites.h"
#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/draw/band_workers.h"
#ifdef MD_RECORDED_BATTLE
#include "bench/draw/crowd_frames.h"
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
    engine::OffscreenRenderer renderer(size.x, size.y, {}, drawer.bands, drawer.triangles);
    if (!renderer.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        renderer.BeginFrame(Content::Palette::SkyBottom);
        renderer.Render(list);
        benchmark::DoNotOptimize(renderer.Pixels().data());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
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

int SaveFrame(const std::string& path) {
    const bool busy = std::getenv("MD_BUSY_FRAME") != nullptr;
    const bool large = std::getenv("MD_LARGE_FRAME") != nullptr;
    const int w = large ? 1080 : 540, h = large ? 1920 : 960;
    engine::OffscreenRenderer renderer(w, h);
    engine::DrawList dl;
    dl.SetTextMeasurer(&renderer);
    const bench::FrameCounts calm{24, 10, 60, 6};
    bench::BuildSampleFrame(dl, {static_cast<float>(w), static_cast<float>(h)},
                            busy ? bench::FrameCounts{} : calm, 1.7f);
    renderer.BeginFrame(Content::Palette::SkyBottom);
    renderer.Render(dl);
    return renderer.SaveScreenshot(path) ? 0 : 1;
}

}  // namespace

#ifdef MD_RECORDED_BATTLE
// "name:level:upgrades:seconds,..."; names point into the argument, which outlives the run.
bool ParseCrowds(char* text, std::vector<bench::CrowdRecipe>& out) {
    out.clear();
    for (char* item = std::strtok(text, ","); item; item = std::strtok(nullptr, ",")) {
        char* parts[4] = {};
        int n = 0;
        for (char* p = item; n < 4; ++n) {
            parts[n] = p;
            p = std::strchr(p, ':');
            if (!p) {
                ++n;
                break;
            }
            *p++ = '\0';
        }
        if (n != 4) return false;
        out.push_back({parts[0], std::atoi(parts[1]), std::strtof(parts[2], nullptr),
                       std::strtof(parts[3], nullptr)});
    }
    return !out.empty();
}

void ReportCrowd(const bench::CrowdFigures& f) {
    std::printf(
        "\n%s %dx%d: %d zombies, %zu shape triangles and %zu picture quads a frame, "
        "%zu pictures in %.1f MB of pages\n",
        f.scene.c_str(), f.size.x, f.size.y, f.zombies, f.triangles, f.quads, f.pictures,
        static_cast<double>(f.pictureBytes) / (1024.0 * 1024.0));
    std::printf("  %llu looks painted during the timed frames\n",
                static_cast<unsigned long long>(f.paintedWhileTimed));
    std::printf("  also %d bullets, %d particles, %d turrets, %d box faces, %d other shapes\n",
                f.bullets, f.particles, f.turrets, f.boxFaces, f.shapes);
    std::printf(
        "  scenery: %d items from %d layers, %d items live (%d of them as drawn the frame "
        "before); %llu layers painted during the timed frames, %.1f MB of layer pages, %.1f MB "
        "of still items' pictures\n",
        f.sceneryItems, f.layers, f.liveItems, f.repeated,
        static_cast<unsigned long long>(f.layersPaintedWhileTimed),
        static_cast<double>(f.layerBytes) / (1024.0 * 1024.0),
        static_cast<double>(f.stillPictureBytes) / (1024.0 * 1024.0));
    const bench::DrawerFigures* peer = nullptr;
    const bench::DrawerFigures* one = nullptr;
    for (const bench::DrawerFigures& d : f.drawers) {
        if (d.name == "sdl_software_one_thread") peer = &d;
        if (d.name == "ours_one_band") one = &d;
    }
    for (const bench::DrawerFigures& d : f.drawers) {
        std::printf(
            "  %-24s p50 %7.2f ms  p99 %7.2f ms  (thread CPU p50 %6.2f p99 %6.2f; list p50 "
            "%5.2f p99 %5.2f)  allocations a frame %.1f, of the list %.1f\n",
            d.name.c_str(), d.p50, d.p99, d.cpuP50, d.cpuP99, d.buildP50, d.buildP99,
            d.allocationsPerFrame, d.listAllocationsPerFrame);
    }
    if (peer && one && one->p99 > 0.0 && one->p50 > 0.0 && one->cpuP50 > 0.0) {
        std::printf(
            "  SDL software / ours, one thread each: p99 %.1fx, p50 %.1fx (thread CPU p50 "
            "%.1fx)\n",
            peer->p99 / one->p99, peer->p50 / one->p50, peer->cpuP50 / one->cpuP50);
    }
    if (f.zombies > 0) {
        std::printf("  GPU path: %.1f triangles a zombie for the whole frame\n",
                    static_cast<double>(f.triangles + 2 * f.quads) / f.zombies);
    }
}
#endif

namespace {

// What the command line asked of this run, besides the benchmark library's own flags.
struct BenchOptions {
    int frames = 240;
    int bands = 0;  // the machine's own when not given
#ifdef MD_RECORDED_BATTLE
    // The upgrades that give about 40, 460 and 1,400 zombies after a minute of today's play
    // (42, 494 and 1,447 when last checked): the crowd follows the balance, so recheck the
    // counts the report prints when the spawn rules change.
    std::vector<bench::CrowdRecipe> crowds = {{"crowd_40", 2, 8.0f, 60.0f},
                                              {"crowd_460", 2, 41.0f, 60.0f},
                                              {"crowd_1400", 2, 56.0f, 60.0f}};
    std::vector<glm::ivec2> crowdSizes = {{540, 960}, {1080, 1920}};
    std::string drawerNames;
    std::string comparePrefix;
#endif
};

bool HasPrefix(const char* arg, const char* prefix) {
    return std::strncmp(arg, prefix, std::strlen(prefix)) == 0;
}

// One of this benchmark's own flags: true when `arg` was one (it is then taken out of the
// arguments the benchmark library sees); `exit` is set when the run should end with that code.
bool TakeOption(char* arg, BenchOptions& o, std::optional<int>& exit) {
    constexpr const char* kSave = "--save-frame=";
    constexpr const char* kFrames = "--frames=";
    constexpr const char* kBands = "--bands=";
    if (HasPrefix(arg, kSave)) {
        exit = SaveFrame(arg + std::strlen(kSave));
        return true;
    }
    if (HasPrefix(arg, kFrames)) {
        o.frames = std::max(1, std::atoi(arg + std::strlen(kFrames)));
        return true;
    }
    if (HasPrefix(arg, kBands)) {
        o.bands = std::clamp(std::atoi(arg + std::strlen(kBands)), 1, 64);
        return true;
    }
#ifdef MD_RECORDED_BATTLE
    constexpr const char* kCrowds = "--crowds=";
    constexpr const char* kSizes = "--crowd-sizes=";
    constexpr const char* kDrawers = "--drawers=";
    constexpr const char* kCompare = "--save-crowds=";
    if (HasPrefix(arg, kCrowds)) {
        if (!ParseCrowds(arg + std::strlen(kCrowds), o.crowds)) {
            std::fprintf(stderr, "bench_draw: --crowds wants NAME:LEVEL:UPGRADES:SECONDS,...\n");
            exit = 2;
        }
        return true;
    }
    if (HasPrefix(arg, kCompare)) {
        o.comparePrefix = arg + std::strlen(kCompare);
        return true;
    }
    if (HasPrefix(arg, kDrawers)) {
        o.drawerNames = arg + std::strlen(kDrawers);
        return true;
    }
    if (HasPrefix(arg, kSizes)) {
        o.crowdSizes.clear();
        for (char* item = std::strtok(arg + std::strlen(kSizes), ","); item;
             item = std::strtok(nullptr, ",")) {
            int w = 0, h = 0;
            if (std::sscanf(item, "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
                o.crowdSizes.push_back({w, h});
        }
        return true;
    }
#endif
    return false;
}

// Takes this benchmark's own flags out of argv; a value when the run should end at once.
std::optional<int> ParseOptions(int& argc, char** argv, BenchOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::optional<int> exit;
        if (!TakeOption(argv[i], o, exit)) continue;
        if (exit) return exit;
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    return std::nullopt;
}

struct StressScene {
    const char* name;
    glm::ivec2 size;
    engine::DrawList list;
};

// The built-in stress frame at both sizes, each timed by every drawer.
void RegisterStressScenes(std::vector<StressScene>& scenes, const std::vector<Drawer>& drawers) {
    const std::vector<glm::ivec2> sizes = {{540, 960}, {1080, 1920}};
    for (const glm::ivec2 size : sizes) {
        StressScene s{"stress", size, {}};
        bench::BuildSampleFrame(s.list, glm::vec2(size), {}, 1.7f);
        scenes.push_back(std::move(s));
    }
    for (const StressScene& scene : scenes) {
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
}

void ReportStressScenes(const PercentileReporter& reporter,
                        const std::vector<StressScene>& scenes) {
    for (const StressScene& scene : scenes) {
        const auto ours = reporter.figures.find(Name(scene.name, scene.size, "ours_bands"));
        const auto one = reporter.figures.find(Name(scene.name, scene.size, "ours_one_band"));
        const auto peer = reporter.figures.find(Name(scene.name, scene.size, "sdl_software"));
        if (ours == reporter.figures.end() || peer == reporter.figures.end()) continue;
        std::printf(
            "%s %dx%d: ours p50 %.2f ms p99 %.2f ms | one band p99 %.2f ms | SDL software p50 "
            "%.2f ms p99 %.2f ms | SDL/ours p99 %.1fx, p50 %.1fx\n",
            scene.name, scene.size.x, scene.size.y, ours->second.p50, ours->second.p99,
            one != reporter.figures.end() ? one->second.p99 : 0.0, peer->second.p50,
            peer->second.p99, ours->second.p99 > 0 ? peer->second.p99 / ours->second.p99 : 0.0,
            ours->second.p50 > 0 ? peer->second.p50 / ours->second.p50 : 0.0);
    }
}

#ifdef MD_RECORDED_BATTLE
// The recorded crowds: their pictures side by side when asked (`exit` then set), else each
// measured and reported.
void RunCrowds(const BenchOptions& o, int machineBands, std::optional<int>& exit) {
    if (!o.comparePrefix.empty()) {
        bool ok = true;
        for (const bench::CrowdRecipe& recipe : o.crowds) {
            for (const glm::ivec2 size : o.crowdSizes) {
                const std::string stem = o.comparePrefix + recipe.name + "_" +
                                         std::to_string(size.x) + "x" + std::to_string(size.y);
                ok = bench::SaveCrowdPictures(recipe, size, stem + "_shapes.png",
                                              stem + "_pictures.png") &&
                     ok;
            }
        }
        exit = ok ? 0 : 1;
        return;
    }
    std::printf("crowds: %d timed frames each, bands on this machine: %d\n", o.frames,
                machineBands);
    for (const bench::CrowdRecipe& recipe : o.crowds) {
        for (const glm::ivec2 size : o.crowdSizes) {
            ReportCrowd(
                bench::MeasureCrowd(recipe, size, o.frames, 30, machineBands, o.drawerNames));
            std::fflush(stdout);
        }
    }
    std::printf("\n");
}
#endif

}  // namespace

int main(int argc, char** argv) {
    Content::RegisterSprites();
    BenchOptions options;
    if (const std::optional<int> exit = ParseOptions(argc, argv, options)) return *exit;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    const int machineBands =
        options.bands > 0 ? options.bands : engine::BandWorkers::DefaultBands();
    const std::vector<Drawer> drawers = {
        {"ours_bands", machineBands, engine::OffscreenTriangles::Rasterizer},
        {"ours_one_band", 1, engine::OffscreenTriangles::Rasterizer},
        {"sdl_software", 1, engine::OffscreenTriangles::Sdl}};
    std::vector<StressScene> scenes;
    RegisterStressScenes(scenes, drawers);
#ifdef MD_RECORDED_BATTLE
    std::optional<int> exit;
    RunCrowds(options, machineBands, exit);
    if (exit) return *exit;
#endif
    PercentileReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nbands on this machine: %d\n", machineBands);
    ReportStressScenes(reporter, scenes);
    benchmark::Shutdown();
    return 0;
}
