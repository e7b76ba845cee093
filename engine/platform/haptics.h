#pragma once
// Haptic feedback. The vibration setting is the game's business; this only plays.
#include <memory>
#include <vector>

namespace engine {

enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

const char* HapticTypeName(HapticType type);

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticType type) = 0;
};

// A desktop has no vibration motor: the feedback is a debug log line.
class DesktopHaptics : public Haptics {
public:
    void Play(HapticType type) override;
};

class RecordingHaptics : public Haptics {
public:
    void Play(HapticType type) override { played.push_back(type); }
    std::vector<HapticType> played;
};

// The service in force; a DesktopHaptics until another is installed.
Haptics& HapticsService();
std::unique_ptr<Haptics> SetHapticsService(std::unique_ptr<Haptics> service);

}  // namespace engine
