/*
 * Plays a written pointer script against the battle screen, from buying two guns to merging them
 * on the board, then restarts the game on the same preferences and expects the same board.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/pointer_script.h"
#include "inventory_fixture.h"

namespace inventory_test {
namespace {

class PointerScenarioTest : public InventoryFixture {
protected:
    // Plays a pointer script to its end, naming elements as the headless runner does.
    void Play(const std::string& text) {
        engine::ScriptParseResult parsed = engine::ParsePointerScript(text, "scenario.txt");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        engine::PointerScriptPlayer player(
            std::move(parsed.commands), "scenario.txt",
            [](const std::string& name) { return SceneTargets().Find(name); },
            [](const std::string&) { return false; });
        // The frame limit keeps a script that never finishes from hanging the test. The player
        // moves the pointer first, then the game runs the frame that sees it. A failed ASSERT
        // leaves Play only, not the calling test.
        for (int frame = 0; frame < 2000 && !player.finished(); ++frame) {
            player.Step(kDt);
            ASSERT_TRUE(player.error().empty()) << player.error();
            Step();
        }
        ASSERT_TRUE(player.finished());
    }
};

TEST_F(PointerScenarioTest, MergedBoardTurretSurvivesARestart) {
    // Set before Build, which copies these settings for the later levels; that is why this class
    // has no SetUp.
    settings.gunTurretRate = 2.0f;  // every turret bought is a gun
    Build();
    Play(R"(# two turrets onto one board slot
tap buyButton
wait 0.3
tap buyButton
wait 0.3
drag islot0 tslot3 0.3
wait 0.3
drag islot1 tslot3 0.3
wait 0.3
)");
    ASSERT_EQ(KindIn(Board(3)), (TurretKind{TurretType::Gun, 1}));
    EXPECT_EQ(BoardCode(3), 1);
    EXPECT_TRUE(Bench(0).IsSlotEmpty());
    EXPECT_TRUE(Bench(1).IsSlotEmpty());
    // The two purchases cost 3 in all, so 100 becomes 97, and merging is free.
    EXPECT_FLOAT_EQ(Gold(), settings.startMoney - 3.0f);

    Restart();
    ASSERT_EQ(KindIn(Board(3)), (TurretKind{TurretType::Gun, 1}));
    EXPECT_TRUE(Board(3).GetPlacedTurret()->IsPlacedOnSlot());
    EXPECT_EQ(BoardCode(3), 1);
    for (const auto& slot : panel.benchSlots) EXPECT_TRUE(slot->IsSlotEmpty());
}

}  // namespace
}  // namespace inventory_test
