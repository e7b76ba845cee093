/*
 * Drives a gold wallet, mostly through the global EventManager events, and checks its balance,
 * label, announcements and flying coins. Earned gold waits for the next update before it is
 * credited, while spent gold is taken off at once, so tests on earning call Step or Run before
 * they read the new balance. The credit does not wait for the coins to land. A separate test
 * covers the older controller, which counts one unit per coin and keeps its balance under its own
 * preference key.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/object_pool.h"
#include "core/event_manager.h"
#include "engine/ui/text.h"
#include "inventory/money_3d.h"
#include "inventory/ui_currency_controller.h"
#include "inventory_fixture.h"

namespace inventory_test {
namespace {

using Game::CurrencyType;
using Game::EventManager;

class WalletTest : public InventoryFixture {
protected:
    // The listener joins before SetGold, and the clear drops whatever that call announced, so each
    // test starts at 100 gold with an empty list.
    void SetUp() override {
        Build();
        _handle = EventManager::GoldCurrencyUpdated.Subscribe(
            std::function<void(float)>([this](float amount) { announced.push_back(amount); }));
        SetGold(100.0f);
        announced.clear();
    }
    // The event is static and its listener captures this fixture, so it must be removed before the
    // fixture goes.
    void TearDown() override { EventManager::GoldCurrencyUpdated.Unsubscribe(_handle); }

    Casual::Scripts::CurrencyController& wallet() { return *panel.wallet; }
    const std::string& label() { return wallet().currencyText->text(); }
    ObjectPool& coins() { return *wallet().moneyPool; }

    std::vector<float> announced;

private:
    engine::ListenerHandle _handle;
};

TEST_F(WalletTest, KillCreditsOnTheNextUpdateWithoutCoins) {
    // The count of 0 asks for no coins; the last argument is the amount.
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec3(1.0f, 2.0f, 0.0f), 0, 25.0f);
    EXPECT_FLOAT_EQ(Gold(), 100.0f);
    EXPECT_EQ(label(), "100");
    Step();
    EXPECT_FLOAT_EQ(Gold(), 125.0f);
    EXPECT_FLOAT_EQ(wallet().currencyAmount(), 125.0f);
    EXPECT_EQ(label(), "125");
    EXPECT_EQ(announced, std::vector<float>{125.0f});
    EXPECT_EQ(coins().OutCount(), 0);
}

TEST_F(WalletTest, TwoCreditsInOneFrameBothLandInOrder) {
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec3(0.0f), 0, 900.0f);
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec2(0.5f), 0, 20.0f);
    Step();
    EXPECT_FLOAT_EQ(Gold(), 1020.0f);
    EXPECT_EQ(label(), "1.02K");
    // 100 + 900, then + 20: the credits are announced one by one, not merged.
    EXPECT_EQ(announced, (std::vector<float>{1000.0f, 1020.0f}));
}

TEST_F(WalletTest, OtherCurrenciesLeaveTheGoldWalletAlone) {
    // Read first because the gem balance need not start at zero; 30 earned and 10 spent leave it
    // 20 higher.
    const float gems = CurrencySaveController::GetCurrentAmount(CurrencyType::Gem);
    EventManager::OnGameCurrencyEarned(CurrencyType::Gem, glm::vec2(0.5f), 5, 30.0f);
    EventManager::OnGameCurrencyEarned(CurrencyType::Energy, glm::vec3(0.0f), 0, 30.0f);
    EventManager::OnGameCurrencySpent(CurrencyType::Gem, 10.0f);
    Step();
    EXPECT_FLOAT_EQ(Gold(), 100.0f);
    EXPECT_EQ(label(), "100");
    // The model keeps the gems; the gold display shows none of it and flies no coin for them.
    EXPECT_FLOAT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gem), gems + 20.0f);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(coins().OutCount(), 0);
}

TEST_F(WalletTest, SpendingLowersTheBalanceAtOnce) {
    EventManager::OnGameCurrencySpent(CurrencyType::Gold, 30.5f);
    EXPECT_FLOAT_EQ(Gold(), 69.5f);
    // The label rounds the half up while the balance keeps 69.5.
    EXPECT_EQ(label(), "70");
    EXPECT_EQ(announced, std::vector<float>{69.5f});
}

TEST_F(WalletTest, LabelUsesTheMoneyText) {
    struct Case {
        float balance;
        const char* text;
    };
    const Case cases[] = {
        {999.0f, "999"}, {1000.0f, "1.00K"}, {999999.0f, "1000.00K"}, {0.0f, "0"}};
    for (const Case& c : cases) {
        SetGold(c.balance);
        EXPECT_EQ(label(), c.text);
    }
}

TEST_F(WalletTest, ViewportCoinsReturnWhenTheirFlightEnds) {
    // 60 is the whole credit, not the amount per coin: three coins bring the balance from 100 to
    // 160.
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec2(0.5f, 0.5f), 3, 60.0f);
    EXPECT_EQ(coins().OutCount(), 3);
    Step();
    // Credited long before the coins land.
    EXPECT_FLOAT_EQ(Gold(), 160.0f);
    Run(1.2f);
    EXPECT_EQ(coins().OutCount(), 3);
    Run(0.15f);
    // Back at 1.3 s although the scale tweens run until 1.5 s.
    EXPECT_EQ(coins().OutCount(), 0);
}

TEST_F(WalletTest, WorldCoinsReturnAfterTheLongerTween) {
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec3(0.0f, 2.0f, 0.0f), 2, 10.0f);
    EXPECT_EQ(coins().OutCount(), 2);
    // Still out at 1.4 s and back by 1.55 s, so coins launched from a world position stay out
    // longer than the 1.3 s of the viewport ones.
    Run(1.4f);
    EXPECT_EQ(coins().OutCount(), 2);
    Run(0.15f);
    EXPECT_EQ(coins().OutCount(), 0);
    EXPECT_FLOAT_EQ(Gold(), 110.0f);
}

TEST_F(WalletTest, NoAnimCreditAndBattleResetGoThroughTheWallet) {
    wallet().wallet->Credit(CurrencyType::Gold, -40.0f);
    EXPECT_FLOAT_EQ(Gold(), 60.0f);
    EXPECT_EQ(label(), "60");
    // The battle's reset of the money lands on the start amount.
    field.gameplayController->ResetMoney();
    EXPECT_FLOAT_EQ(Gold(), settings.startMoney);
    EXPECT_FLOAT_EQ(wallet().currencyAmount(), settings.startMoney);
}

TEST_F(WalletTest, ARebuiltSceneLeavesNoListenerBehind) {
    TearDownWorld();
    // Raising with the old wallet gone must reach nobody.
    EventManager::OnGameCurrencySpent(CurrencyType::Gold, 1.0f);
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec3(0.0f), 0, 1.0f);
    EXPECT_EQ(EventManager::GameCurrencySpent.ListenerCount(), 0u);
    Build();
    // Exactly one, so the new wallet is subscribed and the old one did not stay beside it.
    EXPECT_EQ(EventManager::GameCurrencySpent.ListenerCount(), 1u);
}

TEST(OlderWalletTest, BurstCreditsOneCoinEachAndKeepsItsOwnBalance) {
    engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
    // Seeded before the scene loads, so the controller starts from 7.
    engine::Prefs().SetInt(UI::CurrencyController::Money, 7);
    {
        engine::Engine runtime;
        engine::World& world = runtime.world();
        UI::CurrencyController* older = nullptr;
        world.RegisterScene("Main", [&](engine::Scene& scene) {
            engine::GameObject& go = scene.CreateGameObject("OlderWallet");
            go.AddComponent<engine::RectTransform>();
            auto& pool =
                scene.CreateGameObject("Coins", &go.transform()).AddComponent<Money3DPool>();
            pool.poolParent = &pool.transform();
            pool.poolObject = [](engine::Transform* parent) {
                return &engine::GameObject::Create("Coin", parent).AddComponent<Money3D>();
            };
            older = &go.AddComponent<UI::CurrencyController>();
            older->moneyPool = &pool;
        });
        world.LoadScene("Main");
        runtime.Tick(1.0f / 60.0f);
        EXPECT_EQ(older->currencyAmount(), 7);
        older->AddMoney3D(glm::vec3(0.0f), 4);
        older->AddMoney3D(glm::vec3(0.0f), 0);
        EXPECT_EQ(older->moneyPool->OutCount(), 4);
        // Four seconds of frames, enough for the four coins to land: 7 + 4 = 11.
        for (int i = 0; i < 240; ++i) runtime.Tick(1.0f / 60.0f);
        EXPECT_EQ(older->currencyAmount(), 11);
        EXPECT_EQ(older->moneyPool->OutCount(), 0);
        // This gold is stored apart from the older balance and does not take in the four coins.
        EXPECT_FLOAT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold), 2.0f);
    }
    // Read after the engine is destroyed, so the balance must have reached the store by then.
    EXPECT_EQ(engine::Prefs().GetInt(UI::CurrencyController::Money, 0), 11);
}

}  // namespace
}  // namespace inventory_test
