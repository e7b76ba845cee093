#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/scenes/battlefield.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "inventory/turret_slot.h"
#include "inventory_fixture.h"

namespace inventory_test {
namespace {

constexpr TurretKind Gun(int level) { return {TurretType::Gun, level}; }
constexpr TurretKind Blade(int level) { return {TurretType::Blade, level}; }

class DragTest : public InventoryFixture {
protected:
    void SetUp() override { Build(); }

    // The card of the turret on a bench slot.
    InventoryItemController& CardOn(int bench) { return *Bench(bench).GetPlacedItem(); }
};

TEST_F(DragTest, ElementsAreFoundByNameAsAFingerWouldReachThem) {
    using engine::TapStatus;
    struct Case {
        const char* name;
        TapStatus status;
    };
    const Case cases[] = {
        {"buyButton", TapStatus::Tappable},
        {"zombieValueButton", TapStatus::Tappable},
        {"spawnRateButton", TapStatus::Tappable},
        {"benchToggleButton", TapStatus::Tappable},
        {"islot0", TapStatus::Tappable},
        {"islot7", TapStatus::Tappable},
        {"tslot0", TapStatus::Tappable},
        {"tslot11", TapStatus::Tappable},
        // Not buyable yet at the start money; the wallet only shows the gold.
        {"nextLevelButton", TapStatus::NotInteractable},
        {"wallet", TapStatus::NotInteractable},
        // The second bench is hidden behind its toggle.
        {"islot8", TapStatus::Hidden},
        {"nothing", TapStatus::Unknown},
    };
    for (const Case& c : cases) {
        const engine::TapTarget t = SceneTargets().Find(c.name);
        EXPECT_EQ(t.status, c.status) << c.name << ": " << t.why;
        // Leans on the declaration order of TapStatus: a status that sorts after NotInteractable
        // skips the point checks, so reordering that enum changes which rows are checked.
        if (c.status > TapStatus::NotInteractable) continue;
        ASSERT_TRUE(t.point.has_value()) << c.name;
        EXPECT_TRUE(t.point->x >= 0.0f && t.point->x <= 1080.0f && t.point->y >= 0.0f &&
                    t.point->y <= 1920.0f)
            << c.name;
    }
    // The toggle must work in both directions, so islot8 is looked up after each tap: reachable
    // after the first, hidden again after the second.
    Tap("benchToggleButton");
    EXPECT_TRUE(SceneTargets().Find("islot8").tappable());
    Tap("benchToggleButton");
    EXPECT_EQ(SceneTargets().Find("islot8").status, TapStatus::Hidden);
}

TEST_F(DragTest, BenchMergeLeavesOneTurretOfTheNextLevel) {
    TurretController& a = PutOnBench(0, TurretType::Gun, 2);
    TurretController& b = PutOnBench(1, TurretType::Gun, 2);
    // Refs turn false once their object is destroyed, which makes them fit for the checks after
    // the merge; a and b themselves must not be touched by then.
    engine::Ref<TurretController> first = &a;
    engine::Ref<TurretController> second = &b;
    Step();
    Drag("islot1", "islot0");
    EXPECT_EQ(KindIn(Bench(0)), Gun(3));
    // The result takes the target's slot one level up: two guns of level 2 store 3 in slot 0, and
    // the source slot stores -1.
    EXPECT_EQ(BenchCode(0), 3);
    EXPECT_TRUE(Bench(1).IsSlotEmpty());
    EXPECT_EQ(BenchCode(1), -1);
    // Both old turrets and their cards are gone once the frame ended.
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // The merged card sits in its slot.
    EXPECT_EQ(CardOn(0).transform().parent(), &Bench(0).transform());
}

TEST_F(DragTest, CardDroppedOnAnotherKindGoesBackToItsSlot) {
    struct Case {
        TurretKind dragged;
        TurretKind target;
    };
    // One pair differs only in level, the other only in type; either difference is enough to
    // refuse the merge.
    const Case cases[] = {{Gun(1), Gun(2)}, {Gun(1), Blade(1)}};
    for (const Case& c : cases) {
        PutOnBench(0, c.target.type, c.target.level);
        PutOnBench(3, c.dragged.type, c.dragged.level);
        Step();
        Drag("islot3", "islot0");
        EXPECT_EQ(KindIn(Bench(0)), c.target);
        EXPECT_EQ(KindIn(Bench(3)), c.dragged);
        EXPECT_EQ(CardOn(3).transform().parent(), &Bench(3).transform());
        // Empties the bench for the next case, and the frame after it lets the old turrets be
        // destroyed.
        panel.inventory->ResetInventory();
        Step();
    }
}

TEST_F(DragTest, TopLevelTurretsNeverMerge) {
    // Levels count from 0, so with three blade rows the top is 2, and with four gun rows it is 3.
    // The kinds match here, yet there is no next row to merge into.
    PutOnBench(0, TurretType::Blade, kBladeRows - 1);
    PutOnBench(1, TurretType::Blade, kBladeRows - 1);
    PutOnBoard(0, TurretType::Gun, kGunRows - 1);
    PutOnBench(2, TurretType::Gun, kGunRows - 1);
    Step();
    Drag("islot1", "islot0");
    EXPECT_EQ(KindIn(Bench(0)), Blade(kBladeRows - 1));
    EXPECT_EQ(KindIn(Bench(1)), Blade(kBladeRows - 1));
    // The same limit has to hold when the target is a board slot.
    Drag("islot2", "tslot0");
    EXPECT_EQ(KindIn(Board(0)), Gun(kGunRows - 1));
    EXPECT_EQ(KindIn(Bench(2)), Gun(kGunRows - 1));
}

TEST_F(DragTest, CardOntoAnUnlockedBoardSlotFights) {
    PutOnBench(0, TurretType::Blade, 1);
    Step();
    Drag("islot0", "tslot2");
    TurretController* turret = Board(2).GetPlacedTurret();
    ASSERT_NE(turret, nullptr);
    // A blade of level 1 is stored as 8 + 1 = 9.
    EXPECT_EQ(BoardCode(2), 9);
    EXPECT_TRUE(Bench(0).IsSlotEmpty());
    EXPECT_EQ(BenchCode(0), -1);
    EXPECT_TRUE(turret->IsPlacedOnSlot());
    // On the board the turret stands in for its card: its collider is on, it stands at the slot's
    // position, and the card's image is off.
    EXPECT_TRUE(turret->collider->enabled());
    EXPECT_EQ(turret->transform().position(), Board(2).transform().position());
    EXPECT_FALSE(TurretPlacement::CardOf(*turret)->image->enabled());
}

TEST_F(DragTest, LockedBoardSlotRefusesATurret) {
    // The test means nothing if slot 5 is open, so this precondition stops it early.
    ASSERT_FALSE(Board(5).IsSlotUnlocked());
    PutOnBench(0, TurretType::Gun, 0);
    Step();
    Drag("islot0", "tslot5");
    EXPECT_TRUE(Board(5).IsSlotEmpty());
    // The stored code must still be -2. Writing -1 or a turret code here would lose the lock.
    EXPECT_EQ(BoardCode(5), -2);
    EXPECT_EQ(KindIn(Bench(0)), Gun(0));
    // Direct placement is refused the same way.
    TurretController& other = PutOnBench(1, TurretType::Gun, 0);
    // Calls the placement directly, without a drag, so the lock has to be checked inside
    // PlaceOnSlot as well; it reports the refusal by returning false.
    EXPECT_FALSE(TurretPlacement::PlaceOnSlot(other, Board(5)));
    EXPECT_TRUE(Board(5).IsSlotEmpty());
}

TEST_F(DragTest, BoardMergeLandsOnTheTargetSlot) {
    PutOnBoard(1, TurretType::Gun, 0);
    PutOnBench(0, TurretType::Gun, 0);
    Step();
    // The target decides where the merged turret lives: a bench card dropped on a board gun of
    // level 0 leaves a level 1 gun on the board, ready to fight.
    Drag("islot0", "tslot1");
    EXPECT_EQ(KindIn(Board(1)), Gun(1));
    EXPECT_EQ(BoardCode(1), 1);
    EXPECT_TRUE(Bench(0).IsSlotEmpty());
    EXPECT_TRUE(Board(1).GetPlacedTurret()->IsPlacedOnSlot());

    // A board turret moved onto another board turret of its kind.
    PutOnBoard(0, TurretType::Gun, 1);
    Step();
    // Slot 1 already holds the level 1 gun from the first merge, so this second one takes it to
    // level 2 and frees slot 0.
    Drag("tslot0", "tslot1");
    EXPECT_EQ(KindIn(Board(1)), Gun(2));
    EXPECT_TRUE(Board(0).IsSlotEmpty());
    EXPECT_EQ(BoardCode(0), -1);
    EXPECT_EQ(BoardCode(1), 2);
}

TEST_F(DragTest, BoardTurretDroppedOnABenchCardOfItsKindMergesOnTheBench) {
    PutOnBoard(0, TurretType::Blade, 0);
    PutOnBench(4, TurretType::Blade, 0);
    Step();
    // The opposite direction: the merged turret becomes a bench card, and its board slot is stored
    // as empty.
    Drag("tslot0", "islot4");
    EXPECT_EQ(KindIn(Bench(4)), Blade(1));
    EXPECT_EQ(BenchCode(4), 9);
    EXPECT_TRUE(Board(0).IsSlotEmpty());
    EXPECT_EQ(BoardCode(0), -1);
}

TEST_F(DragTest, BoardTurretReleasedOverNothingGoesBackWhereItCameFrom) {
    // From the bench to the board: the card remembers its bench slot and goes back there.
    PutOnBench(2, TurretType::Gun, 1);
    Step();
    Drag("islot2", "tslot0");
    ASSERT_EQ(KindIn(Board(0)), Gun(1));
    // Dropping over nothing tries the previous bench slot before the previous board slot, so the
    // gun leaves the board although its place there is still free.
    Drag(PointOf("tslot0"), EmptySpace());
    EXPECT_EQ(KindIn(Bench(2)), Gun(1));
    EXPECT_EQ(BenchCode(2), 1);
    EXPECT_TRUE(Board(0).IsSlotEmpty());
    EXPECT_EQ(BoardCode(0), -1);

    // Its old bench slot now holds a different turret: back to the board slot.
    Drag("islot2", "tslot0");
    PutOnBench(2, TurretType::Blade, 0);
    Step();
    // Slot 2 now refuses the gun because a blade lies in it, so the next choice, the board slot it
    // was lifted from, takes it back.
    Drag(PointOf("tslot0"), EmptySpace());
    EXPECT_EQ(KindIn(Board(0)), Gun(1));
    EXPECT_EQ(BoardCode(0), 1);
    EXPECT_EQ(KindIn(Bench(2)), Blade(0));

    // ... or merges there when it holds an equal one.
    panel.inventory->ResetInventory();
    // The reset clears only the bench. The gun on the board stays and its card still remembers
    // bench slot 2, which the next drop relies on.
    Step();
    PutOnBench(2, TurretType::Gun, 1);
    Step();
    Drag(PointOf("tslot0"), EmptySpace());
    // Two guns of level 1 become one of level 2 on the bench, not on the board.
    EXPECT_EQ(KindIn(Bench(2)), Gun(2));
    EXPECT_TRUE(Board(0).IsSlotEmpty());
}

TEST_F(DragTest, RestoredBoardTurretAlwaysReturnsToItsBoardSlot) {
    // Placed straight on the board, the turret has never had a bench slot to go back to, so only
    // its board slot is left.
    PutOnBoard(3, TurretType::Gun, 0);
    Step();
    Drag(PointOf("tslot3"), EmptySpace());
    EXPECT_EQ(KindIn(Board(3)), Gun(0));
    EXPECT_TRUE(Board(3).GetPlacedTurret()->IsPlacedOnSlot());
    EXPECT_EQ(BoardCode(3), 0);
}

TEST_F(DragTest, CardWithNowhereToGoLiesLooseAndCanBePickedUpAgain) {
    TurretController& gun = PutOnBench(0, TurretType::Gun, 0);
    Step();
    InventoryItemController& card = *TurretPlacement::CardOf(gun);
    // Press without release keeps the card in the hand and its slot free, so another turret can be
    // put there before the drop.
    Press(PointOf("islot0"));
    // While the card is in the hand, its old slot fills with another kind.
    PutOnBench(0, TurretType::Blade, 0);
    MoveAndRelease(EmptySpace());
    // A press and release made by hand lack the settling time that Drag adds, so the card's flight
    // is waited out here.
    Run(0.3f);
    // The old bench slot refuses and there is no earlier board slot, so the card belongs to no
    // slot and the turret does not count as placed.
    EXPECT_EQ(card.inventorySlot(), nullptr);
    EXPECT_FALSE(gun.IsPlacedOnSlot());
    EXPECT_EQ(KindIn(Bench(0)), Blade(0));
    EXPECT_EQ(BenchCode(0), 8);
    // Nothing else stores it.
    for (int i = 1; i < 8; ++i) EXPECT_EQ(BenchCode(i), -1) << i;

    // A loose card stays where it was dropped, so a press at the same point finds it again.
    Drag(EmptySpace(), PointOf("islot5"));
    // Compares addresses: it must be the very same card, not a new one of the same kind.
    EXPECT_EQ(Bench(5).GetPlacedItem(), &card);
    EXPECT_EQ(BenchCode(5), 0);
}

TEST_F(DragTest, TappingABoardTurretPicksItUp) {
    TurretController& turret = PutOnBoard(0, TurretType::Gun, 2);
    Step();
    InventoryItemController& card = *TurretPlacement::CardOf(turret);
    Press(PointOf("tslot0"));
    EXPECT_TRUE(card.IsBeingDragged());
    EXPECT_FALSE(turret.IsPlacedOnSlot());
    EXPECT_FALSE(turret.collider->enabled());
    EXPECT_TRUE(card.image->enabled());
    EXPECT_TRUE(Board(0).IsSlotEmpty());
    // Stored where it was picked up until the drop is done.
    EXPECT_EQ(BoardCode(0), 2);
    MoveAndRelease(PointOf("tslot1"));
    EXPECT_EQ(KindIn(Board(1)), Gun(2));
    EXPECT_EQ(BoardCode(1), 2);
    EXPECT_EQ(BoardCode(0), -1);
}

// What the store holds of every slot, counted as a merge keeps it: a turret of level L is 2^L.
int StoredTurretWeight() {
    int weight = 0;
    for (int i = 0; i < 16; ++i) {
        for (int code : {PlayerPrefKeys::GetInventorySlotInfo(std::to_string(i)),
                         PlayerPrefKeys::GetTurretSlotInfo(std::to_string(i))}) {
            if (code >= 0) weight += 1 << SlotCode::Decode(code)->level;
        }
    }
    return weight;
}

TEST_F(DragTest, ATurretInTheHandStaysStoredUntilItsDropIsDone) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;  // null: released over empty space
        int weightAfter;
        std::map<std::string, int> codesAfter;  // "islotN" / "tslotN" -> code
    };
    // Bench 0 and 1 hold a level-1 gun each, bench 2 a blade, board 0 a level-1 gun, board 1 a
    // level-0 gun.
    const int start = 2 + 2 + 1 + 2 + 1;
    const Case cases[] = {
        {"bench to an empty bench slot",
         "islot0",
         "islot5",
         start,
         {{"islot0", -1}, {"islot5", 1}}},
        {"bench merge", "islot0", "islot1", start, {{"islot0", -1}, {"islot1", 2}}},
        {"bench onto a board merge", "islot0", "tslot0", start, {{"islot0", -1}, {"tslot0", 2}}},
        {"bench to an empty board slot",
         "islot2",
         "tslot3",
         start,
         {{"islot2", -1}, {"tslot3", 8}}},
        {"bench refused by another kind",
         "islot2",
         "islot0",
         start,
         {{"islot2", 8}, {"islot0", 1}}},
        {"bench released over nothing", "islot2", nullptr, start, {{"islot2", 8}}},
        {"board to board", "tslot1", "tslot3", start, {{"tslot1", -1}, {"tslot3", 0}}},
        {"board merge onto the bench", "tslot0", "islot1", start, {{"tslot0", -1}, {"islot1", 2}}},
        {"board released over nothing", "tslot1", nullptr, start, {{"tslot1", 0}}},
        {"board onto a locked slot", "tslot1", "tslot5", start, {{"tslot1", 0}, {"tslot5", -2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel.inventory->ResetInventory();
        for (int i = 0; i < 4; ++i) {
            if (TurretController* t = Board(i).GetPlacedTurret()) t->DestroyTurret();
        }
        Step();
        PutOnBench(0, TurretType::Gun, 1);
        PutOnBench(1, TurretType::Gun, 1);
        PutOnBench(2, TurretType::Blade, 0);
        PutOnBoard(0, TurretType::Gun, 1);
        PutOnBoard(1, TurretType::Gun, 0);
        Step();
        ASSERT_EQ(StoredTurretWeight(), start);
        const glm::vec2 to = c.to ? PointOf(c.to) : EmptySpace();
        Press(PointOf(c.from));
        EXPECT_EQ(StoredTurretWeight(), start) << "picked up";
        // The finger slides over the screen: at every frame of it the turret is stored once.
        const glm::vec2 from = PointOf(c.from);
        for (int i = 1; i <= 6; ++i) {
            engine::Input::FeedPointer(true, glm::mix(from, to, static_cast<float>(i) / 6.0f));
            Step();
            EXPECT_EQ(StoredTurretWeight(), start) << "frame " << i << " of the drag";
        }
        engine::Input::FeedPointer(false, to);
        Step();
        EXPECT_EQ(StoredTurretWeight(), c.weightAfter) << "dropped";
        Run(0.3f);
        for (const auto& [key, code] : c.codesAfter) {
            const std::string id = key.substr(5);
            EXPECT_EQ(key[0] == 'i' ? BenchCode(std::stoi(id)) : BoardCode(std::stoi(id)), code)
                << key;
        }
    }
}

TEST_F(DragTest, APurchaseWhileACardIsInTheHandLeavesItsSlotToIt) {
    SetGold(1000.0f);
    PutOnBench(0, TurretType::Blade, 1);
    Step();
    Press(PointOf("islot0"));
    // One finger drags, so the purchase comes from elsewhere (a script's action, a second hand).
    panel.inventory->OnClickedBuyButton();
    Step();
    // The bought turret takes the next free slot; the card in the hand keeps its own.
    EXPECT_TRUE(Bench(0).IsSlotEmpty());
    EXPECT_EQ(BenchCode(0), 9);
    EXPECT_EQ(KindIn(Bench(1)), Gun(0));
    MoveAndRelease(EmptySpace());
    Run(0.3f);
    EXPECT_EQ(KindIn(Bench(0)), Blade(1));
    EXPECT_EQ(BenchCode(0), 9);
}

TEST_F(DragTest, ABenchResetTakesTheCardInTheHandWithIt) {
    TurretController& held = PutOnBench(3, TurretType::Gun, 2);
    engine::Ref<TurretController> ref = &held;
    Step();
    Press(PointOf("islot3"));
    ASSERT_EQ(BenchCode(3), 2);
    panel.inventory->ResetInventory();
    Step();
    EXPECT_FALSE(ref) << "the held turret outlived its bench";
    EXPECT_EQ(BenchCode(3), -1);
    MoveAndRelease(PointOf("islot3"));
    Run(0.3f);
    EXPECT_TRUE(Bench(3).IsSlotEmpty());
    EXPECT_EQ(BenchCode(3), -1);
}

// A blade's capsule grows with its reach until it spreads over the neighbouring slots; the tap
// aimed at a neighbour is the neighbour's (bought when locked, its own turret picked up), and a
// tap on the blade's own slot still picks the blade up.
// Scripts stand turrets on the battlefield's anchors directly; the player's placement takes
// none off an anchor, keeps none stored on it and stores nothing for it.
TEST_F(DragTest, ATurretOnAnAnchorStaysThereWhateverThePlacementIsAsked) {
    struct Case {
        const char* name;
        int anchor;
        void (*act)(TurretController&);
    };
    const Case cases[] = {
        {"taken off its seat", 0,
         [](TurretController& t) { TurretPlacement::RemoveFromSlotIfPlaced(t); }},
        {"tapped on the board", 1, [](TurretController& t) { TurretPlacement::OnTapped(t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardAnchor& anchor = *field.boardAnchors.at(static_cast<size_t>(c.anchor));
        TurretController* turret = PlaceTurret(field, TurretType::Gun, 1, c.anchor);
        ASSERT_NE(turret, nullptr);
        c.act(*turret);
        Step();
        EXPECT_EQ(turret->placedSlot(), &anchor);
        EXPECT_EQ(anchor.turret(), turret);
        EXPECT_FALSE(TurretPlacement::PlaceOnPreviousSlotIfPossible(*turret));
        EXPECT_EQ(Board(c.anchor).GetPlacedTurret(), nullptr);
        EXPECT_EQ(BoardCode(c.anchor), SlotCode::Empty) << "nothing is stored for an anchor";
    }
}

TEST_F(DragTest, ASlotUnderAGrownBladeTakesItsTap) {
    const auto ThroughBlade = [&](const TurretController& blade, const std::string& slot) {
        engine::Camera* camera = TurretPlacement::GameCamera(field.context.Get());
        std::vector<engine::RaycastHit> hits;
        engine::Physics().RaycastAll(
            camera->ScreenPointToRay(PointOf(slot)), hits, std::numeric_limits<float>::infinity(),
            engine::LayerMask::DefaultRaycastLayers(), engine::QueryTriggerInteraction::Collide);
        for (const engine::RaycastHit& hit : hits) {
            if (hit.collider == blade.collider.Get()) return true;
        }
        return false;
    };
    // Slot 3 is unlocked, slot 4 the first locked one beside it; slot 2 is unlocked too.
    struct Case {
        const char* name;
        int neighbour;
        bool neighbourHoldsAGun;
    };
    for (const Case& c : {Case{"a locked neighbour is bought", 4, false},
                          Case{"a neighbour's own turret is picked up", 2, true}}) {
        SCOPED_TRACE(c.name);
        TurretController& blade = PutOnBoard(3, TurretType::Blade, 1);
        TurretController* gun =
            c.neighbourHoldsAGun ? &PutOnBoard(c.neighbour, TurretType::Gun, 0) : nullptr;
        Step();
        const glm::vec3 apart =
            Board(c.neighbour).transform().position() - Board(3).transform().position();
        // Grown as Blade Reach grows it: the battle's upgrades scale the blade's own radius.
        field.context->upgrades.bladeReach = glm::length(apart) * 1.3f / blade.collider->radius;
        Step(2);
        const std::string neighbour = "tslot" + std::to_string(c.neighbour);
        ASSERT_TRUE(ThroughBlade(blade, neighbour)) << "the blade reaches over " << neighbour;
        SetGold(1.0e6f);
        Press(PointOf(neighbour));
        EXPECT_TRUE(blade.IsPlacedOnSlot()) << "the blade stays where it stands";
        if (gun) {
            EXPECT_FALSE(gun->IsPlacedOnSlot()) << "the neighbour's gun is picked up";
            MoveAndRelease(PointOf(neighbour));
            EXPECT_EQ(KindIn(Board(c.neighbour)), Gun(0));
        } else {
            MoveAndRelease(PointOf(neighbour));
            EXPECT_TRUE(Board(c.neighbour).IsSlotUnlocked());
        }
        // The blade's own slot still picks the blade up.
        Press(PointOf("tslot3"));
        EXPECT_FALSE(blade.IsPlacedOnSlot());
        MoveAndRelease(PointOf("tslot3"));
        EXPECT_EQ(KindIn(Board(3)), Blade(1));
        TearDownWorld();
        harness.ResetStores();
        Build();
    }
}

}  // namespace
}  // namespace inventory_test
