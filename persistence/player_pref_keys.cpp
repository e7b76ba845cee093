#include "persistence/player_pref_keys.h"

#include <chrono>
#include <climits>

#include "core/level_save_data.h"
#include "engine/core/log.h"
#include "engine/platform/localisation.h"
#include "persistence/slot_code.h"

namespace {

engine::PreferenceStore& Store() { return engine::Prefs(); }

int GetIntWrittenAtFirstRead(const char* key, int defaultValue) {
    if (!Store().HasKey(key)) {
        Store().SetInt(key, defaultValue);
        return defaultValue;
    }
    return Store().GetInt(key, defaultValue);
}

// A missing date, or one that does not parse (a hand-edited or damaged save), is replaced by
// its default, which is written back so that the next read finds a good value.
engine::LocalDateTime GetDate(const char* key, engine::LocalDateTime defaultValue) {
    if (Store().HasKey(key)) {
        const std::string text = Store().GetString(key, "");
        if (auto parsed = engine::ParseDateTime(text)) {
            return *parsed;
        }
        engine::Log::Warning("preference '", key, "' holds \"", text,
                             "\", which is not a date; it starts again from its default");
    }
    const std::string written = PlayerPrefKeys::FormatDate(defaultValue);
    Store().SetString(key, written);
    // Read back through the text form, so a fresh read equals a later one (whole seconds).
    return *engine::ParseDateTime(written);
}

// An int key whose value must lie in [low, high]; anything else (another type, out of range)
// is the default, with a warning, so a damaged save cannot unlock what was never reached.
int GetIntInRange(const char* key, int low, int high, int defaultValue) {
    if (!Store().HasKey(key)) return defaultValue;
    const int value = Store().GetInt(key, INT_MIN);
    if (value == INT_MIN) {
        engine::Log::Warning("preference '", key, "' does not hold a whole number; it reads as ",
                             defaultValue);
        return defaultValue;
    }
    if (value < low || value > high) {
        engine::Log::Warning("preference '", key, "' holds ", value, ", outside ", low, "..", high,
                             "; it reads as ", defaultValue);
        return defaultValue;
    }
    return value;
}

const char* TurretReachedKey(TurretType type) {
    return type == TurretType::Blade ? PlayerPrefKeys::BladeTurretReached
                                     : PlayerPrefKeys::GunTurretReached;
}

}  // namespace

std::string PlayerPrefKeys::FormatDate(engine::LocalDateTime dateTime) {
    return engine::FormatDateTime(dateTime);
}

bool PlayerPrefKeys::GetIsAudioEnabled() { return Game::ReadFlag(IsAudioEnabled, true); }
void PlayerPrefKeys::SetIsAudioEnabled(bool enabled) { Game::WriteFlag(IsAudioEnabled, enabled); }

int PlayerPrefKeys::GetLevel() { return Save::LevelSaveData::GetLevel(); }
void PlayerPrefKeys::SetLevel(int level) { Save::LevelSaveData::SetLevel(level); }
int PlayerPrefKeys::IncreaseLevel() { return Save::LevelSaveData::IncreaseLevel(); }

int PlayerPrefKeys::GetCoin() { return GetIntWrittenAtFirstRead(Coin, 0); }
void PlayerPrefKeys::SetCoin(int coin) { Store().SetInt(Coin, coin); }

bool PlayerPrefKeys::GetDidClaimRewardMultiplier() {
    return Game::ReadFlag(DidClaimRewardMultiplier, false);
}
void PlayerPrefKeys::SetDidClaimRewardMultiplier(bool didClaim) {
    Game::WriteFlag(DidClaimRewardMultiplier, didClaim);
}

int PlayerPrefKeys::GetBGMClipIndex() { return Store().GetInt(BGMClipIndex, 0); }
void PlayerPrefKeys::SetBGMClipIndex(int index) { Store().SetInt(BGMClipIndex, index); }

engine::LocalDateTime PlayerPrefKeys::GetLastWheelRewardDate() {
    return GetDate(LastWheelRewardDate, engine::ClockService().Now() - std::chrono::days(3));
}
void PlayerPrefKeys::SetLastWheelRewardDate(engine::LocalDateTime dateTime) {
    Store().SetString(LastWheelRewardDate, FormatDate(dateTime));
}

engine::LocalDateTime PlayerPrefKeys::GetLastLoginRewardClaimDate() {
    return GetDate(LastLoginRewardClaimDate, engine::ClockService().Now());
}
void PlayerPrefKeys::SetLastLoginRewardClaimDate(engine::LocalDateTime dateTime) {
    Store().SetString(LastLoginRewardClaimDate, FormatDate(dateTime));
}

