/*
 * Checks how purchase counters turn into prices and values, and what a purchase, a reset and a
 * read of the save do to those counters. Each value is a base times a coefficient raised to a
 * count, with base and coefficient taken from the settings of the saved level. A purchase tests
 * the stored gold, announces the spend, then moves and stores its counter; lowering the balance is
 * left to whoever listens to the spend, which is why some tests add a wallet and others do not.
 * The last tests cover the upper limits: finite prices, and the highest count a price allows
 * before it reaches the money ceiling.
 */
#include "persistence/game_economy_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/level_save_data.h"
#include "core/stored_value_reader.h"
#include "core/tuning.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/memory_stores.h"
#include "persistence/currency_save_controller.h"
#include "persistence/player_pref_keys.h"
#include "tests/engine/platform/test_support.h"

namespace {

using Value = GameEconomyManager::ValueType;
using Game::CurrencyType;
using Game::EventManager;

// Builds a game manager and an economy in a world of their own, over an in-memory store. The two
// settings differ only in the turret base cost, 2 against 100, so that price tells which of them
// is in force.
class GameEconomyManagerTest : public ::testing::Test {
protected:
    GameEconomyManagerTest() {
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        // Distinct numbers per row, so that a value read from the wrong field shows.
        level1.turretCostBase = 2.0f;
        level1.turretCostCoefficient = 1.5f;
        level1.slotCostBase = 5.0f;
        level1.slotCostCoefficient = 2.0f;
        level1.zombieValueUpgradeCostBase = 10.0f;
        level1.zombieValueUpgradeCostCoefficient = 3.0f;
        level1.zombieSpawnRateUpgradeCostBase = 12.0f;
        level1.zombieSpawnRateCostCoefficient = 1.25f;
        level1.zombieValueBase = 2.0f;
        level1.zombieValueCoefficient = 1.1f;
        level1.zombieSpawnRateBase = 1.6f;
        level1.zombieSpawnRateCoefficient = 1.2f;
        later = level1;
        later.turretCostBase = 100.0f;
        manager = &engine::GameObject::Create("GameManager").AddComponent<Game::GameManager>();
        manager->gameSettingslv1 = &level1;
        manager->gameSettingslv2 = &later;
        economy = &engine::GameObject::Create("Economy").AddComponent<GameEconomyManager>();
        economy->gameManager = manager;
        // Comes after the manager and its settings are in place. It also writes zeros to the
        // store, so the four counter keys exist before a test body starts.
        economy->Reset();
    }
    // Also runs for tests that never called AddGoldWallet; the handle is then still the default
    // one.
    ~GameEconomyManagerTest() override { EventManager::GameCurrencySpent.Unsubscribe(_wallet); }

    // Does what the gold wallet does with a spend: lower the balance and write it.
    void AddGoldWallet() {
        // MakePurchase only announces a spend, so without this listener the gold stays as it was.
        _wallet = EventManager::GameCurrencySpent.Subscribe([this](CurrencyType type, float count) {
            if (type != CurrencyType::Gold) return;
            // Setting the amount rather than spending it also raises GoldCurrencyUpdated, so
            // balance listeners run in the middle of a purchase.
            CurrencySaveController::SetCurrencyAmount(CurrencyType::Gold, Gold() - count);
        });
    }

    // Writes straight to the store, so preparing a balance announces nothing to the listeners
    // under test.
    void SetGold(float amount) { engine::Prefs().SetFloat("GoldCurrency", amount); }
    float Gold() { return CurrencySaveController::GetCurrentAmount(CurrencyType::Gold); }

    engine::World world;
    Game::GameSettings level1;
    Game::GameSettings later;
    Game::GameManager* manager = nullptr;
    GameEconomyManager* economy = nullptr;

private:
    engine::ListenerHandle _wallet;
};

// The four counts differ, so a formula using the wrong counter shows. The slot price, for example,
// is 5 * 2^3 = 40. An upgrade's price and the value it raises share one counter: a single zombie
// value upgrade gives a price of 10 * 3 = 30 and a value of 2 * 1.1 = 2.2.
TEST_F(GameEconomyManagerTest, EveryValueIsBaseTimesCoefficientToTheCount) {
    economy->turretsPurchased = 2.0f;
    economy->turretSlotsPurchased = 3.0f;
    economy->zombieValueUpgradesPurchased = 1.0f;
    economy->spawnRateUpgradesPurchased = 4.0f;
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::TurretCost), 2.0f * 2.25f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::TurretSlotCost), 40.0f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::ZombieValueUpgradeCost), 30.0f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::SpawnRateCost), 12.0f * std::pow(1.25f, 4.0f));
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::ZombieValue), 2.2f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::SpawnRate), 1.6f * std::pow(1.2f, 4.0f));
    EXPECT_EQ(economy->GetRoundedValue(Value::ZombieValue), 2);
    // A type outside the enum yields -1, which marks "no such value" and must not be taken for a
    // price.
    EXPECT_FLOAT_EQ(economy->GetRawValue(static_cast<Value>(6)), -1.0f);
}

