/*
 * Holds the one haptics service the game plays through and the desktop version that only logs. The
 * slot always contains an object, so callers of HapticsService need no null check.
 */
#include "engine/platform/haptics.h"

#include "engine/core/log.h"

namespace engine {
namespace {
std::unique_ptr<Haptics>& HapticsSlot() {
    // Built on first use, so the order in which other globals are initialised does not matter.
    static std::unique_ptr<Haptics> service = std::make_unique<DesktopHaptics>();
    return service;
}
}  // namespace

const char* HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return "Selection";
        case HapticType::Success:
            return "Success";
        case HapticType::Warning:
            return "Warning";
        case HapticType::Failure:
            return "Failure";
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
        case HapticType::HeavyImpact:
            return "HeavyImpact";
    }
    // Reached only by a value cast from outside the enumerators.
    return "Unknown";
}

void DesktopHaptics::Play(HapticType type) { Log::Debug("haptic ", HapticTypeName(type)); }

Haptics& HapticsService() { return *HapticsSlot(); }

std::unique_ptr<Haptics> SetHapticsService(std::unique_ptr<Haptics> service) {
    if (!service) service = std::make_unique<DesktopHaptics>();
    // After the swap the local holds the previous service, which the caller now owns and may put
    // back later.
    std::swap(service, HapticsSlot());
    return service;
}

}  // namespace engine
