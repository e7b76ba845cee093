/*
 * Gives typed access to the player's saved settings, progress and purchase counts in the engine's
 * preference store. The range checks sit on the read side: a getter passes a default, and often
 * limits, to the shared readers, while the setters hand their value straight on. Dates are stored
 * as text, and reading a missing one also writes its default, so some getters change the store.
 * Mission progress and claims are kept in memory between writes, while the level is left entirely
 * to LevelSaveData.
 */
#include "persistence/player_pref_keys.h"

#include <chrono>
#include <limits>
#include <unordered_map>

#include "core/level_save_data.h"
#include "core/stored_value_reader.h"
#include "engine/core/log.h"
#include "engine/platform/localisation.h"
#include "persistence/slot_code.h"

namespace {

using Game::StoredValueReader;

engine::PreferenceStore& Store() { return engine::Prefs(); }

constexpr int kMaxInt = std::numeric_limits<int>::max();
// Far beyond any name a player types; what is longer is damage, not a name.
constexpr std::size_t kMaxNameBytes = 256;
// "MM/dd/yyyy HH:mm:ss" and a little room.
constexpr std::size_t kMaxDateBytes = 64;

// An index into a list (a clip, a picture, a flag) is any whole number: one outside its list is
// the list's business (the music wraps it to the first track).
int ReadIndex(const std::string& key) { return StoredValueReader::ReadInt(key, 0); }
// A day of the login track only counts up from 0.
int ReadDay(const std::string& key) { return StoredValueReader::ReadInt(key, 0, 0, kMaxInt); }

// A mission's progress and claim are asked for on every gold earned and by the menu's views each
// frame: each kept by mission id until its own key is written.
template <typename T, typename Read>
T KeptMissionValue(const std::string& id, const char* suffix, const Read& read) {
    // One map exists per value type T and its key is the mission id alone, without the suffix.
    // Progress (float) and claim (bool) therefore stay apart, but a second mission value of either
    // type would share entries with the first and needs a map of its own.
    static std::unordered_map<std::string, Game::KeptStoredValue<T>> kept;
    auto it = kept.find(id);
    if (it == kept.end()) it = kept.emplace(id, Game::KeptStoredValue<T>(id + suffix)).first;
    // The reader must use the same id + suffix the entry was built with, because a write to that
    // key is what makes the entry read again.
    return it->second.Get([&] { return read(id + suffix); });
}

// Reading has a side effect: a key that is missing is stored with the value just returned, so it
// exists from the first read on.
int GetIntWrittenAtFirstRead(const char* key, int defaultValue) {
    const int value = StoredValueReader::ReadInt(key, defaultValue);
    if (!Store().HasKey(key)) Store().SetInt(key, value);
    return value;
}

// A missing date, or one that does not parse (a hand-edited or damaged save), is replaced by
// its default, which is written back so that the next read finds a good value.
engine::LocalDateTime GetDate(const char* key, engine::LocalDateTime defaultValue) {
    if (Store().HasKey(key)) {
        const std::string text = StoredValueReader::ReadString(key, "", kMaxDateBytes);
        if (auto parsed = engine::ParseDateTime(text)) {
            return *parsed;
        }
        engine::Log::Warning("preference '", key, "' holds \"", text,
                             "\", which is not a date; it starts again from its default");
    }
    // Storing the default pins it. Callers pass a moment relative to now, which would otherwise
    // move forward with the clock at each read and never grow older.
    const std::string written = PlayerPrefKeys::FormatDate(defaultValue);
    // The result is dereferenced without a check, so whatever FormatDate writes must be text that
    // ParseDateTime accepts; change the two only together.
    Store().SetString(key, written);
    // Read back through the text form, so a fresh read equals a later one (whole seconds).
    return *engine::ParseDateTime(written);
}

// Every type other than Blade shares the gun's key, so a new turret type needs its own branch here
// or it would overwrite the gun's record.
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

int PlayerPrefKeys::GetBGMClipIndex() { return ReadIndex(BGMClipIndex); }
void PlayerPrefKeys::SetBGMClipIndex(int index) { Store().SetInt(BGMClipIndex, index); }

engine::LocalDateTime PlayerPrefKeys::GetLastWheelRewardDate() {
    // A first read on 10 March at 12:00 stores 7 March 12:00, and a read the next day still
    // returns 7 March, now four days back.
    return GetDate(LastWheelRewardDate, engine::ClockService().Now() - std::chrono::days(3));
}
void PlayerPrefKeys::SetLastWheelRewardDate(engine::LocalDateTime dateTime) {
    Store().SetString(LastWheelRewardDate, FormatDate(dateTime));
}

engine::LocalDateTime PlayerPrefKeys::GetLastLoginRewardClaimDate() {
    // With nothing stored, the moment of this first read becomes the saved claim date, although no
    // claim has been made.
    return GetDate(LastLoginRewardClaimDate, engine::ClockService().Now());
}
void PlayerPrefKeys::SetLastLoginRewardClaimDate(engine::LocalDateTime dateTime) {
    Store().SetString(LastLoginRewardClaimDate, FormatDate(dateTime));
}

int PlayerPrefKeys::GetLoginRewardsDay() { return ReadDay(LoginRewardsDay); }
void PlayerPrefKeys::SetLoginRewardsDay(int day) { Store().SetInt(LoginRewardsDay, day); }

int PlayerPrefKeys::GetSelectedCountry() { return ReadIndex(SelectedCountryIndex); }
void PlayerPrefKeys::SetSelectedCountry(int index) { Store().SetInt(SelectedCountryIndex, index); }

std::string PlayerPrefKeys::GetPlayerName() {
    // The fallback is translated anew at each call and is not stored here, so it can follow a
    // change of language while no name is saved.
    const std::string fallback = engine::LocalisationService().Translate("You", "You");
    return StoredValueReader::ReadString(PlayerName, fallback, kMaxNameBytes);
}
void PlayerPrefKeys::SetPlayerName(const std::string& playerName) {
    Store().SetString(PlayerName, playerName);
}

int PlayerPrefKeys::GetSelectedIcon() { return ReadIndex(SelectedIconIndex); }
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
    return KeptMissionValue<float>(id, MissionCompletionSuffix, [](const std::string& key) {
        // The first 0 is the default and the second the lower limit; no upper limit is passed.
        return StoredValueReader::ReadFloat(key, 0.0f, 0.0f);
    });
}
void PlayerPrefKeys::SetMissionCompletionPercent(const std::string& id, float percent) {
    Store().SetFloat(id + MissionCompletionSuffix, percent);
}
bool PlayerPrefKeys::GetMissionCompleted(const std::string& id) {
    return KeptMissionValue<bool>(id, MissionCompletedSuffix, [](const std::string& key) {
        return Game::ReadFlag(key, false);
    });
}
void PlayerPrefKeys::SetMissionCompleted(const std::string& id, bool completed) {
    Game::WriteFlag(id + MissionCompletedSuffix, completed);
}