TEST_F(GameEconomyManagerTest, TheNewAssetDefaultsHalveEveryPrice) {
    Game::GameSettings fresh;
    manager->gameSettingslv1 = &fresh;
    economy->turretsPurchased = 2.0f;
    // A coefficient below 1 makes prices fall with each purchase: two halvings take a base of 2 to
    // 0.5. The two values below have a count of zero, so they show their bare bases.
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::TurretCost), 0.5f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::ZombieValue), 2.0f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::SpawnRate), 1.6f);
}

// The settings are chosen at each read, not kept from the start: raising the saved level changes
// the next price from 2 to 100 with no call on the economy in between.
TEST_F(GameEconomyManagerTest, PricesFollowTheSettingsOfTheSavedLevel) {
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::TurretCost), 2.0f);
    Save::LevelSaveData::IncreaseLevel();
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::TurretCost), 100.0f);
}

// The balance test includes equality, so 5 gold pays a price of 5. The next slot then costs 5 * 2
// = 10.
TEST_F(GameEconomyManagerTest, AnEqualBalanceBuysAndLeavesZero) {
    AddGoldWallet();
    SetGold(5.0f);
    EXPECT_TRUE(economy->MakePurchase(Value::TurretSlotCost));
    EXPECT_FLOAT_EQ(Gold(), 0.0f);
    EXPECT_FLOAT_EQ(economy->turretSlotsPurchased, 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefKeys::GetTurretSlotsPurchased(), 1.0f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::TurretSlotCost), 10.0f);
}

TEST_F(GameEconomyManagerTest, ARefusedPurchaseMovesAndAnnouncesNothing) {
    AddGoldWallet();
    int spent = 0, slotEvents = 0;
    auto spentHandle =
        EventManager::GameCurrencySpent.Subscribe([&](CurrencyType, float) { ++spent; });
    auto slotHandle = economy->OnPurchasedTurretSlot.Subscribe([&] { ++slotEvents; });
    // Just under the slot price of 5, and so under the upgrade prices of 10 and 12 too. The turret
    // is left out of the loop because its price of 2 could be paid.
    SetGold(4.99f);

    for (Value v : {Value::TurretSlotCost, Value::ZombieValueUpgradeCost, Value::SpawnRateCost}) {
        EXPECT_FALSE(economy->MakePurchase(v));
    }
    EXPECT_EQ(spent, 0);
    EXPECT_EQ(slotEvents, 0);
    EXPECT_FLOAT_EQ(Gold(), 4.99f);
    EXPECT_FLOAT_EQ(economy->turretSlotsPurchased, 0.0f);
    EXPECT_FLOAT_EQ(economy->zombieValueUpgradesPurchased, 0.0f);
    EXPECT_FLOAT_EQ(economy->spawnRateUpgradesPurchased, 0.0f);
    // Both listeners capture locals of this test by reference, and the world outlives the test
    // body, so they are removed before those locals go.
    EventManager::GameCurrencySpent.Unsubscribe(spentHandle);
    economy->OnPurchasedTurretSlot.Unsubscribe(slotHandle);
}

TEST_F(GameEconomyManagerTest, ValuesThatAreNotPricesCannotBeBought) {
    // Far more gold than any amount involved, so a refusal can only come from the type and not
    // from the balance.
    SetGold(1000.0f);
    for (Value v : {Value::ZombieValue, Value::SpawnRate, static_cast<Value>(17)}) {
        EXPECT_FALSE(economy->MakePurchase(v));
    }
    EXPECT_FLOAT_EQ(economy->zombieValueUpgradesPurchased, 0.0f);
    EXPECT_FLOAT_EQ(economy->spawnRateUpgradesPurchased, 0.0f);
}

