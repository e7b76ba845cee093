#pragma once
// QualitySettings: the engine's graphics presets, chosen by index ("Very Low", "Low", "Mid",
// "High"). A preset sets the shadow mode and distance; the draw layer reads the values in force.
// A far-clip override above 0 caps every camera's far plane (the brain applies it). Each world
// has its own values in force (World::State); the static calls read and set the current world's,
// and with no world they read the defaults and set nothing.
#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

struct QualityPreset {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    float shadowDistance = 40.0f;
    int antiAliasing = 0;
};

// The values in force in one world: the "Mid" preset until one is chosen.
struct QualityInForce {
    int level = 2;
    ShadowQuality shadows = ShadowQuality::HardOnly;
    float shadowDistance = 40.0f;
    int antiAliasing = 2;
    float farClipOverride = 0.0f;
};

class QualitySettings {
public:
    static const std::vector<QualityPreset>& presets();
    static std::vector<std::string> names();
    static int GetQualityLevel() { return Read().level; }
    // Out-of-range indexes are clamped. applyExpensiveChanges: whether anti-aliasing follows the
    // preset now (otherwise it keeps its value).
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);

    static ShadowQuality shadows() { return Read().shadows; }
    static void SetShadows(ShadowQuality s);
    static float shadowDistance() { return Read().shadowDistance; }
    static void SetShadowDistance(float d);
    static int antiAliasing() { return Read().antiAliasing; }
    static float farClipOverride() { return Read().farClipOverride; }
    static void SetFarClipOverride(float d);

    static void Reset();

private:
    static const QualityInForce& Read();
    static QualityInForce* Write();
};

}  // namespace engine
