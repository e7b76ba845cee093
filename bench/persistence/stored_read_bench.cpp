// What a stored value costs the frames that read it: the gold (the battle's views and prices,
// many times a frame), the level (the settings in force) and the daily missions (on every gold
// earned, and the menu's claim checks every frame), on the real store over a save file
// holding what a level-2 save holds. Reads between writes are kept by the readers; a kill's
// write makes the next read go to the store again.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/level_save_data.h"
#include "core/stored_value_reader.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "persistence/currency_save_controller.h"
#include "persistence/player_pref_keys.h"

namespace {
namespace fs = std::filesystem;

// The save of a player at level 2 after some hours: slots, counters, missions, dates, profile.
class LevelTwoSave {
public:
    LevelTwoSave() {
        const char* dir = std::getenv("MD_BENCH_DIR");
        _folder = (dir ? fs::path(dir) : fs::current_path()) / "bench_stored_reads";
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        auto file = engine::SaveFile::Open(_folder / "save.db");
        auto store = std::make_unique<engine::SqlitePreferenceStore>(file);
        store->SetInt("Level", 2);
        store->SetFloat("GoldCurrency", 146.7f);
        store->SetFloat("DiamondCurrency", 60.0f);
        for (int i = 0; i < 12; ++i) store->SetInt("tslot" + std::to_string(i), i % 5 - 1);
        for (int i = 0; i < 16; ++i) store->SetInt("islot" + std::to_string(i), -1);
        for (const char* key : {"TurretsPurchased", "TurretSlotsPurchased",
                                "ZombieValueUpgradesPurchased", "SpawnRateUpgradesPurchased"}) {
            store->SetFloat(key, 6.0f);
        }
        for (const char* mission :
             {"CompleteLevels2", "CompleteLevels5", "EarnGold500", "EarnGold5000"}) {
            store->SetFloat(std::string(mission) + "Completion", 0.5f);
            store->SetInt(std::string(mission) + "Completed", 0);
        }
        store->SetString("LastDailyMissionsResetDate", "06/04/2026 12:00:00");
        store->SetString("LastLoginRewardClaimDate", "06/04/2026 12:00:00");
        store->SetString("PlayerName", "You");
        store->SetInt("PlayerRank", 186);
        store->SetInt("PlayerScore", 71);
        engine::SetPrefs(std::move(store));
    }
    ~LevelTwoSave() {
        engine::SetPrefs(nullptr);
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }

private:
    fs::path _folder;
};

// The checked reader itself, on an accepted value: what every read paid before the readers kept
// their values (no text is made for a value that is taken).
void BM_CheckedReadOfAnAcceptedValue(benchmark::State& state) {
    LevelTwoSave save;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Game::StoredValueReader::ReadFloat("GoldCurrency", 2.0f));
        benchmark::DoNotOptimize(Game::StoredValueReader::ReadInt("Level", 1, 0));
    }
    state.SetLabel("gold and level, through the checked reader");
}
BENCHMARK(BM_CheckedReadOfAnAcceptedValue);

// The gold and the level as a frame reads them between two writes.
void BM_FrameReadsBetweenWrites(benchmark::State& state) {
    LevelTwoSave save;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold));
        benchmark::DoNotOptimize(Save::LevelSaveData::GetLevel());
    }
    state.SetLabel("gold and level, kept by their readers");
}
BENCHMARK(BM_FrameReadsBetweenWrites);

// A kill's credit, then the reads the views make of it (the twelve board slots' prices and the
// HUD's label): the write pays the store, the reads after it one checked read and the rest kept.
void BM_AKillsWriteAndTheReadsAfterIt(benchmark::State& state) {
    LevelTwoSave save;
    float gold = 146.7f;
    for (auto _ : state) {
        const engine::SaveAction frame;  // as every frame of the game is
        gold += 3.0f;
        CurrencySaveController::SetCurrencyAmount(Game::CurrencyType::Gold, gold);
        for (int reader = 0; reader < 13; ++reader) {
            benchmark::DoNotOptimize(
                CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold));
        }
    }
    state.SetLabel("one write, thirteen reads");
}
BENCHMARK(BM_AKillsWriteAndTheReadsAfterIt);

// A kill's gold as the daily missions meet it: the wallet's write of the gold, then the progress
// of every mission and the claims the main reward looks at, as each gold earned asks for them.
// The gold's write is not a mission's, so the missions' reads stay kept.
void BM_AGoldEarnedAndTheMissionReads(benchmark::State& state) {
    LevelTwoSave save;
    const std::string missions[] = {"CompleteLevels2", "CompleteLevels5", "EarnGold500",
                                    "EarnGold5000"};
    float gold = 146.7f;
    for (auto _ : state) {
        const engine::SaveAction frame;
        gold += 3.0f;
        CurrencySaveController::SetCurrencyAmount(Game::CurrencyType::Gold, gold);
        for (const std::string& id : missions) {
            benchmark::DoNotOptimize(PlayerPrefKeys::GetMissionCompletionPercent(id));
            benchmark::DoNotOptimize(PlayerPrefKeys::GetMissionCompleted(id));
        }
    }
    state.SetLabel("one write, four missions' progress and claim");
}
BENCHMARK(BM_AGoldEarnedAndTheMissionReads);

}  // namespace

BENCHMARK_MAIN();
