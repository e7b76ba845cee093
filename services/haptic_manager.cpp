/*
 * Passes a haptic type to the platform's service only while vibration is enabled.
 */
#include "services/haptic_manager.h"

#include "core/game_manager.h"

void HapticManager::Haptic(engine::HapticType type) {
    if (Game::GameManager::IsVibrationEnabled()) engine::HapticsService().Play(type);
}
