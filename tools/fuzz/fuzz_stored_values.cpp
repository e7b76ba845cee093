// The stored-value read path: a store filled from the input, then every public read of the keys
// the game keeps. Each input line is "<i|f|s> <key> <value>", as a save's rows are typed values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"
#include "persistence/currency_save_controller.h"
#include "persistence/player_pref_keys.h"

namespace {

// Turns the input into typed rows in an in-memory preference store, installs that store as the
// current preferences and calls the getters on it. The values read are discarded, so a run fails
// only if a read itself crashes or trips a sanitizer. The store must be filled and installed
// before the reads, and it is taken out again at the end of each run.
void Fill(engine::PreferenceStore& store, const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A row needs a type letter, a space and at least one more character; other lines are
        // skipped.
        if (line.size() < 3 || line[1] != ' ') continue;
        // In "i coin 5" the second space is at 6, so the key is the 4 characters from 2 and the
        // value is "5". Only that space splits, so a value may hold spaces; without it the rest of
        // the line is the key and the value is empty.
        const size_t keyEnd = line.find(' ', 2);
        const std::string key =
            line.substr(2, keyEnd == std::string::npos ? std::string::npos : keyEnd - 2);
        const std::string value = keyEnd == std::string::npos ? "" : line.substr(keyEnd + 1);
        switch (line[0]) {
            // Base 0 also takes 0x and leading-zero octal forms, and text with no number gives 0.
            // 4294967295 is stored as -1.
            case 'i':
                // Wraps as a 32-bit integer column would.
                store.SetInt(key, static_cast<int>(static_cast<uint32_t>(
                                      std::strtoull(value.c_str(), nullptr, 0))));
                break;
            case 'f':
                // strtof gives infinity beyond the float range, and reads "nan".
                store.SetFloat(key, std::strtof(value.c_str(), nullptr));
                break;
            case 's':
                store.SetString(key, value);
                break;
            default:
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    Fill(*store, std::string(reinterpret_cast<const char*>(data), size));
    engine::SetPrefs(std::move(store));

    using Currency = Game::CurrencyType;
    for (Currency type : {Currency::Gold, Currency::Gem, Currency::Energy}) {
        (void)CurrencySaveController::GetCurrentAmount(type);
        (void)CurrencySaveController::HasCurrencyAmount(type, 10);
    }
    (void)PlayerPrefKeys::GetIsAudioEnabled();
    (void)PlayerPrefKeys::GetLevel();
    (void)PlayerPrefKeys::GetCoin();
    (void)PlayerPrefKeys::GetDidClaimRewardMultiplier();
    (void)PlayerPrefKeys::GetBGMClipIndex();
    (void)PlayerPrefKeys::GetLastWheelRewardDate();
    (void)PlayerPrefKeys::GetLastLoginRewardClaimDate();
    (void)PlayerPrefKeys::GetLoginRewardsDay();
    (void)PlayerPrefKeys::GetSelectedCountry();
    (void)PlayerPrefKeys::GetPlayerName();
    (void)PlayerPrefKeys::GetSelectedIcon();
    (void)PlayerPrefKeys::GetLastDailyMissionsResetDate();
    (void)PlayerPrefKeys::GetMainMissionRewardClaimed();
    (void)PlayerPrefKeys::GetMissionCompletionPercent("m0");
    (void)PlayerPrefKeys::GetMissionCompleted("m0");
    (void)PlayerPrefKeys::GetTurretSlotInfo("0");
    (void)PlayerPrefKeys::GetInventorySlotInfo("0");
    (void)PlayerPrefKeys::GetTurretSlotsPurchased();
    (void)PlayerPrefKeys::GetTurretsPurchased();
    (void)PlayerPrefKeys::GetZombieValueUpgradesPurchased();
    (void)PlayerPrefKeys::GetSpawnRateUpgradesPurchased();

    // Taken out so the next input does not start with this run's rows.
    engine::SetPrefs(nullptr);
    return 0;
}
