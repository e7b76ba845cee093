/*
 * Calls the static preference accessors against an in-memory store and a fake clock, then compares
 * what they return with what the raw keys hold. The fixture replaces the process-wide services
 * before each test, so each one starts from an empty store at 2026-06-01 10:15:30.75. Together the
 * tests pin the key names, the defaults, which reads write their default back, and the text form
 * of dates.
 */
#include "persistence/player_pref_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/clock.h"
#include "engine/platform/localisation.h"
#include "engine/platform/memory_stores.h"

namespace {

using namespace std::chrono;

// The result is dereferenced unchecked, so the arguments must form a real date and time. The last
// one counts microseconds.
engine::LocalDateTime At(int y, int mo, int d, int h, int mi, int s, int us = 0) {
    return *engine::MakeLocalDateTime({y, mo, d, h, mi, s, us});
}

class PlayerPrefKeysTest : public ::testing::Test {
protected:
    PlayerPrefKeysTest() {
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        // The clock starts on a fraction of a second so that the tests can show dates losing it
        // when stored.
        auto fake = std::make_unique<engine::FakeClock>(At(2026, 6, 1, 10, 15, 30, 750000));
        // The raw pointer has to be taken before the move, because the clock service owns the
        // object afterwards. It is good until the destructor replaces the service.
        clock = fake.get();
        engine::SetClockService(std::move(fake));
    }
    ~PlayerPrefKeysTest() override {
        engine::SetClockService(nullptr);
        // Only one test installs a localisation, but clearing it here keeps its translation from
        // reaching the next test. The preference store needs no such step, as the constructor
        // replaces it.
        engine::SetLocalisationService(nullptr);
    }

