// Start-up: the game launched headless for one frame (`--headless --frames 1`), from exec to the
// process's exit, which bounds exec to the first frame from above, and the process's peak memory.
// A first launch makes a fresh save; a returning one opens the save a launch before it made. Each
// runs with the save folder on disk (the current folder, or MD_BENCH_DIR), where the syncs of the
// save reach the device, and in RAM (/dev/shm, when the system has it). The budgets are 50 ms to
// the first frame of a first launch, 30 ms of a returning one and 25 MB for a one-frame run; the
// report ends with each figure over its budget.
//   bench_startup [--game=PATH] [benchmark flags]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/game_process.h"

namespace {

constexpr double kFirstBudgetMs = 50.0;
constexpr double kReturningBudgetMs = 30.0;
constexpr double kBudgetMb = 25.0;

struct Launch {
    double ms = 0.0;
    double peakMb = 0.0;
    bool ok = false;
};

Launch RunOnce(const std::string& game, const std::string& saveDir) {
    const bench::GameProcess p =
        bench::RunGameProcess({game, "--headless", "--frames", "1", "--save-dir", saveDir,
                               "--offline", "--clock", "2026-06-01T10:00:00"});
    return {p.wallMs, p.peakMb, p.ok};
}

using bench::Percentile;

struct Figures {
    double p50 = 0.0, p99 = 0.0, peakMb = 0.0;
};

// One launch a timed iteration, each in a folder of its own under `root`; a returning launch's
// folder first gets its save from an untimed launch.
void OneFrameRun(benchmark::State& state, const std::string& game,
                 const std::filesystem::path& root, bool returning, Figures& figures) {
    std::vector<double> ms;
    double peak = 0.0;
    int run = 0;
    for (auto _ : state) {
        const std::string dir = (root / std::to_string(run++)).string();
        std::filesystem::create_directories(dir);
        if (returning) {
            state.PauseTiming();
            const bool made = RunOnce(game, dir).ok;
            state.ResumeTiming();
            if (!made) {
                state.SkipWithError(("the game did not run cleanly: " + game).c_str());
                break;
            }
        }
        const Launch l = RunOnce(game, dir);
        if (!l.ok) {
            state.SkipWithError(("the game did not run cleanly: " + game).c_str());
            break;
        }
        state.SetIterationTime(l.ms / 1000.0);
        ms.push_back(l.ms);
        peak = std::max(peak, l.peakMb);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    figures = {Percentile(ms, 0.5), Percentile(ms, 0.99), peak};
    state.counters["p50_ms"] = figures.p50;
    state.counters["p99_ms"] = figures.p99;
    state.counters["peak_mb"] = figures.peakMb;
}

struct Place {
    const char* name;
    std::filesystem::path folder;
};

std::vector<Place> Places() {
    const std::string tag = "md_startup_" + std::to_string(getpid());
    const char* benchDir = std::getenv("MD_BENCH_DIR");
    std::vector<Place> places = {
        {"disk",
         (benchDir ? std::filesystem::path(benchDir) : std::filesystem::current_path()) / tag}};
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) places.push_back({"ram", "/dev/shm/" + tag});
    return places;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game = MD_GAME_BINARY;
    for (int i = 1; i < argc; ++i) {
        constexpr const char* kGame = "--game=";
        if (std::strncmp(argv[i], kGame, std::strlen(kGame)) != 0) continue;
        game = argv[i] + std::strlen(kGame);
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    struct Case {
        std::string name;
        std::filesystem::path root;
        bool returning;
        double budgetMs;
        Figures figures;
    };
    std::vector<Case> cases;
    for (const Place& place : Places()) {
        cases.push_back({std::string("OneFrameRun/") + place.name + "/first",
                         place.folder / "first",
                         false,
                         kFirstBudgetMs,
                         {}});
        cases.push_back({std::string("OneFrameRun/") + place.name + "/returning",
                         place.folder / "returning",
                         true,
                         kReturningBudgetMs,
                         {}});
    }
    for (Case& c : cases) {
        benchmark::RegisterBenchmark(c.name.c_str(),
                                     [&c, &game](benchmark::State& state) {
                                         OneFrameRun(state, game, c.root, c.returning, c.figures);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30);
    }
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ec;
    for (const Place& place : Places()) std::filesystem::remove(place.folder, ec);
    for (const Case& c : cases) {
        if (c.figures.p50 == 0.0) continue;  // filtered out
        std::printf(
            "\n%s, exec to exit: p50 %.1f ms, p99 %.1f ms (budget %.0f ms to the first frame: p50 "
            "%.2fx of it); peak memory %.1f MB (budget %.0f MB: %.2fx of it)",
            c.name.c_str(), c.figures.p50, c.figures.p99, c.budgetMs, c.figures.p50 / c.budgetMs,
            c.figures.peakMb, kBudgetMb, c.figures.peakMb / kBudgetMb);
    }
    std::printf("\n");
    benchmark::Shutdown();
    return 0;
}
