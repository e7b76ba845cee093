#include "services/graphic_quality_controller.h"

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"

GraphicQuality GraphicQualityController::StoredQuality() {
    const int stored = engine::Prefs().GetInt(PlayerPrefKeys::Quality, 1);
    if (stored < 0 || stored > 2) {
        engine::Log::Warning("stored graphics quality ", stored,
                             " is not Low, Mid or High; using Mid");
        return GraphicQuality::Mid;
    }
    return static_cast<GraphicQuality>(stored);
}

void GraphicQualityController::Awake() {
    if (engine::Dropdown* d = dropdown.Get()) {
        d->onValueChanged.Subscribe(this, &GraphicQualityController::OnDropdownChanged);
        _subscribed = true;
    }
    const GraphicQuality stored = StoredQuality();
    if (engine::Dropdown* d = dropdown.Get()) d->SetValueWithoutNotify(static_cast<int>(stored));
    _graphicQuality = stored;
    OnGraphicQualitySet.Raise(stored);
}

void GraphicQualityController::OnDestroy() {
    if (engine::Dropdown* d = dropdown.Get(); d && _subscribed) {
        d->onValueChanged.Unsubscribe(this, &GraphicQualityController::OnDropdownChanged);
    }
}

void GraphicQualityController::UpdateQuality(GraphicQuality qualityLevel) {
    engine::Prefs().SetInt(PlayerPrefKeys::Quality, static_cast<int>(qualityLevel));
    OnGraphicQualitySet.Raise(qualityLevel);
    _graphicQuality = qualityLevel;
}

void GraphicQualityController::UpdateQuality(int qualityLevel) {
    UpdateQuality(static_cast<GraphicQuality>(qualityLevel));
}
