/*
 * Runs a seeded battle, saves the presenter's frame as a PNG and judges the pixels read back. One
 * test compares regions of a single frame with colours taken from the live scene and the palette,
 * another samples four moments of a longer fight, and the last compares two runs of one seed. Each
 * test builds the battle, steps it and then shoots. Scene positions reach the picture through the
 * world view's projection, with y counted upwards in both.
 */
#include "tests/app/presentation/battle_screen.h"

#include "battle/zombie_controller.h"
#include "battle/zombie_effects_controller.h"
#include "battle/zombie_pool.h"
#include "battle/zombie_pools_controller.h"
#include "content/palette.h"
#include "engine/render/renderer.h"

namespace present_test {
namespace {

engine::Rgba8 Byte(engine::Color c) { return c.ToRgba8(); }

class BattlePictureTest : public BattleScreen {
protected:
    // A living zombie whose picture is above the bench, where nothing covers it.
    const ZombieController* VisibleZombie(glm::vec2& at) const {
        const WorldView& view = presenter.world().view();
        for (const auto& poolRef : field.gameplayController->zombiePoolsController->pools) {
            const ZombiePool* pool = poolRef.Get();
            if (!pool) continue;
            for (const engine::Transform* child : pool->poolParent->children()) {
                const auto* zombie = child->gameObject().GetComponent<ZombieController>();
                if (!zombie || !zombie->isActiveAndEnabled() || !zombie->isAlive()) continue;
                const auto* effects = zombie->GetComponent<ZombieEffectsController>();
                // A zombie showing its hit material is passed over, because the caller looks for
                // the palette's skin colour.
                if (effects && effects->renderer &&
                    effects->renderer->sharedMaterial() == effects->hitMaterial)
                    continue;
                const glm::vec3 p = view.Project(zombie->zombie->position());
                // These bounds also keep the caller's 40 by 45 box inside the 540 by 960 picture:
                // x below 480 puts its last column at 499 at most, so no read is clamped to an
                // edge.
                if (p.y > 360.0f && p.y < 700.0f && p.x > 60.0f && p.x < 480.0f) {
                    at = glm::vec2(p);
                    return zombie;
                }
            }
        }
        return nullptr;
    }
};

TEST_F(BattlePictureTest, SeededBattleShowsWallUiBarAndZombies) {
    BuildBattle();
    Step(300);
    Picture picture(Shoot("battle"));
    // Must come before the size checks, since width() and height() dereference the surface, which
    // is null after a failed load.
    ASSERT_TRUE(picture.ok());
    ASSERT_EQ(picture.width(), kWidth);
    ASSERT_EQ(picture.height(), kHeight);
    EXPECT_GT(picture.DistinctColors(0, 0, kWidth, kHeight), 150u);

    // The wall between the board and the bench: dressed stone in the level's colour.
    const WorldView& view = presenter.world().view();
    const glm::vec3 wallLow = view.Project(glm::vec3(-3.0f, 0.5f, 0.1f));
    const glm::vec3 wallHigh = view.Project(glm::vec3(3.0f, 1.5f, 0.1f));
    const int wx = static_cast<int>(wallLow.x), wy = static_cast<int>(wallLow.y);
    const int ww = static_cast<int>(wallHigh.x - wallLow.x),
              wh = static_cast<int>(wallHigh.y - wallLow.y);
    // An empty rectangle would make DistinctColors return 0 and Nearest return 1048576, so a bad
    // projection is caught here first.
    ASSERT_GT(ww, 50);
    ASSERT_GT(wh, 10);
    EXPECT_GE(picture.DistinctColors(wx, wy, ww, wh), 6u);
    const auto* wall = field.wall->gameObject().GetComponent<engine::Renderer>();
    // One close pixel is enough. Distance sums the three channel differences: 19 off in each gives
    // 57 and passes, 20 in each gives 60 and fails.
    EXPECT_LT(picture.Nearest(wx, wy, ww, wh, Byte(engine::Color::From(wall->finalColor()))), 60);

    // The purchase buttons along the bottom.
    EXPECT_GE(picture.DistinctColors(0, 0, kWidth, 110), 6u);
    EXPECT_LT(picture.Nearest(0, 0, kWidth, 110, Byte(engine::Color{0.95f, 0.72f, 0.2f, 1.0f})),
              60);

    // A climbing zombie: its skin colour for its tier, with a face and clothes around it.
    glm::vec2 at{0.0f};
    // No Step may come between Shoot and this search: zombies are located in the live scene, while
    // the picture stays at the captured frame.
    const ZombieController* zombie = VisibleZombie(at);
    ASSERT_NE(zombie, nullptr) << "no zombie above the bench after 5 s";
    const int zx = static_cast<int>(at.x) - 20, zy = static_cast<int>(at.y) - 20;
    EXPECT_GE(picture.DistinctColors(zx, zy, 40, 45), 5u);
    EXPECT_LT(picture.Nearest(zx, zy, 40, 45,
                              Byte(Content::Palette::ZombieSkin(zombie->zombieData.level))),
              50);
}

// Later in the fight (bullets, kills, labels, dying zombies) the picture stays whole; with
// $MD_PRESENT_SHOTS set the moments are kept for a person to look at.
TEST_F(BattlePictureTest, PictureStaysWholeAsTheFightGoesOn) {
    BuildBattle();
    int bullets = 0, labels = 0;
    for (int i = 1; i <= 4; ++i) {
        Step(150);
        Picture picture(Shoot("battle_" + std::to_string(i)));
        ASSERT_TRUE(picture.ok());
        EXPECT_GT(picture.DistinctColors(0, 0, kWidth, kHeight), 150u) << "moment " << i;
        // Matches the four turrets BuildBattle places.
        EXPECT_EQ(presenter.world().stats().turrets, 4) << "moment " << i;
        EXPECT_GT(presenter.world().stats().zombies, 0) << "moment " << i;
        bullets += presenter.world().stats().bullets;
        labels += presenter.world().stats().labels;
    }
    EXPECT_GT(bullets + labels, 0) << "guns fired nothing and no kill paid in 10 s";
}

TEST_F(BattlePictureTest, SameSeedGivesTheSamePicture) {
    BuildBattle(5);
    Step(200);
    Picture first(Shoot("first"));
    // The first battle and its stores are cleared so that both runs start alike; the first picture
    // is already held in memory.
    harness.TearDown();
    harness.ResetStores();
    BuildBattle(5);
    Step(200);
    Picture second(Shoot("second"));
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    int differing = 0;
    // Every third pixel each way gives 180 by 320 samples, and a single differing one fails the
    // test.
    for (int y = 0; y < kHeight; y += 3) {
        for (int x = 0; x < kWidth; x += 3)
            differing += Distance(first.At(x, y), second.At(x, y)) > 0 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace present_test
