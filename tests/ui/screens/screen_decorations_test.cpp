// The decorations in the real main scene: the loading coin turns through its frames, the menu's
// feature icons float and PLAY's icon pulses around where the layout put them, the tower's flags
// wave and are hoisted at each battle start, and the clouds' offset follows game time.
#include "ui/screens/screen_decorations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material_shaders.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "tests/support/scene_harness.h"
#include "ui/animation/auto_animation.h"
#include "ui/animation/sprite_animator.h"

namespace {

using test_support::SceneHarness;

engine::Transform& Child(engine::Transform& parent, const std::string& name) {
    engine::Transform* child = parent.Find(name);
    EXPECT_NE(child, nullptr) << name;
    return child ? *child : parent;
}

TEST(ScreenDecorations, TheLoadingCoinTurnsThroughItsFrames) {
    SceneHarness game;
    game.Build();
    ASSERT_TRUE(game.RunUntilState(Game::GameState::Loading, 10.0f));
    auto& coin = Child(game.scene().screens.loading->transform(), "Coin");
    auto* image = coin.gameObject().GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        game.Step();
        seen.insert(image->spriteName);
    }
    // A second at 12 frames per second shows all eight turns of the coin.
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_TRUE(seen.contains("coin_spin_0"));
    EXPECT_TRUE(seen.contains("coin_spin_7"));
}

TEST(ScreenDecorations, MenuIconsMoveAroundTheirRestAndReturnToIt) {
    SceneHarness game;
    game.Build();
    game.BootToMenu();
    engine::Transform& menu = game.scene().screens.mainMenu->transform();
    struct Case {
        const char* button;
        const char* icon;
    };
    const Case cases[] = {{"dailyMissionsButton", "Icon"},
                          {"loginRewardsButton", "Icon"},
                          {"startBattleButton", "PlayIcon"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine::Transform& icon = Child(Child(menu, c.button), c.icon);
        auto* anim = icon.gameObject().GetComponent<UI::AutoAnimation>();
        ASSERT_NE(anim, nullptr);
        ASSERT_TRUE(anim->isEnabled);
        float lowY = 1e9f, highY = -1e9f, lowScale = 1e9f, highScale = -1e9f;
        for (int i = 0; i < 200; ++i) {
            game.Step();
            lowY = std::min(lowY, icon.localPosition().y);
            highY = std::max(highY, icon.localPosition().y);
            lowScale = std::min(lowScale, icon.localScale().x);
            highScale = std::max(highScale, icon.localScale().x);
        }
        // Over three seconds each shows a whole cycle and never leaves its range.
        EXPECT_GT(highY - lowY + highScale - lowScale, 0.05f);
        EXPECT_LE(highY - lowY, 10.5f);
        EXPECT_GE(lowScale, 0.99f);
        EXPECT_LE(highScale, 1.19f);
    }
    // The claim badges pulse through their frames while shown: a fresh save's first login
    // reward is ready.
    engine::Transform& badge = Child(Child(menu, "loginRewardsButton"), "Badge");
    ASSERT_TRUE(badge.gameObject().activeInHierarchy());
    std::set<std::string> frames;
    for (int i = 0; i < 60; ++i) {
        game.Step();
        frames.insert(badge.gameObject().GetComponent<engine::Image>()->spriteName);
    }
    EXPECT_EQ(frames.size(), 6u);
}

TEST(ScreenDecorations, TowerFlagsWaveAndAreHoistedAtEachBattleStart) {
    SceneHarness game;
    game.Build();
    game.BootToMenu();
    engine::GameObject* flag = game.engine().world().Find("TowerFlagLeft");
    ASSERT_NE(flag, nullptr);
    auto* renderer = flag->GetComponent<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    const float rest = flag->transform().position().y;
    std::set<std::string> frames;
    for (int i = 0; i < 60; ++i) {
        game.Step();
        frames.insert(renderer->sharedMaterial()->shader);
    }
    EXPECT_EQ(frames.size(), 6u);
    EXPECT_TRUE(frames.contains("sprite:banner_wave_0"));
    EXPECT_FLOAT_EQ(flag->transform().position().y, rest) << "still before any battle";

    game.StartBattle();
    game.Step();
    EXPECT_LT(flag->transform().position().y, rest - 1.0f) << "lowered at the start";
    game.Run(3.0f);
    EXPECT_NEAR(flag->transform().position().y, rest, 1e-3f) << "and up again";
}

TEST(ScreenDecorations, TheCloudsOffsetFollowsGameTime) {
    SceneHarness game;
    game.Build();
    engine::GameObject* sky = game.engine().world().Find("SkyClouds");
    ASSERT_NE(sky, nullptr);
    const engine::MaterialPtr& clouds = sky->GetComponent<engine::Renderer>()->sharedMaterial();
    ASSERT_NE(clouds, nullptr);
    game.Step();
    const float before = clouds->GetTextureOffset(engine::material_shaders::kCloudTexture).x;
    game.Run(1.0f);
    EXPECT_NEAR(clouds->GetTextureOffset(engine::material_shaders::kCloudTexture).x - before, 1.0f,
                0.02f);
}

}  // namespace
