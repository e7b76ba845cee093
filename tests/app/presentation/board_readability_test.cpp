// The board stays readable under a crowd: zombies that climb over it are drawn see-through, the
// board's turrets with their level badges and the locked slots' price tags come after every
// zombie, and a price tag's coin follows whether the gold covers the slot.
#include "tests/app/presentation/battle_screen.h"

#include <algorithm>
#include <vector>

#include "battle/board_anchor.h"
#include "battle/turret.h"
#include "battle/turret_controller.h"
#include "battle/zombie_controller.h"
#include "battle/zombie_pool.h"
#include "battle/zombie_pools_controller.h"
#include "content/palette.h"
#include "inventory/turret_slot.h"
#include "persistence/currency_save_controller.h"
#include "persistence/wallet.h"

namespace present_test {
namespace {

class BoardReadabilityTest : public BattleScreen {
protected:
    // Walks the children under each pool's parent, which also include zombies at rest, so a child
    // counts only if it is enabled and still alive. Empty pool references and children without a
    // ZombieController are passed over.
    std::vector<ZombieController*> LiveZombies() const {
        std::vector<ZombieController*> out;
        for (const auto& poolRef : field.gameplayController->zombiePoolsController->pools) {
            const ZombiePool* pool = poolRef.Get();
            if (!pool) continue;
            for (engine::Transform* child : pool->poolParent->children()) {
                auto* zombie = child->gameObject().GetComponent<ZombieController>();
                if (zombie && zombie->isActiveAndEnabled() && zombie->isAlive())
                    out.push_back(zombie);
            }
        }
        return out;
    }

    // An empty anchor, or a controller whose turret is not set, adds nothing, so the size of the
    // result is the number of turrets actually standing.
    std::vector<const Turret*> BoardTurrets() const {
        std::vector<const Turret*> out;
        for (const auto& anchor : field.boardAnchors) {
            const TurretController* placed = anchor ? anchor->turret() : nullptr;
            if (placed && placed->turret) out.push_back(placed->turret.Get());
        }
        return out;
    }

    // Returns the first locked slot in the order of boardSlots, or null when none is locked, so
    // callers assert on the result before they read its position or price.
    const TurretSlot* LockedSlot() const {
        for (const auto& slot : gameplay.boardSlots) {
            if (slot && !slot->IsSlotUnlocked()) return slot.Get();
        }
        return nullptr;
    }

    // A zombie stood just in front of a point of the board, as one climbing past it would.
    static void StandOn(ZombieController& zombie, glm::vec3 at) {
        zombie.transform().SetPosition(at + glm::vec3(0.0f, 0.0f, -0.3f));
    }
};

TEST_F(BoardReadabilityTest, TurretsBadgesAndPricesComeAfterTheCrowdOverTheBoard) {
    BuildBattle();
    Step(480);
    const std::vector<const Turret*> turrets = BoardTurrets();
    const TurretSlot* locked = LockedSlot();
    std::vector<ZombieController*> zombies = LiveZombies();
    // The rest of the test is built on this four: zombies 0 to 3 go on the turrets, zombie 4 on
    // the locked slot and zombie 5 off the board.
    ASSERT_EQ(turrets.size(), 4u);
    ASSERT_NE(locked, nullptr);
    // Needs 4 + 2 = 6 zombies. It must stop the test on failure, because indexes up to 5 are read
    // from the list right after.
    ASSERT_GE(zombies.size(), turrets.size() + 2) << "too few zombies out after 8 s";
    for (size_t i = 0; i < turrets.size(); ++i)
        StandOn(*zombies[i], turrets[i]->transform().position());
    StandOn(*zombies[turrets.size()], locked->transform().position());
    ZombieController* below = zombies[turrets.size() + 1];
    below->transform().SetPosition(glm::vec3(0.0f, battlefield::kSpawnY + 3.0f, -0.3f));
    // Drawn at once: a frame of the battle would let the turrets kill them first.
    Picture picture(Shoot("board_crowd"));
    ASSERT_TRUE(picture.ok());

    const WorldPainter& world = presenter.world();
    ASSERT_FALSE(world.boardRect().IsEmpty());
    // Guards the opacity check further down: if this zombie projected into the board's rectangle,
    // it would be expected to fade like the others and could not serve as the opaque example.
    ASSERT_FALSE(
        world.boardRect().Contains(glm::vec2(world.view().Project(below->zombie->position()))))
        << "the zombie meant to be off the board is on it";
    int lastZombie = -1;
    int firstLifted = 1 << 30;
    int turretItems = 0, tagItems = 0, plateItems = 0;
    const auto items = world.items();
    // The items are in drawing order, so an index tells what covers what. One pass finds the last
    // zombie and the first item of the three kinds that must come after the crowd.
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const WorldItem& item = items[static_cast<size_t>(i)];
        if (item.kind == WorldItemKind::Zombie) lastZombie = i;
        if (item.kind == WorldItemKind::Turret || item.kind == WorldItemKind::SlotPrice ||
            item.kind == WorldItemKind::SlotPlate)
            firstLifted = std::min(firstLifted, i);
        turretItems += item.kind == WorldItemKind::Turret;
        plateItems += item.kind == WorldItemKind::SlotPlate;
        tagItems += item.kind == WorldItemKind::SlotPrice;
        if (item.kind != WorldItemKind::Zombie) continue;
        // The first five entries are the zombies moved onto the board, four on turrets and one on
        // the locked slot. A find that ends at begin + 5 means the item belongs to some other
        // zombie.
        const bool placed =
            std::find(zombies.begin(), zombies.begin() + 5, item.object()) != zombies.begin() + 5;
        if (placed) {
            EXPECT_LT(item.opacity, 1.0f) << "a zombie on the board hides what is under it";
        }
        if (item.object() == below) {
            EXPECT_EQ(item.opacity, 1.0f) << "a zombie off the board fades";
        }
    }
    EXPECT_EQ(turretItems, 4);
    EXPECT_GT(tagItems, 0);
    // Every slot comes again over the crowd, so no crowd buries the board.
    EXPECT_EQ(plateItems, world.stats().slots);
    EXPECT_EQ(world.stats().slotPlates, world.stats().slots);
    // A lower bound, since zombies the test did not move may also be over the board.
    EXPECT_GE(world.stats().zombiesOverBoard, 5);
    ASSERT_GE(lastZombie, 0);
    EXPECT_LT(lastZombie, firstLifted)
        << "a zombie is drawn over a board turret, a slot's plate or a price tag";

