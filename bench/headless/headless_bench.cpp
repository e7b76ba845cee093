// The headless runner playing the real game: `--headless --autoplay --seconds 600`, the automatic
// player at the menus and in the battles, at level 1 from a fresh save and at level 2 from a save
// an untimed run brought there. Each run is its own process, as the lab runs it; the figure is
// the process's CPU time (start-up and the scene build included), so that other programs on a
// busy machine do not move it, beside its wall time. The goal is 2,000 times real time by CPU.
//   bench_headless [--game=PATH] [benchmark flags]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/game_process.h"

namespace {

constexpr double kGameSeconds = 600.0;
constexpr double kGoalTimesRealTime = 2000.0;
constexpr const char* kClock = "2026-06-01T10:00:00";

struct Figures {
    double cpuMs = 0.0;
    double wallMs = 0.0;
};

std::vector<std::string> Autoplay(const std::string& game, const std::string& saveDir,
                                  std::vector<std::string> more) {
    std::vector<std::string> args = {game,   "--headless", "--autoplay", "--clock",
                                     kClock, "--save-dir", saveDir};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// `fromSave`, when not empty, is copied into each run's folder before the run (untimed).
void AutoplayRun(benchmark::State& state, const std::string& game,
                 const std::filesystem::path& root, const std::filesystem::path& fromSave,
                 const std::string& seed, Figures& figures) {
    std::vector<double> cpu;
    std::vector<double> wall;
    int run = 0;
    for (auto _ : state) {
        const std::filesystem::path dir = root / std::to_string(run++);
        state.PauseTiming();
        std::filesystem::create_directories(dir);
        if (!fromSave.empty()) std::filesystem::copy(fromSave, dir);
        state.ResumeTiming();
        const bench::GameProcess p = bench::RunGameProcess(
            Autoplay(game, dir.string(), {"--seconds", "600", "--seed", seed}));
        if (!p.ok) {
            state.SkipWithError(("the game did not run cleanly: " + game).c_str());
            break;
        }
        state.SetIterationTime(p.cpuMs / 1000.0);
        cpu.push_back(p.cpuMs);
        wall.push_back(p.wallMs);
    }
    figures = {bench::Percentile(cpu, 0.5), bench::Percentile(wall, 0.5)};
    if (figures.cpuMs > 0.0) {
        state.counters["cpu_ms"] = figures.cpuMs;
        state.counters["wall_ms"] = figures.wallMs;
        state.counters["x_real_time_cpu"] = kGameSeconds * 1000.0 / figures.cpuMs;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string game = bench::TakeGameFlag(argc, argv, MD_GAME_BINARY);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("md_headless_" + std::to_string(getpid()));
    // The level-2 save: the first battle played to its win, as a player's first session ends.
    const std::filesystem::path levelTwo = root / "level2";
    std::filesystem::create_directories(levelTwo);
    const bool made = bench::RunGameProcess(
                          Autoplay(game, levelTwo.string(), {"--seed", "3", "--until-level", "2"}))
                          .ok;
    if (!made) {
        std::fprintf(stderr, "could not bring a save to level 2 with %s\n", game.c_str());
        return 1;
    }
    struct Case {
        const char* name;
        std::filesystem::path fromSave;
        const char* seed;
        Figures figures;
    };
    std::vector<Case> cases = {{"Autoplay600s/level1", {}, "1", {}},
                               {"Autoplay600s/level2", levelTwo, "3", {}}};
    for (Case& c : cases) {
        benchmark::RegisterBenchmark(c.name,
                                     [&c, &game, &root](benchmark::State& state) {
                                         AutoplayRun(state, game, root / c.name, c.fromSave, c.seed,
                                                     c.figures);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    for (const Case& c : cases) {
        if (c.figures.cpuMs == 0.0) continue;  // filtered out
        const double times = kGameSeconds * 1000.0 / c.figures.cpuMs;
        std::printf(
            "\n%s: median CPU %.0f ms (wall %.0f ms) for %.0f game s: %.0fx real time by "
            "CPU (goal %.0fx: %.2f of it)",
            c.name, c.figures.cpuMs, c.figures.wallMs, kGameSeconds, times, kGoalTimesRealTime,
            times / kGoalTimesRealTime);
    }
    std::printf("\n");
    benchmark::Shutdown();
    return 0;
}
