#pragma once
// QualitySettings: the engine's graphics presets, chosen by index ("Very Low", "Low", "Mid",
// "High"). A preset sets the shadow mode and distance; the draw layer reads the values in force.
// A far-clip override above 0 caps every camera's far plane (the brain applies it).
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

class QualitySettings {
public:
    static const std::vector<QualityPreset>& presets();
    static std::vector<std::string> names();
    static int GetQualityLevel() { return _level; }
    // Out-of-range indexes are clamped. applyExpensiveChanges: whether anti-aliasing follows the
    // preset now (otherwise it keeps its value).
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);

    static ShadowQuality shadows() { return _shadows; }
    static void SetShadows(ShadowQuality s) { _shadows = s; }
    static float shadowDistance() { return _shadowDistance; }
    static void SetShadowDistance(float d) { _shadowDistance = d < 0.0f ? 0.0f : d; }
    static int antiAliasing() { return _antiAliasing; }
    static float farClipOverride() { return _farClipOverride; }
    static void SetFarClipOverride(float d) { _farClipOverride = d; }

    static void Reset();

private:
    static inline int _level = 2;
    static inline ShadowQuality _shadows = ShadowQuality::HardOnly;
    static inline float _shadowDistance = 40.0f;
    static inline int _antiAliasing = 2;
    static inline float _farClipOverride = 0.0f;
};

}  // namespace engine