int PlayerPrefKeys::GetTurretSlotInfo(const std::string& slotID) {
    // A slot without a saved code starts locked. Locked is also the lowest code accepted, and
    // kMaxCode the highest.
    return StoredValueReader::ReadInt(TurretSlotPrefix + slotID, SlotCode::Locked, SlotCode::Locked,
                                      SlotCode::kMaxCode);
}
void PlayerPrefKeys::SetTurretSlotInfo(const std::string& slotID, int value) {
    Store().SetInt(TurretSlotPrefix + slotID, value);
}
int PlayerPrefKeys::GetInventorySlotInfo(const std::string& slotID) {
    // Unlike a board slot, an inventory slot without a saved code starts empty, yet a stored
    // Locked is still accepted because the range begins there.
    return StoredValueReader::ReadInt(InventorySlotPrefix + slotID, SlotCode::Empty,
                                      SlotCode::Locked, SlotCode::kMaxCode);
}
void PlayerPrefKeys::SetInventorySlotInfo(const std::string& slotID, int value) {
    Store().SetInt(InventorySlotPrefix + slotID, value);
}

float PlayerPrefKeys::GetTurretSlotsPurchased() {
    // The four purchase counts are whole numbers stored as floats. These getters apply only
    // ReadCount's own limits; GameEconomyManager::ReadValues reads the same keys with a tighter
    // limit worked out from each price.
    return StoredValueReader::ReadCount(TurretSlotsPurchased);
}
void PlayerPrefKeys::SetTurretSlotsPurchased(float value) {
    Store().SetFloat(TurretSlotsPurchased, value);
}
float PlayerPrefKeys::GetTurretsPurchased() {
    return StoredValueReader::ReadCount(TurretsPurchased);
}
void PlayerPrefKeys::SetTurretsPurchased(float value) { Store().SetFloat(TurretsPurchased, value); }
float PlayerPrefKeys::GetZombieValueUpgradesPurchased() {
    return StoredValueReader::ReadCount(ZombieValueUpgradesPurchased);
}
void PlayerPrefKeys::SetZombieValueUpgradesPurchased(float value) {
    Store().SetFloat(ZombieValueUpgradesPurchased, value);
}
float PlayerPrefKeys::GetSpawnRateUpgradesPurchased() {
    return StoredValueReader::ReadCount(SpawnRateUpgradesPurchased);
}
void PlayerPrefKeys::SetSpawnRateUpgradesPurchased(float value) {
    Store().SetFloat(SpawnRateUpgradesPurchased, value);
}

int PlayerPrefKeys::GetTurretReached(TurretType type, int topLevel) {
    // Outside the table's rows (another type, a damaged save) nothing is reached.
    return Game::StoredValueReader::ReadInt(TurretReachedKey(type), -1, -1, topLevel);
}
void PlayerPrefKeys::SetTurretReached(TurretType type, int level) {
    Store().SetInt(TurretReachedKey(type), level);
}

// This empties the whole store, including keys written elsewhere, such as the balances of
// CurrencySaveController: gold then reads as its default of 2. Counters already loaded into a
// GameEconomyManager are untouched, and its next SaveValues would write them back unless its Reset
// runs as well.
void PlayerPrefKeys::ResetGameData() { Store().DeleteAll(); }
