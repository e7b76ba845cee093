/*
 * Checks what gold can buy on the battle screen: turrets, the two upgrades and the next level.
 * Gold is set through the wallet, which refreshes the buttons, labels and locks at once, and
 * purchases are made by tapping or by calling the click handler directly. The results are read
 * from the economy's prices and counters, the bench slots and their stored codes.
 */
#include <gtest/gtest.h>

#include "core/level_save_data.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "inventory/big_number_converter.h"
#include "inventory/next_level_button.h"
#include "inventory_fixture.h"

namespace inventory_test {
namespace {

using ValueType = GameEconomyManager::ValueType;
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

class ShopTest : public InventoryFixture {
protected:
    void SetUp() override { Build(); }

    // Ties a button to the price it charges and to the label and lock that show it, so the same
    // checks run over all three purchases.
    struct Purchase {
        const char* name;
        ValueType price;
        engine::Button* button;
        engine::Text* label;
        engine::GameObject* lock;
    };
    // Hands out plain pointers into the live scene, so the list is good only while that scene
    // stands.
    std::vector<Purchase> Purchases() {
        InventoryController& shop = *panel.inventory;
        return {{"buyButton", ValueType::TurretCost, shop.buyButton.Get(), shop.buyButtonText.Get(),
                 shop.buyButtonLock.Get()},
                {"zombieValueButton", ValueType::ZombieValueUpgradeCost,
                 shop.earningUpgradeButton.Get(), shop.earningUpgradeButtonText.Get(),
                 shop.earningUpgradeButtonLock.Get()},
                {"spawnRateButton", ValueType::SpawnRateCost, shop.spawnRateUpgradeButton.Get(),
                 shop.spawnRateUpgradeButtonText.Get(), shop.spawnRateUpgradeButtonLock.Get()}};
    }
    float Price(ValueType type) const { return field.economy->GetRawValue(type); }
};

TEST_F(ShopTest, ButtonsArePressableAndWhiteExactlyAtThePrice) {
    for (const Purchase& p : Purchases()) {
        // The lock beside the price says what the red says, in shape.
        ASSERT_NE(p.lock, nullptr) << p.name;
        // Just under the price, for example 1.99 for a turret at 2. No frame runs between the gold
        // change and the checks, so the refresh has to come from the wallet change itself.
        SetGold(Price(p.price) - 0.01f);
        EXPECT_FALSE(p.button->interactable) << p.name;
        EXPECT_EQ(p.label->color, kRed) << p.name;
        EXPECT_TRUE(p.lock->activeSelf()) << p.name;
        // Having exactly the price is enough.
        SetGold(Price(p.price));
        EXPECT_TRUE(p.button->interactable) << p.name;
        EXPECT_EQ(p.label->color, kWhite) << p.name;
        EXPECT_FALSE(p.lock->activeSelf()) << p.name;
        SetGold(Price(p.price) - 0.01f);
        EXPECT_TRUE(p.lock->activeSelf()) << p.name << ": the lock comes back when gold falls";
        EXPECT_EQ(p.label->text(), BigNumberConverter::ConvertBigNumber(Price(p.price), 2, "$"))
            << p.name;
    }
    EXPECT_EQ(panel.inventory->buyButtonText->text(), "$2");
    EXPECT_EQ(panel.inventory->earningUpgradeButtonText->text(), "$10");
}

TEST_F(ShopTest, PressingAtExactlyThePriceBuysAndSpendsItAll) {
    for (const Purchase& p : Purchases()) {
        // Kept from before the tap, because the purchase changes the price.
        const float price = Price(p.price);
        SetGold(price);
        Tap(p.name);
        EXPECT_FLOAT_EQ(Gold(), 0.0f) << p.name;
        EXPECT_LT(Price(p.price), price) << p.name;  // the next one costs its coefficient more
        // The label shows the new price.
        EXPECT_EQ(p.label->text(), BigNumberConverter::ConvertBigNumber(Price(p.price), 2, "$"))
            << p.name;
    }
    // Each counter moved by one, so no purchase was counted twice or under another button.
    EXPECT_EQ(field.economy->turretsPurchased, 1.0f);
    EXPECT_EQ(field.economy->zombieValueUpgradesPurchased, 1.0f);
    EXPECT_EQ(field.economy->spawnRateUpgradesPurchased, 1.0f);
    EXPECT_FLOAT_EQ(Price(ValueType::ZombieValue), 1.0f);
    EXPECT_FLOAT_EQ(Price(ValueType::SpawnRate), 0.8f);
}

TEST_F(ShopTest, ShortGoldBuysNothing) {
    SetGold(1.0f);
    Tap("buyButton");
    // The handler is called directly because a greyed-out button would stop the tap before it got
    // there. It has to check the gold itself: 1 is short of the price of 2.
    panel.inventory->OnClickedBuyButton();
    EXPECT_FLOAT_EQ(Gold(), 1.0f);
    EXPECT_EQ(field.economy->turretsPurchased, 0.0f);
    EXPECT_TRUE(Bench(0).IsSlotEmpty());
}

TEST_F(ShopTest, BoughtTurretFliesToTheFirstFreeBenchSlot) {
    PutOnBench(0, TurretType::Gun, 2);
    SetGold(10.0f);
    Tap("buyButton");
    // Slot 0 is taken, so the turret goes to slot 1. The slot counts as filled and its code is
    // stored while the card is still flying, so another purchase cannot choose the same slot.
    ASSERT_FALSE(Bench(1).IsSlotEmpty());
    EXPECT_EQ(KindIn(Bench(1)), (TurretKind{TurretType::Gun, 0}));
    EXPECT_EQ(BenchCode(1), 0);
    InventoryItemController* card = Bench(1).GetPlacedItem();
    // In flight for 0.2 s, then in the slot.
    EXPECT_NE(card->transform().parent(), &Bench(1).transform());
    // Waits a little longer than the 0.2 s flight, after which the card hangs under its slot.
    Run(0.25f);
    EXPECT_EQ(card->transform().parent(), &Bench(1).transform());
    EXPECT_NEAR(glm::distance(card->transform().position(), Bench(1).transform().position()), 0.0f,
                0.01f);
}

TEST_F(ShopTest, FullBenchSpendsNothing) {
    // Fills all 16 slots, the hidden second bench included. With 1000 gold at hand only the lack
    // of room can stop the purchase, and it must do so before any gold is taken.
    for (int i = 0; i < 16; ++i) PutOnBench(i, TurretType::Blade, 0);
    SetGold(1000.0f);
    Tap("buyButton");
    EXPECT_FLOAT_EQ(Gold(), 1000.0f);
    EXPECT_EQ(field.economy->turretsPurchased, 0.0f);
}

TEST_F(ShopTest, FirstTurretAfterAResetIsAGun) {
    settings.gunTurretRate = 0.0f;  // every drawn turret is a blade
    SetGold(1000.0f);
    panel.inventory->OnClickedBuyButton();
    panel.inventory->OnClickedBuyButton();
    EXPECT_EQ(KindIn(Bench(0)), (TurretKind{TurretType::Gun, 0}));
    EXPECT_EQ(KindIn(Bench(1)), (TurretKind{TurretType::Blade, 0}));
    // Resets the economy but not the bench, so the next turret lands in slot 2. It is a gun again
    // although the rate is still 0.
    field.economy->Reset();
    panel.inventory->OnClickedBuyButton();
    EXPECT_EQ(KindIn(Bench(2)), (TurretKind{TurretType::Gun, 0}));

    settings.gunTurretRate = 2.0f;  // every drawn turret is a gun
    // The rate is read at each purchase, so the change counts without rebuilding the scene.
    panel.inventory->OnClickedBuyButton();
    EXPECT_EQ(KindIn(Bench(3)), (TurretKind{TurretType::Gun, 0}));
}

TEST_F(ShopTest, LaterTurretsAreGunsAtTheGunRate) {
    settings.gunTurretRate = 0.75f;
    SetGold(1e6f);
    int guns = 0;
    constexpr int kDraws = 400;
    panel.inventory->OnClickedBuyButton();  // the first is a gun by rule
    // Throws away the guaranteed gun so that it does not enter the count. Clearing the bench does
    // not bring that rule back; only the economy's reset does.
    panel.inventory->ResetInventory();
    Step();
    for (int i = 0; i < kDraws; ++i) {
        panel.inventory->OnClickedBuyButton();
        // The bench is emptied after each draw, so the new turret is always in slot 0 and the
        // bench cannot fill up over 400 draws.
        if (KindIn(Bench(0))->type == TurretType::Gun) ++guns;
        panel.inventory->ResetInventory();
        Step();
    }
    // Allows between 268 and 332 guns around the expected 300. One standard deviation is about 9
    // guns, so the margin is wide enough for chance but still catches a wrong rate.
    EXPECT_NEAR(static_cast<float>(guns) / kDraws, 0.75f, 0.08f);
}

TEST_F(ShopTest, ResetInventoryEmptiesTheBenchAndStoresIt) {
    engine::Ref<TurretController> a = &PutOnBench(0, TurretType::Gun, 1);
    // Slot 9 lies on the hidden second bench, which the reset must clear too.
    engine::Ref<TurretController> b = &PutOnBench(9, TurretType::Blade, 2);
    PutOnBoard(0, TurretType::Gun, 0);
    panel.inventory->ResetInventory();
    for (const auto& slot : panel.benchSlots) EXPECT_TRUE(slot->IsSlotEmpty());
    // Slots and stored codes are empty right away, while the turrets themselves are gone only
    // after the next frame.
    EXPECT_EQ(BenchCode(0), -1);
    EXPECT_EQ(BenchCode(9), -1);
    Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // The board is the battle end's business, not the bench's.
    EXPECT_EQ(BoardCode(0), 0);
}

TEST_F(ShopTest, NextLevelButtonOnLevelOne) {
    NextLevelButton& next = *panel.nextLevelButton;
    ASSERT_EQ(Save::LevelSaveData::GetLevel(), 1);
    // One gold short of the 5000 that the level costs.
    SetGold(4999.0f);
    EXPECT_TRUE(next.button->gameObject().activeSelf());
    EXPECT_FALSE(next.button->interactable);
    EXPECT_TRUE(next.lockImage->activeSelf());
    EXPECT_EQ(next.costText->text(), "$5000");
    EXPECT_EQ(next.costText->color, kRed);

    // A press while short does nothing.
    Tap("nextLevelButton");
    // As with buying, the handler must refuse by itself; the half second afterwards would reveal a
    // level change that comes late.
    next.OnClickedButton();
    Run(0.5f);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);

    // Gives the bench something to lose, so the check that it was emptied proves something.
    PutOnBench(0, TurretType::Gun, 1);
    SetGold(5000.0f);
    EXPECT_TRUE(next.button->interactable);
    EXPECT_FALSE(next.lockImage->activeSelf());
    EXPECT_EQ(next.costText->color, kWhite);
    Tap("nextLevelButton");
    // The battle ends as won: level 2 at once, the bench emptied, the gold gone.
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
    EXPECT_TRUE(Bench(0).IsSlotEmpty());
    EXPECT_EQ(BenchCode(0), -1);
    EXPECT_FLOAT_EQ(Gold(), 0.0f);
    // From level 2 on the button is hidden, from the next gold change (the next level's start
    // money) on.
    SetGold(100.0f);
    // The button's own object is switched off, so a lookup by name reports it as hidden, not as
    // greyed out.
    EXPECT_FALSE(next.button->gameObject().activeSelf());
    EXPECT_EQ(SceneTargets().Find("nextLevelButton").status, engine::TapStatus::Hidden);
}

}  // namespace
}  // namespace inventory_test
