/*
 * Holds the preset table and copies a chosen preset into the static values in force, which setters
 * may then change one by one.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>

namespace engine {

const std::vector<QualityPreset>& QualitySettings::presets() {
    static const std::vector<QualityPreset> all = {
        {"Very Low", ShadowQuality::Disable, 15.0f, 0},
        {"Low", ShadowQuality::Disable, 20.0f, 0},
        {"Mid", ShadowQuality::HardOnly, 40.0f, 2},
        {"High", ShadowQuality::All, 70.0f, 4},
    };
    return all;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityPreset& p : presets()) out.push_back(p.name);
    return out;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    const int last = static_cast<int>(presets().size()) - 1;
    // Index 7 becomes 3, "High". Choosing a level overwrites earlier SetShadows and
    // SetShadowDistance values.
    _level = std::clamp(index, 0, last);
    const QualityPreset& p = presets()[static_cast<size_t>(_level)];
    _shadows = p.shadows;
    _shadowDistance = p.shadowDistance;
    if (applyExpensiveChanges) _antiAliasing = p.antiAliasing;
}

void QualitySettings::Reset() {
    // Presets don't touch the far-clip override, so it is cleared separately.
    _farClipOverride = 0.0f;
    SetQualityLevel(2, true);
}

}  // namespace engine
