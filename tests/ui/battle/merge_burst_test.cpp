// A merge shows a burst of sparks where it happens, for a moment, whether the battle runs or not.
#include "ui/battle/merge_burst.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "tests/support/scene_harness.h"

namespace {

class MergeBurstTest : public ::testing::Test {
protected:
    MergeBurstTest() { harness.options.sound = test_support::SceneSound::Off; }

    MergeBurst& burst() {
        engine::Transform* layer = harness.scene().screens.gameplayContent->Find("MergeBurstLayer");
        EXPECT_NE(layer, nullptr);
        return *layer->gameObject().GetComponent<MergeBurst>();
    }
    // Counts by activity in the hierarchy, so a spark whose own flag is on but whose parent is
    // switched off does not count as shown.
    int SparksShown() {
        int shown = 0;
        for (const auto& spark : burst().sparks) {
            if (spark && spark->gameObject().activeInHierarchy()) ++shown;
        }
        return shown;
    }
    // Only an empty slot is returned, so the answer changes once a turret has been placed on it.
    std::string FreeBoardSlot() {
        for (const auto& slot : harness.scene().gameplay.boardSlots) {
            if (slot && slot->IsSlotUnlocked() && slot->IsSlotEmpty()) return slot->name();
        }
        ADD_FAILURE() << "no free board slot";
        return "tslot0";
    }

    test_support::SceneHarness harness;
};

TEST_F(MergeBurstTest, AMergeBurstsOnceAndTheSparksGoAfterAMoment) {
    harness.Build();
    harness.BootToMenu();
    harness.StartBattle();
    harness.SettleCamera();
    harness.Step(2);
    EXPECT_EQ(SparksShown(), 0);

    harness.Tap("buyButton");
    harness.Run(1.0f);
    // The name is kept for the second drag. Asking again after the first drop would give another
    // slot, and the second card would be placed beside the first instead of merged with it.
    const std::string slot = FreeBoardSlot();
    harness.Drag(*harness.PointOf("islot0"), *harness.PointOf(slot));
    harness.Step(2);
    EXPECT_EQ(burst().bursts(), 0) << "placing a turret is no merge";

    // The first card has left the bench, so the second lands on islot0 again.
    harness.Tap("buyButton");
    harness.Run(1.0f);
    harness.Drag(*harness.PointOf("islot0"), *harness.PointOf(slot));
    harness.Step(2);
    EXPECT_EQ(burst().bursts(), 1);
    EXPECT_TRUE(burst().IsBursting());
    EXPECT_EQ(SparksShown(), static_cast<int>(burst().sparks.size()));

    // The extra 0.1 s takes the run past the burst's full length, so the frame that ends it has
    // been played.
    harness.Run(MergeBurst::kSeconds + 0.1f);
    EXPECT_FALSE(burst().IsBursting());
    EXPECT_EQ(SparksShown(), 0);
}

}  // namespace