TEST_F(GameEconomyManagerTest, AnUpgradeMovesTheValueAndItsNextPriceTogether) {
    // No wallet is added, so the gold stays at 1000 and pays for both upgrades.
    SetGold(1000.0f);
    ASSERT_TRUE(economy->MakePurchase(Value::ZombieValueUpgradeCost));
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::ZombieValue), 2.0f * 1.1f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::ZombieValueUpgradeCost), 30.0f);
    // The other upgrade's counter has not moved, so the spawn rate is still at its base.
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::SpawnRate), 1.6f);

    ASSERT_TRUE(economy->MakePurchase(Value::SpawnRateCost));
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::SpawnRate), 1.6f * 1.2f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::SpawnRateCost), 15.0f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::ZombieValue), 2.0f * 1.1f);
}

// Pins the order inside MakePurchase. The spend is announced first, and the wallet writes 95 while
// the counter is still 0, so a balance listener reads the old price of 5. Then the counter moves
// and is stored, and only then does the slot event run, seeing a stored 1 and a price of 10. A
// display of the next price that refreshed on the balance alone would therefore show the price
// just paid.
TEST_F(GameEconomyManagerTest, BalanceListenersSeeTheOldPriceAndSlotListenersTheNewOne) {
    AddGoldWallet();
    SetGold(100.0f);
    std::vector<std::string> seen;
    auto balance = EventManager::GoldCurrencyUpdated.Subscribe([&](float amount) {
        seen.push_back(
            "balance " + std::to_string(static_cast<int>(amount)) + " price " +
            std::to_string(static_cast<int>(economy->GetRawValue(Value::TurretSlotCost))));
    });
    auto slot = economy->OnPurchasedTurretSlot.Subscribe([&] {
        seen.push_back(
            "slot stored " +
            std::to_string(static_cast<int>(PlayerPrefKeys::GetTurretSlotsPurchased())) +
            " price " +
            std::to_string(static_cast<int>(economy->GetRawValue(Value::TurretSlotCost))));
    });

    ASSERT_TRUE(economy->MakePurchase(Value::TurretSlotCost));
    EXPECT_EQ(seen, (std::vector<std::string>{"balance 95 price 5", "slot stored 1 price 10"}));
    EventManager::GoldCurrencyUpdated.Unsubscribe(balance);
    economy->OnPurchasedTurretSlot.Unsubscribe(slot);
}

TEST_F(GameEconomyManagerTest, WithoutAGoldWalletAPurchaseKeepsTheBalanceButMovesTheCounter) {
    // 3 gold covers the turret's price of 2. The purchase succeeds and is counted, though nobody
    // takes the gold.
    SetGold(3.0f);
    EXPECT_TRUE(economy->MakePurchase(Value::TurretCost));
    EXPECT_FLOAT_EQ(Gold(), 3.0f);
    EXPECT_FLOAT_EQ(economy->turretsPurchased, 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefKeys::GetTurretsPurchased(), 1.0f);
}

TEST_F(GameEconomyManagerTest, ResetReturnsEveryPriceToItsBaseAndStoresZeros) {
    SetGold(1000.0f);
    // Without a wallet the balance stays at 1000, so each of the four purchases passes and each
    // counter is above zero before the reset.
    for (Value v : {Value::TurretCost, Value::TurretSlotCost, Value::ZombieValueUpgradeCost,
                    Value::SpawnRateCost}) {
        ASSERT_TRUE(economy->MakePurchase(v));
    }
    economy->Reset();
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::TurretCost), 2.0f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::TurretSlotCost), 5.0f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::ZombieValueUpgradeCost), 10.0f);
    EXPECT_FLOAT_EQ(economy->GetRawValue(Value::SpawnRateCost), 12.0f);
    for (const char* key : {"TurretsPurchased", "TurretSlotsPurchased",
                            "ZombieValueUpgradesPurchased", "SpawnRateUpgradesPurchased"}) {
        // The key must exist and hold zero; the fallback of -1 tells a stored zero from a missing
        // one. A reset that only cleared the memory would let ReadValues bring the old counts
        // back.
        EXPECT_TRUE(engine::Prefs().HasKey(key)) << key;
        EXPECT_FLOAT_EQ(engine::Prefs().GetFloat(key, -1.0f), 0.0f) << key;
    }
}

