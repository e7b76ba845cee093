/*
 * Checks that the game's layer names register beside the engine's own and keep their fixed
 * numbers.
 */
#include <gtest/gtest.h>

#include "content/layers.h"

namespace Content {
namespace {

class GameLayers : public ::testing::Test {
protected:
    GameLayers() { Layers::RegisterLayerNames(); }
    // The name table outlives a single test, so it is reset here and the next test does not
    // inherit the game's names.
    ~GameLayers() override { engine::Layers::ResetNames(); }
};

TEST_F(GameLayers, NamesAndNumbersMapBothWaysBesideTheEngineOnes) {
    struct Case {
        const char* name;
        int layer;
    };
    const Case cases[] = {{"TowerRoofDetector", Layers::TowerRoofDetector},
                          {"TurretSlot", Layers::TurretSlot},
                          {"InventorySlot", Layers::InventorySlot},
                          {"Default", engine::Layers::Default},
                          {"UI", engine::Layers::UI}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Layers::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(engine::Layers::LayerToName(c.layer), c.name) << c.layer;
    }
    // Stored scenes and the zombies' side-step layer rely on these numbers.
    EXPECT_EQ(Layers::TowerRoofDetector, 8);
    EXPECT_EQ(Layers::TurretSlot, 9);
    EXPECT_EQ(Layers::InventorySlot, 10);
    // A mask sets one bit per layer number, so layers 9 and 5 give 512 + 32 = 544.
    EXPECT_EQ(engine::LayerMask::GetMask("TurretSlot", "UI").value, (1u << 9) | (1u << 5));
}

}  // namespace
}  // namespace Content
