// What a durable preference write costs: the gold balance is written at every kill.
// Runs on a file in the working folder (a real disk, unlike a RAM-backed /tmp); MD_BENCH_DIR
// chooses another folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/platform/sqlite_serialization_store.h"

namespace {
namespace fs = std::filesystem;

fs::path BenchFile(const char* name) {
    const char* dir = std::getenv("MD_BENCH_DIR");
    fs::path folder = dir ? fs::path(dir) : fs::current_path() / "bench_store_files";
    fs::create_directories(folder);
    fs::path file = folder / name;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(file) += suffix);
    return file;
}

engine::SaveDurability Durability(const benchmark::State& state) {
    return static_cast<engine::SaveDurability>(state.range(0));
}

const char* DurabilityLabel(const benchmark::State& state) {
    return Durability(state) == engine::SaveDurability::PowerLoss ? "FULL (power loss)"
                                                                  : "NORMAL (process kill)";
}

// Per-write cost in µs of wall time (a disk flush blocks the frame, it does not use the CPU),
// as a percentage of one 16.7 ms frame, and of each second of a battle with 20 kills a second
// (one balance write per kill).
class WriteTimer {
public:
    WriteTimer() : _start(std::chrono::steady_clock::now()) {}
    void Report(benchmark::State& state) const {
        double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - _start)
                .count() /
            static_cast<double>(state.iterations());
        state.counters["us_per_write"] = micros;
        state.counters["pct_of_frame_per_write"] = micros / (1e6 / 60.0) * 100.0;
        state.counters["pct_of_time_at_20_per_s"] = micros * 20.0 / 1e6 * 100.0;
    }

private:
    std::chrono::steady_clock::time_point _start;
};

void BM_SetFloatSameKey(benchmark::State& state) {
    auto file = engine::SaveFile::Open(BenchFile("same_key.db"), Durability(state));
    engine::SqlitePreferenceStore prefs(file);
    float gold = 2.0f;
    WriteTimer timer;
    for (auto _ : state) {
        gold += 3.0f;
        prefs.SetFloat("GoldCurrency", gold);
    }
    state.SetLabel(DurabilityLabel(state));
    timer.Report(state);
}
BENCHMARK(BM_SetFloatSameKey)->Arg(0)->Arg(1)->UseRealTime();

void BM_SetFloatManyKeys(benchmark::State& state) {
    auto file = engine::SaveFile::Open(BenchFile("many_keys.db"), Durability(state));
    engine::SqlitePreferenceStore prefs(file);
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back("MissionM" + std::to_string(i) + "Completion");
    size_t next = 0;
    float value = 0.0f;
    WriteTimer timer;
    for (auto _ : state) {
        prefs.SetFloat(keys[next], value);
        next = (next + 1) % keys.size();
        value += 0.25f;
    }
    state.SetLabel(DurabilityLabel(state));
    timer.Report(state);
}
BENCHMARK(BM_SetFloatManyKeys)->Arg(0)->Arg(1)->UseRealTime();

void BM_SerializationSave(benchmark::State& state) {
    auto file = engine::SaveFile::Open(BenchFile("serialized.db"), Durability(state));
    engine::SqliteSerializationStore store(file);
    int n = 0;
    WriteTimer timer;
    for (auto _ : state) {
        std::string json = "[";
        json.append(std::to_string(++n % 5)).append(",0,2,1,3]");
        store.Save("UpgradesupgradeSaveDataItems", json);
    }
    state.SetLabel(DurabilityLabel(state));
    timer.Report(state);
}
BENCHMARK(BM_SerializationSave)->Arg(0)->Arg(1)->UseRealTime();

// One frame of a busy battle: the frame's scope around the balance write of a kill, or around a
// purchase (the balance, a counter and a bench slot). The frame's commit is what costs; CPU time
// is the figure, as a flush-free commit does not wait for the disk.
void BM_FrameCommit(benchmark::State& state) {
    auto file = engine::SaveFile::Open(BenchFile("frames.db"));
    engine::SqlitePreferenceStore prefs(file);
    const bool purchase = state.range(0) == 1;
    float gold = 2.0f;
    for (auto _ : state) {
        prefs.BeginAction();
        gold += 3.0f;
        prefs.SetFloat("GoldCurrency", gold);
        if (purchase) {
            prefs.SetFloat("TurretsPurchased", gold);
            prefs.SetInt("islot3", static_cast<int>(gold) % 17);
        }
        prefs.EndAction();
    }
    state.SetLabel(purchase ? "purchase: 3 writes" : "kill: 1 write");
}
BENCHMARK(BM_FrameCommit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Reads come from the cache: what every price label does at each balance change.
void BM_GetFloatCached(benchmark::State& state) {
    auto file = engine::SaveFile::Open(BenchFile("reads.db"));
    engine::SqlitePreferenceStore prefs(file);
    prefs.SetFloat("GoldCurrency", 100.0f);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetFloat("GoldCurrency", 2.0f));
}
BENCHMARK(BM_GetFloatCached);

void BM_OpenSaveWithThousandKeys(benchmark::State& state) {
    fs::path path = BenchFile("open.db");
    {
        auto file = engine::SaveFile::Open(path);
        engine::SqlitePreferenceStore prefs(file);
        for (int i = 0; i < 1000; ++i) prefs.SetInt("islot" + std::to_string(i), i % 17);
    }
    for (auto _ : state) {
        auto file = engine::SaveFile::Open(path);
        engine::SqlitePreferenceStore prefs(file);
        benchmark::DoNotOptimize(prefs.GetInt("islot3", -1));
    }
}
BENCHMARK(BM_OpenSaveWithThousandKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

// A returning player's session on the disk: the save opened, one purchase, the save closed. The
// close is most of it: the frame log folded into the database's log, which is then flushed and
// kept (or, past its bound, copied into the file with two flushes). Wall time is the figure, as
// the flushes wait for the disk; the first session, which makes the save, is not timed.
void BM_ReturningSession(benchmark::State& state) {
    const fs::path path = BenchFile("sessions.db");
    {
        engine::SqlitePreferenceStore prefs(engine::SaveFile::Open(path));
        prefs.SetFloat("GoldCurrency", 1.0f);
    }
    float gold = 1.0f;
    for (auto _ : state) {
        auto file = engine::SaveFile::Open(path);
        engine::SqlitePreferenceStore prefs(file);
        prefs.BeginAction();
        gold += 1.0f;
        prefs.SetFloat("GoldCurrency", gold);
        prefs.SetFloat("TurretsPurchased", gold);
        prefs.SetInt("islot3", static_cast<int>(gold) % 17);
        prefs.EndAction();
    }
}
BENCHMARK(BM_ReturningSession)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
