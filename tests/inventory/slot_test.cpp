/*
 * Drives the inventory's bench and board slots in the assembled scene and compares each slot's
 * stored integer code with the live slot and what it displays. Some tests build first and then act
 * by placing turrets, setting gold or tapping. Others write slot codes to the preferences before
 * Build(), which restores the slots from them. A code is -2 for a locked slot, -1 for an open
 * empty one, the bare level for a gun, and 8 plus the level for a blade.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "inventory/inventory_state.h"
#include "inventory/turret_slot.h"
#include "inventory_fixture.h"

namespace inventory_test {
namespace {

constexpr TurretKind Gun(int level) { return {TurretType::Gun, level}; }
constexpr TurretKind Blade(int level) { return {TurretType::Blade, level}; }
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

class SlotTest : public InventoryFixture {
protected:
    // The price moves with each slot bought, so a test that wants to pay exactly must read it
    // before the purchase.
    float SlotPrice() const {
        return field.economy->GetRawValue(GameEconomyManager::ValueType::TurretSlotCost);
    }
    // Looks for a fragment in any collected warning, so a test depends neither on the full wording
    // nor on the order of warnings.
    bool Warned(const std::string& part) const {
        return std::any_of(warnings.begin(), warnings.end(),
                           [&](const std::string& w) { return w.find(part) != std::string::npos; });
    }
};

TEST_F(SlotTest, SlotsStoreTheirContentAsCodes) {
    Build();
    // The battlefield opens its first four board slots from the start.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BoardCode(i), -1) << i;
    EXPECT_EQ(BoardCode(4), -2);
    EXPECT_FALSE(Board(4).IsSlotUnlocked());
    EXPECT_TRUE(Board(4).costComponent->activeSelf());
    EXPECT_FALSE(Board(4).mesh->activeSelf());
    EXPECT_EQ(Board(4).costText->text, "$5");

    PutOnBoard(0, TurretType::Gun, 3);
    PutOnBoard(1, TurretType::Blade, 2);
    PutOnBench(0, TurretType::Blade, 0);
    EXPECT_EQ(BoardCode(0), 3);
    // A blade is stored as 8 plus its level, here 8 + 2 = 10, which keeps it apart from a gun of
    // the same level.
    EXPECT_EQ(BoardCode(1), 10);
    EXPECT_EQ(BenchCode(0), 8);
    EXPECT_EQ(BenchCode(1), -1);
}

TEST_F(SlotTest, TappingALockedSlotBuysItWhenTheGoldCovers) {
    Build();
    // Half a coin short: 5 - 0.5 = 4.5. The refused tap must leave both the slot's code and that
    // balance as they were.
    SetGold(SlotPrice() - 0.5f);
    Tap("tslot6");
    EXPECT_FALSE(Board(6).IsSlotUnlocked());
    EXPECT_EQ(BoardCode(6), -2);
    EXPECT_FLOAT_EQ(Gold(), 4.5f);

    // A balance equal to the price is enough, and nothing is left over.
    SetGold(SlotPrice());
    Tap("tslot6");
    EXPECT_TRUE(Board(6).IsSlotUnlocked());
    EXPECT_EQ(BoardCode(6), -1);
    EXPECT_FLOAT_EQ(Gold(), 0.0f);
    EXPECT_TRUE(Board(6).mesh->activeSelf());
    EXPECT_FALSE(Board(6).costComponent->activeSelf());
    // Every slot now shows the next slot's price: 2.5 rounds up.
    EXPECT_EQ(Board(7).costText->text, "$3");
    EXPECT_EQ(Board(11).costText->text, "$3");

    // An unlocked slot ignores taps.
    SetGold(50.0f);
    Tap("tslot6");
    EXPECT_FLOAT_EQ(Gold(), 50.0f);
}

TEST_F(SlotTest, HiddenBattleScreenTakesNoTapsOnTheBoard) {
    Build();
    auto& group = panel.root->gameObject().AddComponent<engine::CanvasGroup>();
    group.alpha = 0.0f;
    group.blocksRaycasts = false;
    SetGold(100.0f);
    Tap("tslot6");
    EXPECT_FALSE(Board(6).IsSlotUnlocked());
    EXPECT_FLOAT_EQ(Gold(), 100.0f);
    // The alpha is still 0 here, so the second tap shows that blocksRaycasts decides whether the
    // board can be tapped, not how visible the group is.
    group.blocksRaycasts = true;
    Tap("tslot6");
    EXPECT_TRUE(Board(6).IsSlotUnlocked());
}

TEST_F(SlotTest, LockedSlotPricesChangeColourTogether) {
    Build();
    // Nothing but the gold changes between the two loops, so the price colour has to follow the
    // balance on each of the locked slots 4 to 11, not just on the next one to be bought.
    SetGold(SlotPrice() - 1.0f);
    for (int i = 4; i < 12; ++i) EXPECT_EQ(Board(i).costText->color, kRed) << i;
    SetGold(SlotPrice());
    for (int i = 4; i < 12; ++i) EXPECT_EQ(Board(i).costText->color, kWhite) << i;
}

TEST_F(SlotTest, RestartRebuildsBenchAndBoardFromStoredCodes) {
    // The codes have to be stored before Build(), which reads them. On the bench 2 becomes a level
    // 2 gun, and 9 becomes a blade of level 9 - 8 = 1.
    PlayerPrefKeys::SetInventorySlotInfo("0", 2);
    PlayerPrefKeys::SetInventorySlotInfo("3", 9);
    PlayerPrefKeys::SetInventorySlotInfo("9", 1);  // on the hidden second bench
    PlayerPrefKeys::SetTurretSlotInfo("0", 8);
    PlayerPrefKeys::SetTurretSlotInfo("5", 3);  // bought in an earlier run
    // An open slot with nothing in it is stored as -1, so a bought slot stays bought even when it
    // holds no turret.
    PlayerPrefKeys::SetTurretSlotInfo("6", -1);
    PlayerPrefKeys::SetTurretSlotInfo("1", -2);  // stored locked, but open from the start
    Build();

    EXPECT_EQ(KindIn(Bench(0)), Gun(2));
    EXPECT_EQ(KindIn(Bench(3)), Blade(1));
    EXPECT_EQ(KindIn(Bench(9)), Gun(1));
    EXPECT_TRUE(Bench(1).IsSlotEmpty());
    EXPECT_EQ(KindIn(Board(0)), Blade(0));
    EXPECT_EQ(KindIn(Board(5)), Gun(3));
    EXPECT_TRUE(Board(5).IsSlotUnlocked());
    EXPECT_TRUE(Board(5).GetPlacedTurret()->IsPlacedOnSlot());
    EXPECT_TRUE(Board(6).IsSlotUnlocked());
    EXPECT_TRUE(Board(1).IsSlotUnlocked());
    // The stored -2 is corrected as well, so the save and the open slot agree again.
    EXPECT_EQ(BoardCode(1), -1);
    EXPECT_FALSE(Board(7).IsSlotUnlocked());

    // Restored cards sit in their slots, showing their turret; board turrets show none.
    InventoryItemController* card = Bench(0).GetPlacedItem();
    EXPECT_EQ(card->transform().parent(), &Bench(0).transform());
    EXPECT_TRUE(card->image->enabled());
    EXPECT_EQ(card->image->spriteName, "gun_card_2");
    EXPECT_FALSE(TurretPlacement::CardOf(*Board(0).GetPlacedTurret())->image->enabled());

    // A purchase skips the restored slots, also the hidden ones.
    SetGold(100.0f);
    panel.inventory->OnClickedBuyButton();
    // Slot 0 is taken by the restored gun, so slot 1 is the first free place. The code of slot 9
    // must survive the purchase unchanged.
    EXPECT_EQ(KindIn(Bench(1)), Gun(0));
    EXPECT_EQ(BenchCode(9), 1);
}

TEST_F(SlotTest, TurretsInNoSlotAreGoneAfterARestart) {
    Build();
    TurretController& gun = PutOnBench(0, TurretType::Gun, 0);
    // Taking the card out resets the slot's code to -1 while the turret still exists. No code
    // describes the turret any more, so the restart has nothing to rebuild it from.
    TurretPlacement::CardOf(gun)->RemoveFromSlotIfPlaced();
    EXPECT_EQ(BenchCode(0), -1);
    Restart();
    for (const auto& slot : panel.benchSlots) EXPECT_TRUE(slot->IsSlotEmpty());
}

TEST_F(SlotTest, StoredLevelBeyondTheTableBecomesTheTopLevel) {
    // This counts as a gun code just as long as kGunRows + 2 stays below 8, where the blade codes
    // begin.
    PlayerPrefKeys::SetInventorySlotInfo("2", kGunRows + 2);  // a gun level this table lacks
    // Decodes to blade level kBladeRows + 1, two above the top level kBladeRows - 1.
    PlayerPrefKeys::SetTurretSlotInfo("0", 8 + kBladeRows + 1);
    Build();
    EXPECT_EQ(KindIn(Bench(2)), Gun(kGunRows - 1));
    // The lowered level is written back too, so the stored code matches the turret that now stands
    // in the slot.
    EXPECT_EQ(BenchCode(2), kGunRows - 1);
    EXPECT_EQ(KindIn(Board(0)), Blade(kBladeRows - 1));
    EXPECT_EQ(BoardCode(0), 8 + kBladeRows - 1);
    EXPECT_TRUE(Warned("not in the table"));
}

TEST_F(SlotTest, StoredTurretOfATypeWithoutRowsLeavesTheSlotEmpty) {
    // With no blade rows there is no top level to fall back on, so codes 8 and 9 empty their slots
    // instead of being lowered. The table has to be cleared before Build() reads the codes.
    turretTable().bladeTurrets.clear();
    PlayerPrefKeys::SetInventorySlotInfo("4", 8);
    PlayerPrefKeys::SetTurretSlotInfo("2", 9);
    Build();
    EXPECT_TRUE(Bench(4).IsSlotEmpty());
    EXPECT_EQ(BenchCode(4), -1);
    EXPECT_TRUE(Board(2).IsSlotEmpty());
    // Losing the turret must not lock the slot: its code falls to -1, not to -2.
    EXPECT_TRUE(Board(2).IsSlotUnlocked());
    EXPECT_EQ(BoardCode(2), -1);
    EXPECT_TRUE(Warned("bench slot 4"));
    EXPECT_TRUE(Warned("board slot 2"));
    // Nothing half-made is left behind.
    Step();
    std::vector<TurretController*> turrets;
    // The search starts from the roots of the loaded scenes and not from the slots, because a
    // leftover turret would sit in no slot.
    for (engine::Scene* scene : engine::World::Current()->LoadedScenes()) {
        for (engine::GameObject* root : scene->GetRootGameObjects())
            root->GetComponentsInChildren<TurretController>(turrets, true);
    }
    EXPECT_TRUE(turrets.empty());
}

TEST_F(SlotTest, StateDumpShowsStoredCodesAndContents) {
    Build();
    PutOnBench(1, TurretType::Blade, 2);
    PutOnBoard(0, TurretType::Gun, 1);
    // Three coins cover the $2 turret, so the buy button is pressable, while at the same balance
    // the zombieValue button is not.
    SetGold(3.0f);
    const nlohmann::json state = InventoryState(panel);
    EXPECT_EQ(state["bench"][1]["code"], 10);
    EXPECT_EQ(state["bench"][1]["turret"]["type"], "Blade");
    EXPECT_EQ(state["bench"][0]["code"], -1);
    EXPECT_TRUE(state["bench"][0]["turret"].is_null());
    EXPECT_EQ(state["board"][0]["code"], 1);
    EXPECT_EQ(state["board"][0]["turret"]["level"], 1);
    // Slot 11 was not touched, so it shows how a locked slot appears: code -2 and unlocked false.
    EXPECT_EQ(state["board"][11]["code"], -2);
    EXPECT_EQ(state["board"][11]["unlocked"], false);
    EXPECT_EQ(state["buttons"]["buy"]["pressable"], true);
    EXPECT_EQ(state["buttons"]["buy"]["price"], "$2");
    EXPECT_EQ(state["buttons"]["zombieValue"]["pressable"], false);
    EXPECT_EQ(state["nextLevel"]["price"], "$5000");
    EXPECT_EQ(state["wallet"]["text"], "3");
}

}  // namespace
}  // namespace inventory_test
