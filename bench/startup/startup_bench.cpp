// Start-up: the game launched headless for one frame (`--headless --frames 1`), from exec to the
// process's exit, which bounds exec to the first frame from above, and the process's peak memory.
// A first launch makes a fresh save. A returning one opens a save as a player comes back to it:
// made by a first launch, then played (the played session keeps the database's log beside the
// file, which the returning launch reads back); "returning-long" opens one played over enough
// sessions that the kept log is near its bound. Each runs with the save folder on disk (the current
// folder, or MD_BENCH_DIR), where the syncs of the save reach the device, and in RAM (/dev/shm,
// when the system has it). The budgets are 50 ms to the first frame of a first launch, 30 ms of a
// returning one and 25 MB for a one-frame run; the report ends with each figure over its budget.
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
    double cpuMs = 0.0;  // the process's own, user and system: the load of others left out
    double peakMb = 0.0;
    bool ok = false;
};

// A one-frame launch, or with `played` half a minute of the automatic player's game.
Launch RunOnce(const std::string& game, const std::string& saveDir, bool played = false) {
    std::vector<std::string> args = {game,        "--headless", "--save-dir",         saveDir,
                                     "--offline", "--clock",    "2026-06-01T10:00:00"};
    if (played) {
        args.insert(args.end(), {"--autoplay", "--seconds", "30"});
    } else {
        args.insert(args.end(), {"--frames", "1"});
    }
    const bench::GameProcess p = bench::RunGameProcess(args);
    return {p.wallMs, p.cpuMs, p.peakMb, p.ok};
}

using bench::Percentile;

struct Figures {
    double p50 = 0.0, p99 = 0.0, cpuP50 = 0.0, peakMb = 0.0;
};

// How many played sessions a save has behind it before the timed launch.
enum class History { None = 0, OneSession = 1, LogNearItsBound = 2 };

// A save made by a first launch and then played: once, or until the kept log beside it is near
// its 1 MB bound (a session of play adds a few pages to it). False when a launch failed.
bool MakeSave(const std::string& game, const std::filesystem::path& dir, History history) {
    if (!RunOnce(game, dir.string()).ok) return false;
    const std::filesystem::path log = dir / "save.db-wal";
    for (int session = 0; session < 400; ++session) {
        if (!RunOnce(game, dir.string(), true).ok) return false;
        if (history == History::OneSession) return true;
        std::error_code ec;
        if (std::filesystem::file_size(log, ec) > 900 * 1024 && !ec) return true;
    }
    return true;
}

// One launch a timed iteration, each in a folder of its own under `root`; a returning launch's
// folder first gets a copy of a save made once, untimed.
void OneFrameRun(benchmark::State& state, const std::string& game,
                 const std::filesystem::path& root, History history, Figures& figures) {
    std::vector<double> ms;
    std::vector<double> cpuMs;
    double peak = 0.0;
    int run = 0;
    const std::filesystem::path made = root / "made";
    if (history != History::None && !MakeSave(game, made, history)) {
        state.SkipWithError(("the game did not run cleanly: " + game).c_str());
    }
    for (auto _ : state) {
        const std::string dir = (root / std::to_string(run++)).string();
        std::filesystem::create_directories(dir);
        if (history != History::None) {
            state.PauseTiming();
            std::error_code ec;
            std::filesystem::copy(made, dir, std::filesystem::copy_options::recursive, ec);
            state.ResumeTiming();
            if (ec) {
                state.SkipWithError(("the save could not be copied: " + ec.message()).c_str());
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
        cpuMs.push_back(l.cpuMs);
        peak = std::max(peak, l.peakMb);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    figures = {Percentile(ms, 0.5), Percentile(ms, 0.99), Percentile(cpuMs, 0.5), peak};
    state.counters["p50_ms"] = figures.p50;
    state.counters["p99_ms"] = figures.p99;
    state.counters["cpu_p50_ms"] = figures.cpuP50;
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
    const std::string game = bench::TakeGameFlag(argc, argv, MD_GAME_BINARY);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    struct Case {
        std::string name;
        std::filesystem::path root;
        History history;
        double budgetMs;
        Figures figures;
    };
    struct Kind {
        const char* name;
        History history;
        double budgetMs;
    };
    static constexpr Kind kKinds[] = {
        {"first", History::None, kFirstBudgetMs},
        {"returning", History::OneSession, kReturningBudgetMs},
        {"returning-long", History::LogNearItsBound, kReturningBudgetMs}};
    std::vector<Case> cases;
    for (const Place& place : Places()) {
        for (const Kind& kind : kKinds) {
            cases.push_back({std::string("OneFrameRun/") + place.name + "/" + kind.name,
                             place.folder / kind.name,
                             kind.history,
                             kind.budgetMs,
                             {}});
        }
    }
    for (Case& c : cases) {
        benchmark::RegisterBenchmark(c.name.c_str(),
                                     [&c, &game](benchmark::State& state) {
                                         OneFrameRun(state, game, c.root, c.history, c.figures);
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
            "\n%s, exec to exit: p50 %.1f ms, p99 %.1f ms, process CPU p50 %.1f ms (budget %.0f "
            "ms to the first frame: p50 %.2fx of it); peak memory %.1f MB (budget %.0f MB: %.2fx "
            "of it)",
            c.name.c_str(), c.figures.p50, c.figures.p99, c.figures.cpuP50, c.budgetMs,
            c.figures.p50 / c.budgetMs, c.figures.peakMb, kBudgetMb, c.figures.peakMb / kBudgetMb);
    }
    std::printf("\n");
    benchmark::Shutdown();
    return 0;
}
