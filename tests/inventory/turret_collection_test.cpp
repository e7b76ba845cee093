// The turret collection on the assembled main scene: a merge records its new level, the record
// survives a restart, the menu's cards show it, and a damaged stored value unlocks nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/preference_store.h"
#include "inventory/turret_collection.h"
#include "inventory_fixture.h"
#include "persistence/player_pref_keys.h"
#include "ui/menu/inventory_panel_cards.h"

namespace inventory_test {
namespace {

class TurretCollectionTest : public InventoryFixture {
protected:
    // The collection is the bottom menu's sub-screen: the menu is on here.
    TurretCollectionTest() { settings.isBottomMenuActive = true; }

    TurretCollection& collection() { return *harness.scene().turretCollection; }
    UI::InventoryPanelCards& cards() { return *harness.scene().screens.collectionCards; }

    // Every card shows its turret in colour exactly when its level is reached.
    void ExpectCards(int gun, int blade) {
        ASSERT_FALSE(cards().cards.empty());
        for (const UI::InventoryPanelCards::Card& card : cards().cards) {
            const int reached = card.type == TurretType::Gun ? gun : blade;
            EXPECT_EQ(UI::InventoryPanelCards::ShowsUnlocked(card), card.level <= reached)
                << ToString(card.type) << " " << card.level;
        }
    }
};

TEST_F(TurretCollectionTest, AMergeRecordsItsLevelAndTheRecordSurvivesARestart) {
    Build();
    EXPECT_EQ(collection().Reached(TurretType::Gun), -1);
    EXPECT_EQ(collection().Reached(TurretType::Blade), -1);
    PutOnBench(0, TurretType::Gun, 1);
    PutOnBench(1, TurretType::Gun, 1);
    Step();
    EXPECT_EQ(collection().Reached(TurretType::Gun), 1);
    Drag("islot1", "islot0");
    EXPECT_EQ(collection().Reached(TurretType::Gun), 2);
    EXPECT_EQ(collection().Reached(TurretType::Blade), -1);
    // A lower level made later keeps the record.
    PutOnBench(2, TurretType::Gun, 0);
    Step();
    EXPECT_EQ(collection().Reached(TurretType::Gun), 2);

    TearDownWorld();
    BuildToMenu(harness.options.seed);
    EXPECT_EQ(collection().Reached(TurretType::Gun), 2);
    EXPECT_EQ(collection().Reached(TurretType::Blade), -1);
    // The cards follow when the collection is shown.
    harness.Tap("tabInventory");
    ExpectCards(2, -1);
}

TEST_F(TurretCollectionTest, TheCardsRefreshWhenTheCollectionIsShown) {
    BuildToMenu();
    harness.Tap("tabInventory");
    ExpectCards(-1, -1);
    collection().OnTurretMade(TurretType::Blade, 1);
    harness.Tap("tabMainMenu");
    harness.Tap("tabInventory");
    ExpectCards(-1, 1);
    // One card per row of the table in force.
    const TurretsData& table = *harness.gameManager().gameSettings().turretsData;
    EXPECT_EQ(cards().cards.size(), table.gunTurrets.size() + table.bladeTurrets.size());
}

TEST_F(TurretCollectionTest, AStoredValueThatIsNoLevelOfTheTableReadsAsNothingReached) {
    BuildToMenu();
    const int top =
        harness.gameManager().gameSettings().turretsData->GetMaxLevelOfType(TurretType::Gun);
    struct Case {
        const char* what;
        void (*store)(int top);
        int expected;
        bool warns;
    };
    const Case cases[] = {
        {"the top level", [](int t) { engine::Prefs().SetInt("GunTurretReached", t); }, top, false},
        {"none yet", [](int) { engine::Prefs().SetInt("GunTurretReached", -1); }, -1, false},
        {"above the top", [](int t) { engine::Prefs().SetInt("GunTurretReached", t + 1); }, -1,
         true},
        {"below -1", [](int) { engine::Prefs().SetInt("GunTurretReached", -7); }, -1, true},
        {"a text", [](int) { engine::Prefs().SetString("GunTurretReached", "7"); }, -1, true},
        {"a fraction", [](int) { engine::Prefs().SetFloat("GunTurretReached", 1.5f); }, -1, true},
    };
    for (const Case& c : cases) {
        const size_t warningsBefore = harness.warnings().size();
        c.store(top);
        EXPECT_EQ(collection().Reached(TurretType::Gun), c.expected) << c.what;
        const bool warned = harness.warnings().size() > warningsBefore &&
                            harness.warnings().back().find("GunTurretReached") != std::string::npos;
        EXPECT_EQ(warned, c.warns) << c.what;
    }
    // A damaged value is replaced by the next record, not kept.
    engine::Prefs().SetString("GunTurretReached", "junk");
    collection().OnTurretMade(TurretType::Gun, 0);
    EXPECT_EQ(PlayerPrefKeys::GetTurretReached(TurretType::Gun, top), 0);
    // A level outside the table is no record.
    collection().OnTurretMade(TurretType::Gun, top + 5);
    EXPECT_EQ(collection().Reached(TurretType::Gun), 0);
}

}  // namespace
}  // namespace inventory_test
