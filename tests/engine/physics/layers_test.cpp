/*
 * Checks the table of layer names and the masks built from it: lookups both ways, renaming,
 * resetting, and the answers for names and numbers that have no entry. The names are static state
 * that outlives a test, so a test that gives a name relies on the fixture to take it back.
 */
#include <gtest/gtest.h>

#include "engine/physics/layers.h"

namespace engine {
namespace {

class LayersTest : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT has left the test body early, so a half-done test leaves no
    // names behind.
    ~LayersTest() override { Layers::ResetNames(); }
};

TEST_F(LayersTest, NamesAndNumbersMapBothWays) {
    struct Case {
        const char* name;
        int layer;
    };
    const Case cases[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(Layers::LayerToName(c.layer), c.name) << c.layer;
    }
    // The engine names none of the layers a game names.
    for (int layer = Layers::kFirstFree; layer < Layers::kCount; ++layer) {
        EXPECT_EQ(Layers::LayerToName(layer), "") << layer;
    }
}

TEST_F(LayersTest, ResetForgetsTheNamesAGameGave) {
    ASSERT_TRUE(Layers::SetLayerName(Layers::kFirstFree, "Crates"));
    // UI has a name from the engine, so the reset must bring that one back, not blank the entry.
    ASSERT_TRUE(Layers::SetLayerName(Layers::UI, "Overlay"));
    Layers::ResetNames();
    EXPECT_EQ(Layers::NameToLayer("Crates"), -1);
    EXPECT_EQ(Layers::LayerToName(Layers::UI), "UI");
}

TEST_F(LayersTest, UnknownNamesAndLayersReadAsMissing) {
    EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::NameToLayer("water"), -1);  // names are exact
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
    // 32 is one past the last bit of a mask, and an empty name is refused even for a valid number.
    EXPECT_FALSE(Layers::SetLayerName(32, "Far"));
    EXPECT_FALSE(Layers::SetLayerName(3, ""));
}

TEST_F(LayersTest, MasksFromNamesSkipUnknownOnes) {
    ASSERT_TRUE(Layers::SetLayerName(9, "Crates"));
    const LayerMask m = LayerMask::GetMask("Crates", "UI", "Nope");
    // "Nope" adds no bit, so the value is 512 + 32 = 544.
    EXPECT_EQ(m.value, (1u << 9) | (1u << 5));
    EXPECT_TRUE(m.Contains(9));
    EXPECT_FALSE(m.Contains(0));
    EXPECT_FALSE(m.Contains(40));
    EXPECT_EQ(LayerMask::Of(15).value, 1u << 15);
    EXPECT_EQ(LayerMask::Of(-3).value, 0u);
    EXPECT_FALSE(LayerMask::DefaultRaycastLayers().Contains(Layers::IgnoreRaycast));
    EXPECT_TRUE(LayerMask::DefaultRaycastLayers().Contains(0));
}

}  // namespace
}  // namespace engine
