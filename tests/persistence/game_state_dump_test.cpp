/*
 * Dumps a live manager and economy to JSON over an in-memory preference store and checks the
 * result. Level and gold are put in as preferences, while the purchase count is set straight on
 * the economy component. A second dump passes no economy, which shows the counters come from that
 * component.
 */
#include "persistence/game_state_dump.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/memory_stores.h"
#include "persistence/game_economy_manager.h"

namespace {

TEST(GameStateDumpTest, HoldsStateLevelGoldCountersAndEconomy) {
    engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
    engine::World world;
    Game::GameSettings settings;
    settings.turretCostCoefficient = 2.0f;
    auto& manager = engine::GameObject::Create("GameManager").AddComponent<Game::GameManager>();
    // Both pointers share one settings object, so the same coefficient applies whichever of the
    // two is read.
    manager.gameSettingslv1 = manager.gameSettingslv2 = &settings;
    manager.CurrentGameState = Game::GameState::Gameplay;
    engine::Prefs().SetInt("Level", 3);
    engine::Prefs().SetFloat("GoldCurrency", 250.0f);
    auto& economy = engine::GameObject::Create("Economy").AddComponent<GameEconomyManager>();
    economy.gameManager = &manager;
    economy.turretsPurchased = 3.0f;

    const nlohmann::json dump = DumpGameState(&manager, &economy);
    EXPECT_EQ(dump["gameState"], "Gameplay");
    EXPECT_EQ(dump["level"], 3);
    EXPECT_FLOAT_EQ(dump["gold"].get<float>(), 250.0f);
    EXPECT_FLOAT_EQ(dump["purchases"]["turretsPurchased"].get<float>(), 3.0f);
    EXPECT_FLOAT_EQ(dump["purchases"]["spawnRateUpgradesPurchased"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(dump["economy"]["TurretCost"].get<float>(), 16.0f);
    EXPECT_FLOAT_EQ(dump["economy"]["SpawnRate"].get<float>(), 1.6f);
    // The size check catches an entry added to or dropped from the section, beyond the two named
    // above.
    EXPECT_EQ(dump["economy"].size(), 6u);

    // Without a battle session the counters read 0 and no economy is reported.
    const nlohmann::json bare = DumpGameState(&manager, nullptr);
    EXPECT_FLOAT_EQ(bare["purchases"]["turretsPurchased"].get<float>(), 0.0f);
    // Indexing a const nlohmann::json with a missing key is not allowed, hence contains.
    EXPECT_FALSE(bare.contains("economy"));
}

}  // namespace