TEST_F(GameEconomyManagerTest, ReadValuesRestoresTheCountersOfAnInterruptedBattle) {
    engine::Prefs().SetFloat("TurretsPurchased", 6.0f);
    engine::Prefs().SetFloat("SpawnRateUpgradesPurchased", 2.0f);
    // Until this call the economy still holds the zeros of the reset, as writing to the store does
    // not change its counters. The slot counter was not written here and keeps the zero stored by
    // that reset.
    economy->ReadValues();
    EXPECT_FLOAT_EQ(economy->turretsPurchased, 6.0f);
    EXPECT_FLOAT_EQ(economy->spawnRateUpgradesPurchased, 2.0f);
    EXPECT_FLOAT_EQ(economy->turretSlotsPurchased, 0.0f);
}

TEST_F(GameEconomyManagerTest, ADamagedCounterReadsAsZero) {
    // A count must be finite, whole and not negative. Each of these breaks one of those rules and
    // is read as zero, neither rounded nor clamped to a near count.
    for (float bad : {-3.0f, 2.5f, NAN, INFINITY}) {
        engine::Prefs().SetFloat("TurretsPurchased", bad);
        economy->ReadValues();
        EXPECT_FLOAT_EQ(economy->turretsPurchased, 0.0f) << bad;
    }
}

}  // namespace

namespace {

// A count at the top of what the save holds, with coefficients above 1, gives prices and values
// at the largest float: nobody can pay them and nothing turns infinite or free.
TEST_F(GameEconomyManagerTest, ValuesStayFiniteAtTheTopOfTheCount) {
    // High enough to overflow even with the smallest coefficient here: 2 * 1.1^n passes the
    // largest float at an n of about 920.
    const float top = Game::StoredValueReader::kMaxCount;
    economy->turretsPurchased = top;
    economy->turretSlotsPurchased = top;
    economy->zombieValueUpgradesPurchased = top;
    economy->spawnRateUpgradesPurchased = top;
    for (Value v : {Value::TurretCost, Value::TurretSlotCost, Value::ZombieValueUpgradeCost,
                    Value::SpawnRateCost, Value::ZombieValue, Value::SpawnRate}) {
        // Compared exactly, since the result is held at the largest float and infinity would not
        // equal it.
        EXPECT_EQ(economy->GetRawValue(v), std::numeric_limits<float>::max())
            << static_cast<int>(v);
    }
    // The largest balance a save holds cannot pay them either.
    SetGold(9.9e32f);
    AddGoldWallet();
    EXPECT_FALSE(economy->MakePurchase(Value::TurretCost));
    EXPECT_EQ(Gold(), 9.9e32f);
    // A count at the top stays there when bought once more.
    economy->turretsPurchased = top;
    // At this count a coefficient of 0.5 takes the price down to zero, so the purchase goes
    // through. The counter then has to hold at the top instead of moving past what a save can
    // hold.
    level1.turretCostCoefficient = 0.5f;
    EXPECT_TRUE(economy->MakePurchase(Value::TurretCost));
    EXPECT_EQ(economy->turretsPurchased, top);
}

}  // namespace