int PlayerPrefKeys::GetLoginRewardsDay() { return Store().GetInt(LoginRewardsDay, 0); }
void PlayerPrefKeys::SetLoginRewardsDay(int day) { Store().SetInt(LoginRewardsDay, day); }

int PlayerPrefKeys::GetSelectedCountry() { return Store().GetInt(SelectedCountryIndex, 0); }
void PlayerPrefKeys::SetSelectedCountry(int index) { Store().SetInt(SelectedCountryIndex, index); }

std::string PlayerPrefKeys::GetPlayerName() {
    if (Store().HasKey(PlayerName)) {
        return Store().GetString(PlayerName, "");
    }
    return engine::LocalisationService().Translate("You", "You");
}
void PlayerPrefKeys::SetPlayerName(const std::string& playerName) {
    Store().SetString(PlayerName, playerName);
}

int PlayerPrefKeys::GetSelectedIcon() { return Store().GetInt(SelectedIconIndex, 0); }
void PlayerPrefKeys::SetSelectedIcon(int index) { Store().SetInt(SelectedIconIndex, index); }

engine::LocalDateTime PlayerPrefKeys::GetLastDailyMissionsResetDate() {
    return GetDate(LastDailyMissionsResetDate, engine::ClockService().Now());
}
void PlayerPrefKeys::SetLastDailyMissionsResetDate(engine::LocalDateTime dateTime) {
    Store().SetString(LastDailyMissionsResetDate, FormatDate(dateTime));
}

bool PlayerPrefKeys::GetMainMissionRewardClaimed() {
    return Game::ReadFlag(MainMissionRewardClaimed, false);
}
void PlayerPrefKeys::SetMainMissionRewardClaimed(bool claimed) {
    Game::WriteFlag(MainMissionRewardClaimed, claimed);
}

float PlayerPrefKeys::GetMissionCompletionPercent(const std::string& id) {
    return Store().GetFloat(id + MissionCompletionSuffix, 0.0f);
}
void PlayerPrefKeys::SetMissionCompletionPercent(const std::string& id, float percent) {
    Store().SetFloat(id + MissionCompletionSuffix, percent);
}
bool PlayerPrefKeys::GetMissionCompleted(const std::string& id) {
    return Game::ReadFlag(id + MissionCompletedSuffix, false);
}
void PlayerPrefKeys::SetMissionCompleted(const std::string& id, bool completed) {
    Game::WriteFlag(id + MissionCompletedSuffix, completed);
}

int PlayerPrefKeys::GetTurretSlotInfo(const std::string& slotID) {
    return Store().GetInt(TurretSlotPrefix + slotID, SlotCode::Locked);
}
void PlayerPrefKeys::SetTurretSlotInfo(const std::string& slotID, int value) {
    Store().SetInt(TurretSlotPrefix + slotID, value);
}
int PlayerPrefKeys::GetInventorySlotInfo(const std::string& slotID) {
    return Store().GetInt(InventorySlotPrefix + slotID, SlotCode::Empty);
}
void PlayerPrefKeys::SetInventorySlotInfo(const std::string& slotID, int value) {
    Store().SetInt(InventorySlotPrefix + slotID, value);
}

float PlayerPrefKeys::GetTurretSlotsPurchased() {
    return Store().GetFloat(TurretSlotsPurchased, 0.0f);
}
void PlayerPrefKeys::SetTurretSlotsPurchased(float value) {
    Store().SetFloat(TurretSlotsPurchased, value);
}
float PlayerPrefKeys::GetTurretsPurchased() { return Store().GetFloat(TurretsPurchased, 0.0f); }
void PlayerPrefKeys::SetTurretsPurchased(float value) { Store().SetFloat(TurretsPurchased, value); }
float PlayerPrefKeys::GetZombieValueUpgradesPurchased() {
    return Store().GetFloat(ZombieValueUpgradesPurchased, 0.0f);
}
void PlayerPrefKeys::SetZombieValueUpgradesPurchased(float value) {
    Store().SetFloat(ZombieValueUpgradesPurchased, value);
}
float PlayerPrefKeys::GetSpawnRateUpgradesPurchased() {
    return Store().GetFloat(SpawnRateUpgradesPurchased, 0.0f);
}
void PlayerPrefKeys::SetSpawnRateUpgradesPurchased(float value) {
    Store().SetFloat(SpawnRateUpgradesPurchased, value);
}

int PlayerPrefKeys::GetTurretReached(TurretType type, int topLevel) {
    return GetIntInRange(TurretReachedKey(type), -1, topLevel, -1);
}
void PlayerPrefKeys::SetTurretReached(TurretType type, int level) {
    Store().SetInt(TurretReachedKey(type), level);
}

void PlayerPrefKeys::ResetGameData() { Store().DeleteAll(); }
