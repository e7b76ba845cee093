// Peak memory of the game as a player runs it: the game itself launched from here, its peak
// resident set (`ru_maxrss`) read when it exits.
//   - WindowOneFrame: a first launch in the window at 540x960 (SDL's dummy video driver, our own
//     rasterizer) for one frame. The picture cache's pages are sized to the screen, so the figure
//     judged is the peak less the pages the game reports in its log. Budget 25 MB.
//   - SpawnRate/window|headless/N: a level-2 save holding N bought spawn-rate upgrades (and
//     nothing else), imported with `save import`, played by the automatic player for 62 s (3,720
//     frames). Budget 150 MB for the window. Kills and zombies out come from the state dump, so
//     a crowd that nobody fights shows as such.
//   bench_memory [--game=PATH] [benchmark flags]
// The machine's other programs do not change a process's own peak, so the figures hold under
// load; the window's runs are paced to 60 frames a second and take at least a minute each.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/game_process.h"

namespace {

constexpr double kOneFrameBudgetMb = 25.0;
constexpr double kSpawnRateBudgetMb = 150.0;
constexpr const char* kClock = "2026-06-01T10:00:00";

struct Run {
    bool ok = false;
    double peakMb = 0.0;
    std::string log;  // what the game wrote to its standard error
};

// The game with `args`, its output in `logFile`; SDL's dummy drivers, so no display is needed.
Run Launch(const std::string& game, std::vector<std::string> args, const std::string& logFile) {
    args.insert(args.begin(), game);
    bench::LaunchSetup setup;
    setup.stderrPath = logFile;
    setup.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    setup.replacedPrefix = "SDL_";
    const bench::GameProcess p = bench::RunGameProcess(args, setup);
    Run out;
    out.ok = p.ok;
    out.peakMb = p.peakMb;
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    out.log = text.str();
    return out;
}

// The picture pages' bytes the window reported at its end; -1 when it said nothing.
double PicturePagesMb(const std::string& log) {
    constexpr const char* kLine = "picture pages: ";
    const size_t at = log.rfind(kLine);
    if (at == std::string::npos) return -1.0;
    return std::strtod(log.c_str() + at + std::strlen(kLine), nullptr) / (1024.0 * 1024.0);
}

struct Verdict {
    std::string name;
    double mb = 0.0;
    double budgetMb = 0.0;
};
std::vector<Verdict> verdicts;

void WindowOneFrame(benchmark::State& state, const std::string& game) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("md_memory_" + std::to_string(getpid()));
    std::vector<double> judged;
    double pagesMb = 0.0, peakMb = 0.0;
    int run = 0;
    for (auto _ : state) {
        const std::filesystem::path dir = root / std::to_string(run++);
        std::filesystem::create_directories(dir);
        const Run r =
            Launch(game,
                   {"--software-renderer", "--width", "540", "--height", "960", "--frames", "1",
                    "--save-dir", dir.string(), "--offline", "--clock", kClock},
                   (dir / "log.txt").string());
        const double pages = PicturePagesMb(r.log);
        if (!r.ok || pages < 0.0) {
            state.SkipWithError("the window did not run cleanly (no display driver?)");
            break;
        }
        judged.push_back(r.peakMb - pages);
        pagesMb = std::max(pagesMb, pages);
        peakMb = std::max(peakMb, r.peakMb);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    if (judged.empty()) return;
    const double worst = *std::max_element(judged.begin(), judged.end());
    state.counters["peak_mb"] = peakMb;
    state.counters["picture_pages_mb"] = pagesMb;
    state.counters["without_pages_mb"] = worst;
    verdicts.push_back(
        {"window, one frame at 540x960, without the picture pages", worst, kOneFrameBudgetMb});
}

void SpawnRate(benchmark::State& state, const std::string& game, bool window) {
    const auto upgrades = state.range(0);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("md_memory_spawn_" + std::to_string(getpid()) + "_" + std::to_string(upgrades));
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir);
        const std::string save = (dir / "import.json").string();
        std::ofstream(save) << nlohmann::json{
            {"format", 1},
            {"prefs",
             {{{"key", "Level"}, {"type", "int"}, {"value", 2}},
              {{"key", "SpawnRateUpgradesPurchased"}, {"type", "float"}, {"value", upgrades}}}},
            {"serialized", nlohmann::json::array()}};
        const std::string saveDir = (dir / "save").string();
        if (!Launch(game, {"save", "import", save, "--save-dir", saveDir},
                    (dir / "import.txt").string())
                 .ok) {
            state.SkipWithError("save import refused the level-2 save");
            break;
        }
        // Online, as a battle needs: offline the game shows its no-connection screen instead.
        std::vector<std::string> args = {"--autoplay",
                                         "--seconds",
                                         "62",
                                         "--seed",
                                         "1",
                                         "--clock",
                                         kClock,
                                         "--save-dir",
                                         saveDir,
                                         "--dump-state",
                                         (dir / "state.json").string()};
        if (window) {
            args.insert(args.end(), {"--software-renderer", "--width", "540", "--height", "960"});
        } else {
            args.emplace_back("--headless");
        }
        const Run r = Launch(game, args, (dir / "log.txt").string());
        if (!r.ok) {
            state.SkipWithError("the battle did not run cleanly");
            break;
        }
        std::ifstream dumpFile(dir / "state.json");
        const nlohmann::json dump = nlohmann::json::parse(dumpFile, nullptr, false);
        const nlohmann::json battle =
            dump.is_object() ? dump.value("battle", nlohmann::json::object()) : nlohmann::json{};
        const double kills = battle.value("kills", -1.0);
        const double out = battle.value("zombiesOut", -1.0);
        if (out <= 0.0) {
            state.SkipWithError("no battle was fought: no zombie is out at the end");
            break;
        }
        state.counters["peak_mb"] = r.peakMb;
        state.counters["kills"] = kills;
        state.counters["zombies_out"] = out;
        if (window) {
            state.counters["picture_pages_mb"] = PicturePagesMb(r.log);
            verdicts.push_back(
                {"window, " + std::to_string(upgrades) + " spawn-rate upgrades, 62 s of autoplay",
                 r.peakMb, kSpawnRateBudgetMb});
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string game = bench::TakeGameFlag(argc, argv, MD_GAME_BINARY);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("WindowOneFrame",
                                 [&game](benchmark::State& s) { WindowOneFrame(s, game); })
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    for (const bool window : {false, true}) {
        benchmark::RegisterBenchmark(
            window ? "SpawnRate/window" : "SpawnRate/headless",
            [&game, window](benchmark::State& s) { SpawnRate(s, game, window); })
            ->ArgName("upgrades")
            ->Arg(50)
            ->Arg(80)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    for (const Verdict& v : verdicts) {
        std::printf("\n%s: %.1f MB (budget %.0f MB: %.2fx of it)", v.name.c_str(), v.mb, v.budgetMb,
                    v.mb / v.budgetMb);
    }
    std::printf("\n");
    benchmark::Shutdown();
    return 0;
}
