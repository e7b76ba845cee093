#pragma once
// PlayerPrefKeys: the keys the game keeps in the preference store, with one read and one write
// for each. Flags are stored as 1 / 0 and read true only for 1; dates as "MM/dd/yyyy HH:mm:ss"
// local time (whole seconds). The level accessors behave exactly like LevelSaveData's.
#include <string>

#include "core/preference_flag.h"
#include "core/turrets_data.h"
#include "engine/platform/clock.h"

class PlayerPrefKeys {
public:
    static constexpr const char* IsVibrationEnabled = Game::CoreKeys::IsVibrationEnabled;
    static constexpr const char* IsAudioEnabled = Game::CoreKeys::IsAudioEnabled;
    static constexpr const char* Level = Game::CoreKeys::Level;
    static constexpr const char* Coin = "Coin";
    static constexpr const char* DidClaimRewardMultiplier = "DidClaimRewardMultiplier";
    static constexpr const char* BGMClipIndex = "BGMClipIndex";
    static constexpr const char* LastWheelRewardDate = "LastWheelRewardDate";
    static constexpr const char* LastLoginRewardClaimDate = "LastLoginRewardClaimDate";
    static constexpr const char* LoginRewardsDay = "LoginRewardsDay";
    static constexpr const char* SelectedCountryIndex = "SelectedCountryIndex";
    static constexpr const char* PlayerName = "PlayerName";
    static constexpr const char* SelectedIconIndex = "SelectedIconIndex";
    static constexpr const char* LastDailyMissionsResetDate = "LastDailyMissionsResetDate";
    static constexpr const char* MainMissionRewardClaimed = "MainMissionRewardClaimed";
    static constexpr const char* TurretSlotsPurchased = "TurretSlotsPurchased";
    static constexpr const char* TurretsPurchased = "TurretsPurchased";
    static constexpr const char* ZombieValueUpgradesPurchased = "ZombieValueUpgradesPurchased";
    static constexpr const char* SpawnRateUpgradesPurchased = "SpawnRateUpgradesPurchased";
    static constexpr const char* GunTurretReached = "GunTurretReached";
    static constexpr const char* BladeTurretReached = "BladeTurretReached";

    // Fixed parts of the composed keys.
    static constexpr const char* MissionCompletionSuffix = "Completion";
    static constexpr const char* MissionCompletedSuffix = "Completed";
    static constexpr const char* TurretSlotPrefix = "tslot";
    static constexpr const char* InventorySlotPrefix = "islot";

    // Keys other components read and write themselves; listed so that the whole format is here.
    static constexpr const char* IsReviewChecked = "IsReviewChecked";
    static constexpr const char* League = "League";
    static constexpr const char* PlayerRank = "PlayerRank";
    static constexpr const char* PlayerScore = "PlayerScore";
    static constexpr const char* GoldSinceLastClimb = "GoldSinceLastClimb";
    static constexpr const char* LeaderboardClimbs = "LeaderboardClimbs";
    static constexpr const char* Quality = "Quality";
    static constexpr const char* Money = "Money";
    // The window's size, place and full-screen state (app/window_settings.h).
    static constexpr const char* WindowWidth = "WindowWidth";
    static constexpr const char* WindowHeight = "WindowHeight";
    static constexpr const char* WindowX = "WindowX";
    static constexpr const char* WindowY = "WindowY";
    static constexpr const char* WindowFullscreen = "WindowFullscreen";

    static bool GetIsAudioEnabled();
    static void SetIsAudioEnabled(bool enabled);

    // 1 when missing, written at that first read.
    static int GetLevel();
    static void SetLevel(int level);
    static int IncreaseLevel();

    // 0 when missing, written at that first read.
    static int GetCoin();
    static void SetCoin(int coin);

    static bool GetDidClaimRewardMultiplier();
    static void SetDidClaimRewardMultiplier(bool didClaim);

    static int GetBGMClipIndex();
    static void SetBGMClipIndex(int index);

    // Missing (or not a date): now minus 3 days, written at that read.
    static engine::LocalDateTime GetLastWheelRewardDate();
    static void SetLastWheelRewardDate(engine::LocalDateTime dateTime);
    // Missing (or not a date): now, written at that read.
    static engine::LocalDateTime GetLastLoginRewardClaimDate();
    static void SetLastLoginRewardClaimDate(engine::LocalDateTime dateTime);

    static int GetLoginRewardsDay();
    static void SetLoginRewardsDay(int day);

    static int GetSelectedCountry();
    static void SetSelectedCountry(int index);

    // Missing: the current language's "You" (or "You"), not written.
    static std::string GetPlayerName();
    static void SetPlayerName(const std::string& playerName);

    static int GetSelectedIcon();
    static void SetSelectedIcon(int index);

    // Missing (or not a date): now, written at that read.
    static engine::LocalDateTime GetLastDailyMissionsResetDate();
    static void SetLastDailyMissionsResetDate(engine::LocalDateTime dateTime);

    static bool GetMainMissionRewardClaimed();
    static void SetMainMissionRewardClaimed(bool claimed);

    // Under id + "Completion" / id + "Completed".
    static float GetMissionCompletionPercent(const std::string& id);
    static void SetMissionCompletionPercent(const std::string& id, float percent);
    static bool GetMissionCompleted(const std::string& id);
    static void SetMissionCompleted(const std::string& id, bool completed);

    // Slot codes (persistence/slot_code.h) under "tslot" + ID (default locked) and
    // "islot" + ID (default empty).
    static int GetTurretSlotInfo(const std::string& slotID);
    static void SetTurretSlotInfo(const std::string& slotID, int value);
    static int GetInventorySlotInfo(const std::string& slotID);
    static void SetInventorySlotInfo(const std::string& slotID, int value);

    static float GetTurretSlotsPurchased();
    static void SetTurretSlotsPurchased(float value);
    static float GetTurretsPurchased();
    static void SetTurretsPurchased(float value);
    static float GetZombieValueUpgradesPurchased();
    static void SetZombieValueUpgradesPurchased(float value);
    static float GetSpawnRateUpgradesPurchased();
    static void SetSpawnRateUpgradesPurchased(float value);

    // The highest level of the type made so far, -1 before the first. A stored value that is
    // not a whole number in -1..topLevel (the top row of the table in force) reads as -1, with a
    // warning naming the key; nothing is written by the read.
    static int GetTurretReached(TurretType type, int topLevel);
    static void SetTurretReached(TurretType type, int level);

    // Deletes every key of the store: settings, level and balances included.
    static void ResetGameData();

    // The date text form, shared by every date key.
    static std::string FormatDate(engine::LocalDateTime dateTime);
};
