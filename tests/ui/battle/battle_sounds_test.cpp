// The battle sounds as a player hears them, on the assembled main scene with the shipped sound
// table: a purchase, a merge (and the first turret of a level never reached), a press the gold
// does not cover; and nothing with sound switched off.
#include "ui/battle/battle_sounds.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "inventory/turret_placement.h"
#include "services/audio_controller.h"
#include "tests/support/scene_harness.h"

namespace {

class BattleSoundsTest : public ::testing::Test {
protected:
    BattleSoundsTest() { harness.options.sound = test_support::SceneSound::Full; }

    void IntoBattle() {
        harness.Build();
        harness.BootToMenu();
        harness.StartBattle();
        harness.SettleCamera();
        harness.Run(1.0f);
    }
    int Plays(const char* clip) {
        return harness.audio().CountCalls(engine::AudioCall::Start, clip);
    }
    std::string FreeBoardSlot() {
        for (const auto& slot : harness.scene().gameplay.boardSlots) {
            if (slot && slot->IsSlotUnlocked() && slot->IsSlotEmpty()) return slot->name();
        }
        ADD_FAILURE() << "no free board slot";
        return "tslot0";
    }
    // Buys until two turrets of one kind and level stand ready, then drops one on the other
    // (what is bought is random: the music's pick of an ambience draws from the same source).
    void BuyPlaceAndMerge() {
        harness.scene().battlefield.wallet->Credit(Game::CurrencyType::Gold, 200.0f);
        harness.Tap("buyButton");
        harness.Run(1.0f);
        const std::string slot = FreeBoardSlot();
        harness.Drag(*harness.PointOf("islot0"), *harness.PointOf(slot));
        harness.Step(2);
        const TurretSlot* board = nullptr;
        for (const auto& s : harness.scene().gameplay.boardSlots) {
            if (s && s->name() == slot) board = s.Get();
        }
        ASSERT_NE(board, nullptr);
        for (int buys = 0; buys < 8; ++buys) {
            harness.Tap("buyButton");
            harness.Run(1.0f);
            for (const auto& bench : harness.scene().gameplay.benchSlots) {
                const TurretController* card = bench ? bench->GetPlacedTurret() : nullptr;
                if (!card || !board->GetPlacedTurret() ||
                    !TurretPlacement::CanMergeWith(*card, *board->GetPlacedTurret()))
                    continue;
                harness.Drag(*harness.PointOf(bench->name()), *harness.PointOf(slot));
                harness.Step(2);
                return;
            }
        }
        FAIL() << "no turret of the placed one's kind in eight purchases";
    }

    test_support::SceneHarness harness;
};

TEST_F(BattleSoundsTest, PurchasesMergesAndRefusedPressesEachHaveTheirSound) {
    IntoBattle();
    BuyPlaceAndMerge();
    EXPECT_GE(Plays("purchase"), 2) << "every purchase is heard";
    EXPECT_EQ(Plays("merge"), 1);
    EXPECT_EQ(Plays("level_up"), 1) << "the first turret of the next level on a fresh save";
    EXPECT_EQ(Plays("refused"), 0);

    // With the gold spent, a press on Earning is refused, audibly.
    harness.scene().battlefield.wallet->Credit(Game::CurrencyType::Gold, -harness.Gold());
    harness.Step(2);
    auto& inventory = *harness.scene().gameplay.inventory;
    ASSERT_FALSE(inventory.earningUpgradeButton->interactable);
    harness.Tap(*harness.PointOf("zombieValueButton"));
    harness.Step(2);
    EXPECT_EQ(Plays("refused"), 1);
}

TEST_F(BattleSoundsTest, WithSoundOffTheBattleIsSilent) {
    Game::GameManager::SetIsAudioEnabled(false);
    IntoBattle();
    AudioSettings::OnAudioSettingChanged.Raise();
    BuyPlaceAndMerge();
    harness.Run(10.0f);  // shots and kills too
    for (const char* clip :
         {"purchase", "merge", "level_up", "gun_shot_light", "zombie_death", "coin"}) {
        EXPECT_EQ(Plays(clip), 0) << clip;
    }
    Game::GameManager::SetIsAudioEnabled(true);
}

TEST_F(BattleSoundsTest, AFightingBoardSoundsItsShotsAndKills) {
    IntoBattle();
    BuyPlaceAndMerge();
    harness.Run(20.0f);
    EXPECT_GT(Plays("gun_shot_light"), 0) << "a low gun fires with the light shot";
    EXPECT_GT(Plays("zombie_death"), 0);
    // Each within its window: never more plays than the window allows in the time.
    EXPECT_LE(Plays("gun_shot_light"), static_cast<int>(20.0f / 0.08f) + 1);
    EXPECT_LE(Plays("zombie_death"), static_cast<int>(20.0f / 0.25f) + 1);
}

}  // namespace
