/*
 * Checks the table that maps layer names to numbers and back, and the masks built from it. Missing
 * entries read as -1 or an empty name. The names are static state shared by the tests, so the
 * fixture restores them after each one.
 */
#include <gtest/gtest.h>

#include "engine/physics/layers.h"

namespace engine {
namespace {

class LayersTest : public ::testing::Test {
protected:
    // Without the reset, layer 15 could keep the name "Blocker" and fail the test that expects it
    // to have none.
    ~LayersTest() override { Layers::ResetNames(); }
};

TEST_F(LayersTest, NamesAndNumbersMapBothWays) {
    struct Case {
        const char* name;
        int layer;
    };
    const Case cases[] = {{"Default", 0},           {"UI", 5},         {"Ignore Raycast", 2},
                          {"TowerRoofDetector", 8}, {"TurretSlot", 9}, {"InventorySlot", 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(Layers::LayerToName(c.layer), c.name) << c.layer;
    }
}

TEST_F(LayersTest, UnknownNamesAndLayersReadAsMissing) {
    EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::NameToLayer("turretslot"), -1);  // names are exact
    EXPECT_EQ(Layers::LayerToName(15), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
}

TEST_F(LayersTest, NamingALayerReplacesItsOldName) {
    ASSERT_TRUE(Layers::SetLayerName(15, "Obstacle"));
    EXPECT_EQ(Layers::NameToLayer("Obstacle"), 15);
    ASSERT_TRUE(Layers::SetLayerName(15, "Blocker"));
    EXPECT_EQ(Layers::NameToLayer("Obstacle"), -1);
    EXPECT_EQ(Layers::LayerToName(15), "Blocker");
    // Layer numbers run from 0 to 31, and an empty name is refused; both report false.
    EXPECT_FALSE(Layers::SetLayerName(32, "Far"));
    EXPECT_FALSE(Layers::SetLayerName(3, ""));
}

TEST_F(LayersTest, MasksFromNamesSkipUnknownOnes) {
    const LayerMask m = LayerMask::GetMask("TurretSlot", "UI", "Nope");
    // The unknown "Nope" adds no bit, so the mask is 512 + 32 = 544.
    EXPECT_EQ(m.value, (1u << 9) | (1u << 5));
    EXPECT_TRUE(m.Contains(9));
    EXPECT_FALSE(m.Contains(0));
    // Numbers beyond the 32 bits must read as absent, since shifting by them would be undefined.
    EXPECT_FALSE(m.Contains(40));
    EXPECT_EQ(LayerMask::Of(15).value, 1u << 15);
    EXPECT_EQ(LayerMask::Of(-3).value, 0u);
    EXPECT_FALSE(LayerMask::DefaultRaycastLayers().Contains(Layers::IgnoreRaycast));
    EXPECT_TRUE(LayerMask::DefaultRaycastLayers().Contains(0));
}

}  // namespace
}  // namespace engine