    engine::PreferenceStore& prefs() { return engine::Prefs(); }
    engine::FakeClock* clock = nullptr;
};

TEST_F(PlayerPrefKeysTest, FreshInstallReadsDefaultsAndWritesOnlyTheKeysThatSaySo) {
    struct Case {
        const char* key;
        std::function<std::string()> read;
        std::string expected;
        // Whether reading the missing key also stores its default.
        bool writes;
    };
    // These wrappers turn each getter into one that returns text, so a single table can hold them
    // all. std::to_string gives "1" for true and "0.000000" for a float zero, which is why the
    // expected texts differ in form.
    auto str = [](auto f) { return [f] { return std::to_string(f()); }; };
    auto date = [](auto f) { return [f] { return PlayerPrefKeys::FormatDate(f()); }; };
    // The wheel date defaults to three days before the clock, 06/01 becoming 05/29, while the
    // other two dates default to the current time.
    const Case cases[] = {
        {"IsAudioEnabled", str(PlayerPrefKeys::GetIsAudioEnabled), "1", false},
        {"Level", str(PlayerPrefKeys::GetLevel), "1", true},
        {"Coin", str(PlayerPrefKeys::GetCoin), "0", true},
        {"DidClaimRewardMultiplier", str(PlayerPrefKeys::GetDidClaimRewardMultiplier), "0", false},
        {"BGMClipIndex", str(PlayerPrefKeys::GetBGMClipIndex), "0", false},
        {"LastWheelRewardDate", date(PlayerPrefKeys::GetLastWheelRewardDate), "05/29/2026 10:15:30",
         true},
        {"LastLoginRewardClaimDate", date(PlayerPrefKeys::GetLastLoginRewardClaimDate),
         "06/01/2026 10:15:30", true},
        {"LoginRewardsDay", str(PlayerPrefKeys::GetLoginRewardsDay), "0", false},
        {"SelectedCountryIndex", str(PlayerPrefKeys::GetSelectedCountry), "0", false},
        {"PlayerName", PlayerPrefKeys::GetPlayerName, "You", false},
        {"SelectedIconIndex", str(PlayerPrefKeys::GetSelectedIcon), "0", false},
        {"LastDailyMissionsResetDate", date(PlayerPrefKeys::GetLastDailyMissionsResetDate),
         "06/01/2026 10:15:30", true},
        {"MainMissionRewardClaimed", str(PlayerPrefKeys::GetMainMissionRewardClaimed), "0", false},
        {"TurretSlotsPurchased", str(PlayerPrefKeys::GetTurretSlotsPurchased), "0.000000", false},
        {"TurretsPurchased", str(PlayerPrefKeys::GetTurretsPurchased), "0.000000", false},
        {"ZombieValueUpgradesPurchased", str(PlayerPrefKeys::GetZombieValueUpgradesPurchased),
         "0.000000", false},
        {"SpawnRateUpgradesPurchased", str(PlayerPrefKeys::GetSpawnRateUpgradesPurchased),
         "0.000000", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.read(), c.expected) << c.key;
        // This must follow the read, since the read itself is what may create the key.
        EXPECT_EQ(prefs().HasKey(c.key), c.writes) << c.key;
    }
}

TEST_F(PlayerPrefKeysTest, SlotKeysDefaultToLockedBoardAndEmptyBench) {
    // The two defaults differ: -2 is SlotCode::Locked and -1 is SlotCode::Empty.
    EXPECT_EQ(PlayerPrefKeys::GetTurretSlotInfo("3"), -2);
    EXPECT_EQ(PlayerPrefKeys::GetInventorySlotInfo("3"), -1);
    EXPECT_FALSE(prefs().HasKey("tslot3"));
    EXPECT_FALSE(prefs().HasKey("islot3"));
}

TEST_F(PlayerPrefKeysTest, KeysAreComposedWithoutSeparator) {
    PlayerPrefKeys::SetMissionCompletionPercent("M1", 0.4f);
    PlayerPrefKeys::SetMissionCompleted("M1", true);
    PlayerPrefKeys::SetTurretSlotInfo("3", 10);
    PlayerPrefKeys::SetInventorySlotInfo("3", 4);

    // The fallbacks passed to the raw reads differ from the stored values, so a misspelt key fails
    // here instead of passing by chance.
    EXPECT_FLOAT_EQ(prefs().GetFloat("M1Completion", -1.0f), 0.4f);
    EXPECT_EQ(prefs().GetInt("M1Completed", -1), 1);
    EXPECT_EQ(prefs().GetInt("tslot3", 0), 10);
    EXPECT_EQ(prefs().GetInt("islot3", 0), 4);
    EXPECT_FLOAT_EQ(PlayerPrefKeys::GetMissionCompletionPercent("M1"), 0.4f);
    EXPECT_TRUE(PlayerPrefKeys::GetMissionCompleted("M1"));
    EXPECT_FALSE(PlayerPrefKeys::GetMissionCompleted("M2"));
}

TEST_F(PlayerPrefKeysTest, FlagsReadTrueOnlyForOne) {
    struct Flag {
        const char* key;
        std::function<bool()> read;
        std::function<void(bool)> write;
    };
    // The mission accessors also take an id, so lambdas bind "M7" to give them the same shape as
    // the plain flags.
    const Flag flags[] = {
        {"IsAudioEnabled", PlayerPrefKeys::GetIsAudioEnabled, PlayerPrefKeys::SetIsAudioEnabled},
        {"DidClaimRewardMultiplier", PlayerPrefKeys::GetDidClaimRewardMultiplier,
         PlayerPrefKeys::SetDidClaimRewardMultiplier},
        {"MainMissionRewardClaimed", PlayerPrefKeys::GetMainMissionRewardClaimed,
         PlayerPrefKeys::SetMainMissionRewardClaimed},
        {"M7Completed", [] { return PlayerPrefKeys::GetMissionCompleted("M7"); },
         [](bool v) { PlayerPrefKeys::SetMissionCompleted("M7", v); }},
    };
    for (const Flag& f : flags) {
        f.write(true);
        EXPECT_EQ(prefs().GetInt(f.key, -1), 1) << f.key;
        EXPECT_TRUE(f.read()) << f.key;
        f.write(false);
        EXPECT_EQ(prefs().GetInt(f.key, -1), 0) << f.key;
        EXPECT_FALSE(f.read()) << f.key;
        // Writing 2 and then -1 past the setter shows that the getter compares with 1 and does not
        // treat every nonzero number as true.
        prefs().SetInt(f.key, 2);
        EXPECT_FALSE(f.read()) << f.key;
        prefs().SetInt(f.key, -1);
        EXPECT_FALSE(f.read()) << f.key;
    }
}

TEST_F(PlayerPrefKeysTest, LevelAccessorsShareTheLevelKey) {
    PlayerPrefKeys::SetLevel(4);
    // The return value is the new level, 4 + 1 = 5, and the same number is already stored.
    EXPECT_EQ(PlayerPrefKeys::IncreaseLevel(), 5);
    EXPECT_EQ(prefs().GetInt("Level", -1), 5);
}

TEST_F(PlayerPrefKeysTest, DatesAreStoredInTheInvariantFormAndReadBackToWholeSeconds) {
    // The fraction is cut off, not rounded: 5.999999 seconds is stored as 05, not 06.
    PlayerPrefKeys::SetLastLoginRewardClaimDate(At(2026, 1, 2, 3, 4, 5, 999999));
    EXPECT_EQ(prefs().GetString("LastLoginRewardClaimDate", ""), "01/02/2026 03:04:05");
    EXPECT_EQ(PlayerPrefKeys::GetLastLoginRewardClaimDate(), At(2026, 1, 2, 3, 4, 5));

    PlayerPrefKeys::SetLastWheelRewardDate(At(2026, 6, 1, 10, 15, 30, 750000));
    EXPECT_EQ(PlayerPrefKeys::GetLastWheelRewardDate(), At(2026, 6, 1, 10, 15, 30));
}

TEST_F(PlayerPrefKeysTest, TheFirstReadFixesTheDefaultDate) {
    const auto first = PlayerPrefKeys::GetLastDailyMissionsResetDate();
    EXPECT_EQ(first, At(2026, 6, 1, 10, 15, 30));
    // Had the first read not stored its default, this one would follow the clock and give
    // 11:15:30.
    clock->Advance(3600.0);
    EXPECT_EQ(PlayerPrefKeys::GetLastDailyMissionsResetDate(), first);
}

TEST_F(PlayerPrefKeysTest, AStoredDateThatDoesNotParseReadsAsMissingAndIsRewritten) {
    // The samples include plain words, a year-first date, month 13 and a time without seconds.
    // Each one falls back to the date a missing key would give, and the bad text is replaced in
    // the store.
    for (const char* garbage :
         {"yesterday", "2026-06-01 10:00:00", "13/01/2026 10:00:00", "06/01/2026 10:00", ""}) {
        prefs().SetString("LastWheelRewardDate", garbage);
        EXPECT_EQ(PlayerPrefKeys::GetLastWheelRewardDate(), At(2026, 5, 29, 10, 15, 30)) << garbage;
        EXPECT_EQ(prefs().GetString("LastWheelRewardDate", ""), "05/29/2026 10:15:30") << garbage;
    }
    prefs().SetInt("LastLoginRewardClaimDate", 7);  // not even text
    // The fallback is this key's own default, the current time, without the three days the wheel
    // date subtracts.
    EXPECT_EQ(PlayerPrefKeys::GetLastLoginRewardClaimDate(), At(2026, 6, 1, 10, 15, 30));
}

TEST_F(PlayerPrefKeysTest, PlayerNameDefaultsToTheTranslationOfYouWithoutWritingIt) {
    auto localisation = std::make_unique<engine::Localisation>();
    // "You" is both the lookup key and the text returned when no localisation is installed.
    localisation->SetTable("German", {{"You", "Du"}});
    localisation->SetLanguage("German");
    engine::SetLocalisationService(std::move(localisation));
    EXPECT_EQ(PlayerPrefKeys::GetPlayerName(), "Du");
    // As the default is not stored, it can still follow a change of language. A name set by the
    // player replaces it.
    EXPECT_FALSE(prefs().HasKey("PlayerName"));
    PlayerPrefKeys::SetPlayerName("Ada");
    EXPECT_EQ(PlayerPrefKeys::GetPlayerName(), "Ada");
}

TEST_F(PlayerPrefKeysTest, ResetGameDataDeletesEverything) {
    PlayerPrefKeys::SetLevel(3);
    PlayerPrefKeys::SetIsAudioEnabled(false);
    // This key is written without a PlayerPrefKeys setter, so its removal shows that the reset
    // clears more than the keys set through that class.
    prefs().SetFloat("GoldCurrency", 40.0f);
    PlayerPrefKeys::ResetGameData();
    // HasKey is used because GetLevel would write the default back and so recreate the key.
    EXPECT_FALSE(prefs().HasKey("Level"));
    EXPECT_FALSE(prefs().HasKey("IsAudioEnabled"));
    EXPECT_FALSE(prefs().HasKey("GoldCurrency"));
}

}  // namespace