namespace {

// The most purchases of each price, for both shipped settings assets (and the runner levels'
// pair): the last count whose price is below the money ceiling, the next one at or above it.
TEST(MostPurchasesTest, IsTheLastCountWhosePriceStaysBelowTheMoneyCeiling) {
    // The assets are looked up under MD_SOURCE_DIR, or under the working directory when it is not
    // set.
    const char* root = std::getenv("MD_SOURCE_DIR");
    const std::filesystem::path assets = std::filesystem::path(root ? root : ".") / "assets";
    auto tuning = Game::LoadTuning(assets);
    ASSERT_TRUE(tuning.ok()) << tuning.error().ToString();
    auto runner = Game::LoadTuning(assets, assets / "runner");
    ASSERT_TRUE(runner.ok()) << runner.error().ToString();
    // Plain pointers into the two loaded results, which own the settings and must outlive this
    // array.
    const Game::GameSettings* assetsInUse[] = {
        tuning.value().level1.get(), tuning.value().laterLevels.get(), runner.value().level1.get(),
        runner.value().laterLevels.get()};
    for (const Game::GameSettings* s : assetsInUse) {
        // Each base must stand beside its own coefficient, as a mixed pair would test a price that
        // no sale uses.
        const std::pair<float, float> prices[] = {
            {s->turretCostBase, s->turretCostCoefficient},
            {s->slotCostBase, s->slotCostCoefficient},
            {s->zombieValueUpgradeCostBase, s->zombieValueUpgradeCostCoefficient},
            {s->zombieSpawnRateUpgradeCostBase, s->zombieSpawnRateCostCoefficient}};
        for (const auto& [base, coefficient] : prices) {
            SCOPED_TRACE(std::to_string(base) + " x " + std::to_string(coefficient) + "^n");
            const float n = GameEconomyManager::MostPurchases(base, coefficient);
            ASSERT_GT(n, 10.0f) << "a shipped price grows that fast?";
            EXPECT_LT(base * std::pow(coefficient, n), Game::kMoneyCeiling);
            // Holds only for a price that grows. With a coefficient of 1 or less the answer is the
            // highest count, and the price after it would still be below the ceiling, so such an
            // asset fails here.
            EXPECT_GE(base * std::pow(coefficient, n + 1.0f), Game::kMoneyCeiling);
        }
    }
    struct Case {
        float base;
        float coefficient;
        float most;
    };
    constexpr float kAll = Game::StoredValueReader::kMaxCount;
    // The first row shows that the ceiling itself is excluded: 10 * 10^31 = 10^32 is below it,
    // while one more purchase gives 10^33, which is not. A base that starts at the ceiling, or is
    // not a number, allows no purchases at all.
    const Case edges[] = {
        {10.0f, 10.0f, 31.0f},  // 10^32 is the last price below 10^33
        {2.0f, 1.0f, kAll},     // a price that never grows
        {2.0f, 0.5f, kAll},     // ... or shrinks
        {0.0f, 3.0f, kAll},     // free whatever the count
        {1e33f, 2.0f, 0.0f},    // past the ceiling from the start
        {NAN, 2.0f, 0.0f},
    };
    for (const Case& c : edges) {
        EXPECT_EQ(GameEconomyManager::MostPurchases(c.base, c.coefficient), c.most)
            << c.base << " x " << c.coefficient;
    }
}

TEST_F(GameEconomyManagerTest, AStoredCounterPastTheMostPurchasesReadsAsZeroOnce) {
    level1.zombieValueUpgradeCostBase = 10.0f;
    level1.zombieValueUpgradeCostCoefficient = 10.0f;  // the most purchases: 31
    engine::test::CapturedLog log;
    // 31 is the limit itself and is kept. 32 and 1e6 are whole, positive numbers, so it is the
    // price limit that turns them down, and they become zero instead of being cut to 31.
    const struct {
        float stored;
        float read;
    } cases[] = {{31.0f, 31.0f}, {32.0f, 0.0f}, {1e6f, 0.0f}};
    for (const auto& c : cases) {
        // Cleared for each case, so the line counts below cover this case's two reads and nothing
        // earlier.
        log.lines.clear();
        engine::Prefs().SetFloat(PlayerPrefKeys::ZombieValueUpgradesPurchased, c.stored);
        economy->ReadValues();
        EXPECT_EQ(economy->zombieValueUpgradesPurchased, c.read) << c.stored;
        EXPECT_EQ(log.lines.size(), c.read == c.stored ? 0u : 1u) << c.stored;
        economy->ReadValues();
        EXPECT_EQ(economy->zombieValueUpgradesPurchased, c.read) << "read again";
        EXPECT_LE(log.lines.size(), 1u) << "the bad value was warned about twice";
    }
    // At the most purchases the next sale would leave a count no save may hold: refused.
    economy->zombieValueUpgradesPurchased = 31.0f;
    // Enough for the next price, 10 * 10^31 = 10^32, so the refusal below comes from the count and
    // not from the balance.
    SetGold(9.9e32f);
    AddGoldWallet();
    EXPECT_FALSE(economy->MakePurchase(Value::ZombieValueUpgradeCost));
    // One below the limit the sale is allowed, at 10 * 10^30 = 10^31, and brings the count to
    // exactly 31. The refused attempt before it took no gold.
    economy->zombieValueUpgradesPurchased = 30.0f;
    EXPECT_TRUE(economy->MakePurchase(Value::ZombieValueUpgradeCost));
    EXPECT_EQ(economy->zombieValueUpgradesPurchased, 31.0f);
}

}  // namespace
