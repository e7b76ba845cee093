/*
 * Checks the placement rules on plain values, with no scene or frames: whether two turrets merge,
 * what a bench or board slot does with a dragged turret, and which target a drop finally picks.
 * The rules build on each other, as the slot actions are the answers that the drop choice weighs.
 */
#include "inventory/placement_rules.h"

#include <gtest/gtest.h>

namespace {

constexpr TurretKind Gun(int level) { return {TurretType::Gun, level}; }
constexpr TurretKind Blade(int level) { return {TurretType::Blade, level}; }

// The flag beside the dragged kind says that it is at the top level. It overrides an otherwise
// perfect match, as the last line shows.
TEST(PlacementRulesTest, MergeNeedsSameTypeAndLevelBelowTheTop) {
    EXPECT_TRUE(CanMerge({Gun(2), false}, Gun(2)));
    EXPECT_FALSE(CanMerge({Gun(2), false}, Gun(3)));
    EXPECT_FALSE(CanMerge({Gun(2), false}, Blade(2)));
    EXPECT_FALSE(CanMerge({Blade(3), true}, Blade(3)));
}

TEST(PlacementRulesTest, SlotActions) {
    const DraggedTurret gun2{Gun(2), false};
    EXPECT_EQ(BenchSlotAction(gun2, std::nullopt), SlotAction::Place);
    EXPECT_EQ(BenchSlotAction(gun2, Gun(2)), SlotAction::Merge);
    EXPECT_EQ(BenchSlotAction(gun2, Blade(2)), SlotAction::Refuse);
    // The second argument tells whether the board slot is unlocked. When it is false even an empty
    // slot refuses.
    EXPECT_EQ(BoardSlotAction(gun2, true, std::nullopt), SlotAction::Place);
    EXPECT_EQ(BoardSlotAction(gun2, true, Gun(2)), SlotAction::Merge);
    EXPECT_EQ(BoardSlotAction(gun2, true, Gun(1)), SlotAction::Refuse);
    EXPECT_EQ(BoardSlotAction(gun2, false, std::nullopt), SlotAction::Refuse);
    const DraggedTurret topBlade{Blade(3), true};
    EXPECT_EQ(BenchSlotAction(topBlade, Blade(3)), SlotAction::Refuse);
    EXPECT_EQ(BoardSlotAction(topBlade, true, Blade(3)), SlotAction::Refuse);
}

// Candidates are listed in order of preference: bench under the pointer, board under the pointer,
// previous bench, previous board. The first that places or merges wins; if none does, the card is
// left loose.
TEST(PlacementRulesTest, DropTriesTargetsInOrder) {
    using A = SlotAction;
    struct Case {
        const char* what;
        // An unset entry means there is no such target, and it is passed over just like a refusal.
        // With unset, Refuse, Place, Place the third entry wins, which is the previous bench.
        DropCandidates candidates;
        DropTarget expected;
    };
    const Case cases[] = {
        {"nothing anywhere", {}, DropTarget::Loose},
        {"bench under pointer wins over board",
         {A::Place, A::Place, A::Place, A::Place},
         DropTarget::BenchUnderPointer},
        {"a merge counts as success",
         {A::Merge, std::nullopt, A::Place, std::nullopt},
         DropTarget::BenchUnderPointer},
        {"refusing bench falls to the board",
         {A::Refuse, A::Place, A::Place, A::Place},
         DropTarget::BoardUnderPointer},
        {"locked board falls back to previous bench",
         {std::nullopt, A::Refuse, A::Place, A::Place},
         DropTarget::PreviousBench},
        {"previous bench before previous board for a board turret",
         {std::nullopt, std::nullopt, A::Merge, A::Place},
         DropTarget::PreviousBench},
        {"previous bench taken by another turret: back to the board",
         {std::nullopt, std::nullopt, A::Refuse, A::Place},
         DropTarget::PreviousBoard},
        {"everything refuses", {A::Refuse, A::Refuse, A::Refuse, A::Refuse}, DropTarget::Loose},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseDropTarget(c.candidates), c.expected) << c.what;
    }
}

}  // namespace
