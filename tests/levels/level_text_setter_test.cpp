/*
 * Checks that LevelTextSetter writes the saved level into its label when the game state changes,
 * and not when the level is saved. The test twice saves a level, finds the label unchanged,
 * announces a state change and finds it updated.
 */
#include "levels/level_text_setter.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/level_save_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"

namespace {

TEST(LevelTextSetterTest, RewritesTheLabelOnlyAtStateChanges) {
    engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
    engine::World world;
    world.BeginConstruction();
    engine::GameObject& go = engine::GameObject::Create("Label");
    auto& text = go.AddComponent<engine::Text>();
    text.SetText("Level");
    auto& setter = go.AddComponent<LevelTextSetter>();
    setter.text = &text;
    world.EndConstruction();
    Save::LevelSaveData::SetLevel(3);
    EXPECT_EQ(text.text(), "Level");
    Game::EventManager::OnGameStateChanged(Game::GameState::Menu, Game::GameState::Gameplay);
    // The new text is a space and the number, and it replaces the old label completely.
    EXPECT_EQ(text.text(), " 3");
    Save::LevelSaveData::SetLevel(4);
    EXPECT_EQ(text.text(), " 3");
    Game::EventManager::OnGameStateChanged(Game::GameState::Gameplay,
                                           Game::GameState::FinishSuccess);
    EXPECT_EQ(text.text(), " 4");
    EXPECT_EQ(setter.shownText(), " 4");
}

}  // namespace