    // Each turret's level badge shows its level's colour through the zombie stood on it.
    for (const Turret* turret : turrets) {
        // The level belongs to the controller on the turret's parent object, not to the Turret, so
        // the expected badge colour has to be looked up from there.
        const TurretController* owner =
            turret->transform().parent()->gameObject().GetComponent<TurretController>();
        ASSERT_NE(owner, nullptr);
        const glm::vec3 c = world.view().Project(turret->transform().position());
        // The pixel length of 0.6 world units at the turret's own depth, so the badge's offset and
        // size below scale with the distance to the camera.
        const float r = 0.6f * world.view().PixelsPerUnit(
                                   world.view().ToCamera(turret->transform().position()).z);
        const glm::vec2 tag = glm::vec2(c) + glm::vec2(0.8f, -0.75f) * r;
        const engine::Color badge =
            Content::Palette::TurretMetal(owner->turretData.level).Darker(0.15f);
        // Half the side of the square searched around the badge's centre. With r = 20 it is max(8,
        // 9.2) * 0.8 = 7.36, cut to 7, so 14 by 14 pixels; with r = 10 the floor of 8 applies and
        // gives 6.
        const int s = static_cast<int>(std::max(8.0f, r * 0.46f) * 0.8f);
        EXPECT_LT(picture.Nearest(static_cast<int>(tag.x) - s, static_cast<int>(tag.y) - s, 2 * s,
                                  2 * s, badge.ToRgba8()),
                  40)
            << "level " << owner->turretData.level << " badge at " << tag.x << "," << tag.y;
    }
}

TEST_F(BoardReadabilityTest, PriceTagCoinFollowsWhetherTheGoldCoversTheSlot) {
    BuildBattle();
    Step(30);
    const TurretSlot* locked = LockedSlot();
    ASSERT_NE(locked, nullptr);
    const float price = locked->SlotPrice();
    // Keeps the cases apart: a price of zero would make the case with no gold a covered one.
    ASSERT_GT(price, 1.0f);
    struct Case {
        float gold;
        bool covered;
    };
    // The first two cases straddle the limit: gold equal to the price already covers it, a
    // hundredth less does not.
    const Case cases[] = {
        {price - 0.01f, false}, {price, true}, {0.0f, false}, {price * 3.0f, true}};
    for (const Case& c : cases) {
        const float now = CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
        // Credits the difference to the wanted amount, which is negative when the wallet holds
        // more, as when the third case goes from the full price down to nothing.
        field.wallet->Credit(Game::CurrencyType::Gold, c.gold - now);
        Step();
        engine::DrawList dl;
        presenter.Draw(dl, glm::vec2(kWidth, kHeight));
        const WorldPaintStats& stats = presenter.world().stats();
        // Without a tag on screen the comparison below would be 0 against 0 and pass without
        // testing anything.
        ASSERT_GT(stats.priceTags, 0) << c.gold;
        // Expects all tags or none, so it counts on the drawn tags sharing the price of the slot
        // found above.
        EXPECT_EQ(stats.affordableTags, c.covered ? stats.priceTags : 0) << "gold " << c.gold;
    }
}

}  // namespace
}  // namespace present_test
