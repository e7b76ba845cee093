/*
 * Checks that HapticManager::Haptic hands a request to the haptics service only while
 * GameManager's vibration setting is on, counting what reached the recording haptics that the
 * fixture installs.
 */
#include "services/haptic_manager.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "sound_services_fixture.h"

namespace {

using HapticManagerTest = SoundServicesTest;

TEST_F(HapticManagerTest, EveryTypePassesWhileVibrationIsOnAndNoneWhileItIsOff) {
    const engine::HapticType types[] = {engine::HapticType::Success, engine::HapticType::Failure,
                                        engine::HapticType::LightImpact,
                                        engine::HapticType::HeavyImpact};
    for (engine::HapticType type : types) HapticManager::Haptic(type);
    EXPECT_EQ(haptics->played.size(), 4u) << "vibration is on on a fresh install";
    Game::GameManager::SetIsVibrationEnabled(false);
    for (engine::HapticType type : types) HapticManager::Haptic(type);
    EXPECT_EQ(haptics->played.size(), 4u);
    Game::GameManager::SetIsVibrationEnabled(true);
    // Warning was not among the types played above, so a fifth entry of this type can only come
    // from this call.
    HapticManager::Haptic(engine::HapticType::Warning);
    ASSERT_EQ(haptics->played.size(), 5u);
    EXPECT_EQ(haptics->played.back(), engine::HapticType::Warning);
}

}  // namespace
