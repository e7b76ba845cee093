/*
 * Holds the fixed preset table and copies a chosen row into the current world's state. Getters go
 * through Read, which falls back to defaults without a world; setters go through Write, whose null
 * result makes them do nothing.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

const std::vector<QualityPreset>& QualitySettings::presets() {
    // Row order is the level number. QualityInForce's defaults repeat row 2, so the two must be
    // changed together.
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

const QualityInForce& QualitySettings::Read() {
    return World::CurrentStateOrDefault<QualityInForce>();
}

QualityInForce* QualitySettings::Write() { return World::CurrentState<QualityInForce>(); }

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    QualityInForce* q = Write();
    if (!q) return;
    const int last = static_cast<int>(presets().size()) - 1;
    // Index 9 becomes 3 and -1 becomes 0, so the lookup below stays in range.
    q->level = std::clamp(index, 0, last);
    const QualityPreset& p = presets()[static_cast<size_t>(q->level)];
    q->shadows = p.shadows;
    q->shadowDistance = p.shadowDistance;
    // Going from Mid to High without this leaves anti-aliasing at 2 while shadow distance rises to
    // 70. The far-clip override isn't part of a preset and stays.
    if (applyExpensiveChanges) q->antiAliasing = p.antiAliasing;
}

void QualitySettings::SetShadows(ShadowQuality s) {
    if (QualityInForce* q = Write()) q->shadows = s;
}

void QualitySettings::SetShadowDistance(float d) {
    if (QualityInForce* q = Write()) q->shadowDistance = d < 0.0f ? 0.0f : d;
}

void QualitySettings::SetFarClipOverride(float d) {
    if (QualityInForce* q = Write()) q->farClipOverride = d;
}

void QualitySettings::Reset() {
    if (QualityInForce* q = Write()) *q = QualityInForce{};
}

}  // namespace engine
