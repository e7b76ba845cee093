/*
 * Checks that the event bus routes earned currency by the type of its position, and that the enums
 * keep their numbers. The fixture owns a world, whose bus carries the events, and collects both
 * currency events in separate lists, so a test sees which one was raised and that the other stayed
 * silent.
 */
#include "core/event_manager.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace Game {
namespace {

// The bus is the world's: every test listens in a world of its own.
class EventManagerTest : public ::testing::Test {
protected:
    engine::World scene;  // whose bus the test listens to
    // Runs before the members are destroyed, so the handles go back while the world that owns the
    // bus is still there.
    void TearDown() override {
        EventManager::GameCurrencyEarned.Unsubscribe(_viewportHandle);
        EventManager::GameCurrencyEarnedWorld.Unsubscribe(_worldHandle);
    }

    void ListenToBothCurrencyEvents() {
        _viewportHandle = EventManager::GameCurrencyEarned.Subscribe(
            [this](CurrencyType type, glm::vec2 p, int count, float amount) {
                // The flat position gets a z of 0, so both events can share one record type.
                viewport.push_back({type, glm::vec3(p, 0.0f), count, amount});
            });
        _worldHandle = EventManager::GameCurrencyEarnedWorld.Subscribe(
            [this](CurrencyType type, glm::vec3 p, int count, float amount) {
                world.push_back({type, p, count, amount});
            });
    }

    struct Earned {
        CurrencyType type;
        glm::vec3 position;
        int count;
        float amount;
    };
    std::vector<Earned> viewport;
    std::vector<Earned> world;

private:
    engine::ListenerHandle _viewportHandle;
    engine::ListenerHandle _worldHandle;
};

TEST_F(EventManagerTest, ThePositionsDimensionChoosesTheCurrencyEvent) {
    ListenToBothCurrencyEvents();

    // A glm::vec2 selects the viewport overload; the glm::vec3 further down selects the world one.
    EventManager::OnGameCurrencyEarned(CurrencyType::Gem, glm::vec2(0.5f, 0.5f), 12, 36.0f);
    ASSERT_EQ(viewport.size(), 1u);
    EXPECT_TRUE(world.empty());
    EXPECT_EQ(viewport[0].type, CurrencyType::Gem);
    EXPECT_EQ(viewport[0].count, 12);
    EXPECT_FLOAT_EQ(viewport[0].amount, 36.0f);

    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec3(1.0f, 2.0f, 3.0f), 0, 4.0f);
    EXPECT_EQ(viewport.size(), 1u);
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0].position, glm::vec3(1.0f, 2.0f, 3.0f));
    // A count of zero arrives unchanged and does not stop the event.
    EXPECT_EQ(world[0].count, 0);
}

// Written out as numbers because an enumerator inserted in the middle would shift those after it:
// one placed before Menu would turn 2 into 3, and values stored earlier would then mean another
// state.
TEST(EventManagerEnums, KeepTheirStoredValues) {
    EXPECT_EQ(static_cast<int>(GameState::None), 0);
    EXPECT_EQ(static_cast<int>(GameState::Loading), 1);
    EXPECT_EQ(static_cast<int>(GameState::Menu), 2);
    EXPECT_EQ(static_cast<int>(GameState::Gameplay), 3);
    EXPECT_EQ(static_cast<int>(GameState::FinishSuccess), 4);
    EXPECT_EQ(static_cast<int>(GameState::FinishFail), 5);
    EXPECT_EQ(static_cast<int>(GameState::NoConnection), 6);
    EXPECT_EQ(static_cast<int>(GameState::Intro), 7);
    EXPECT_EQ(static_cast<int>(CurrencyType::Gold), 0);
    EXPECT_EQ(static_cast<int>(CurrencyType::Gem), 1);
    EXPECT_EQ(static_cast<int>(CurrencyType::Energy), 2);
}

}  // namespace
}  // namespace Game
