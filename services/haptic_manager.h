#pragma once
// HapticManager: the game's entry point for haptic feedback. Plays a type on the platform's
// haptics service unless the player has switched vibration off in the settings. The battle's
// finish and the settings screen call it; the button press animation plays its tap directly.
#include "engine/platform/haptics.h"

class HapticManager {
public:
    static void Haptic(engine::HapticType type);
};
