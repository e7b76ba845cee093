// The second bench's toggle: it opens a panel over its own rows only, and its "+" turns into a
// close symbol while the panel is open.
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "inventory/secondary_inventory_controller.h"
#include "tests/support/scene_harness.h"

namespace {

TEST(SecondBench, TheToggleShowsPlusWhileClosedAndACloseSymbolWhileOpen) {
    test_support::SceneHarness harness;
    harness.options.sound = test_support::SceneSound::Off;
    harness.Build();
    harness.BootToMenu();
    harness.StartBattle();
    harness.Step(2);
    SecondaryInventoryController& bench = *harness.scene().gameplay.secondaryInventory;
    auto symbols = [&] {
        return std::make_pair(bench.openSymbol->gameObject().activeInHierarchy(),
                              bench.closeSymbol->activeInHierarchy());
    };
    EXPECT_FALSE(bench.IsOpen());
    EXPECT_EQ(symbols(), std::make_pair(true, false)) << "closed: +";

    harness.Tap("benchToggleButton");
    harness.Step();
    ASSERT_TRUE(bench.IsOpen());
    EXPECT_EQ(symbols(), std::make_pair(false, true)) << "open: the close symbol";
    // Only the rows' backing is painted, far smaller than the battle screen it sits on.
    engine::Transform* back = bench.transform().Find("SecondaryBenchBack");
    ASSERT_NE(back, nullptr);
    const glm::vec2 backing = back->gameObject().GetComponent<engine::RectTransform>()->rect().size;
    const glm::vec2 screen = bench.GetComponent<engine::RectTransform>()->rect().size;
    EXPECT_LT(backing.y, screen.y * 0.5f);
    EXPECT_EQ(bench.GetComponent<engine::Image>()->color.w, 0.0f) << "the panel itself is clear";

    harness.Tap("benchToggleButton");
    harness.Step();
    EXPECT_FALSE(bench.IsOpen());
    EXPECT_EQ(symbols(), std::make_pair(true, false));
}

}  // namespace
