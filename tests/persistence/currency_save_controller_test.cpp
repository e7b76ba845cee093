/*
 * Checks the static balance functions against an in-memory preference store: amounts go in through
 * the controller and are read back through it or straight from the store, while a listener records
 * what the gold event announces. The fixture installs a new store before each test, so no balance
 * carries over. Setting an amount both stores and, for gold alone, announces it; adding and
 * spending change the stored number without an announcement.
 */
#include "persistence/currency_save_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/memory_stores.h"

namespace {

using Game::CurrencyType;

class CurrencySaveControllerTest : public ::testing::Test {
protected:
    CurrencySaveControllerTest() {
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        _handle = Game::EventManager::GoldCurrencyUpdated.Subscribe(
            [this](float amount) { announced.push_back(amount); });
    }
    // Runs before the members are destroyed, so the world and its bus still exist when the
    // listener, which captures this, is removed.
    ~CurrencySaveControllerTest() override {
        Game::EventManager::GoldCurrencyUpdated.Unsubscribe(_handle);
    }

    engine::World world;  // whose bus announces the balances
    std::vector<float> announced;

private:
    engine::ListenerHandle _handle;
};

TEST_F(CurrencySaveControllerTest, AFreshInstallReadsItsDefaultsWithoutWritingThem) {
    EXPECT_FLOAT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold), 2.0f);
    EXPECT_FLOAT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gem), 0.0f);
    EXPECT_FLOAT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Energy), 0.0f);
    // Reading a default must not create the key, or a fresh install could no longer be told from a
    // saved balance.
    for (const char* key : {"GoldCurrency", "DiamondCurrency", "EnergyCurrency"}) {
        EXPECT_FALSE(engine::Prefs().HasKey(key)) << key;
    }
}

TEST_F(CurrencySaveControllerTest, EachCurrencyHasItsKey) {
    EXPECT_EQ(CurrencySaveController::GetKey(CurrencyType::Gold), "GoldCurrency");
    EXPECT_EQ(CurrencySaveController::GetKey(CurrencyType::Gem), "DiamondCurrency");
    EXPECT_EQ(CurrencySaveController::GetKey(CurrencyType::Energy), "EnergyCurrency");
    EXPECT_EQ(CurrencySaveController::GetKey(static_cast<CurrencyType>(3)), "");
}

TEST_F(CurrencySaveControllerTest, OnlyGoldBalancesAreAnnounced) {
    CurrencySaveController::SetCurrencyAmount(CurrencyType::Gem, 7.0f);
    CurrencySaveController::SetCurrencyAmount(CurrencyType::Energy, 3.0f);
    EXPECT_TRUE(announced.empty());
    // The fallback of -1 differs from the expected 7, so a missing key would fail here.
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("DiamondCurrency", -1.0f), 7.0f);

    // A negative balance is stored and announced as it is, not raised to zero.
    CurrencySaveController::SetCurrencyAmount(CurrencyType::Gold, -4.5f);
    EXPECT_EQ(announced, std::vector<float>{-4.5f});
    EXPECT_FLOAT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold), -4.5f);
}

TEST_F(CurrencySaveControllerTest, AnUnknownCurrencyReadsZeroAndWritesNothing) {
    const auto unknown = static_cast<CurrencyType>(9);
    CurrencySaveController::SetCurrencyAmount(unknown, 5.0f);
    CurrencySaveController::AddCurrencyAmount(unknown, 5);
    CurrencySaveController::SpendCurrencyAmount(unknown, 5);
    EXPECT_FLOAT_EQ(CurrencySaveController::GetCurrentAmount(unknown), 0.0f);
    EXPECT_FALSE(engine::Prefs().HasKey(""));
    EXPECT_TRUE(announced.empty());
}

TEST_F(CurrencySaveControllerTest, AddAndSpendMoveTheStoredBalanceSilently) {
    CurrencySaveController::AddCurrencyAmount(CurrencyType::Gold, 10);  // 2 + 10
    EXPECT_FLOAT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold), 12.0f);
    // An equal balance counts as enough: 12 covers 12 but not 13.
    EXPECT_TRUE(CurrencySaveController::HasCurrencyAmount(CurrencyType::Gold, 12));
    EXPECT_FALSE(CurrencySaveController::HasCurrencyAmount(CurrencyType::Gold, 13));
    // Spending does not check the balance: 12 - 15 is stored as -3, so a caller that must not
    // overdraw asks HasCurrencyAmount first.
    CurrencySaveController::SpendCurrencyAmount(CurrencyType::Gold, 15);
    EXPECT_FLOAT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold), -3.0f);
    EXPECT_TRUE(announced.empty());
}

}  // namespace
