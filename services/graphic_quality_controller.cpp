/*
 * Keeps the chosen quality level in step between the preferences, the drop-down and the listeners
 * of the quality event. At creation the stored level is read, shown and announced; after that each
 * change of the drop-down is stored first and announced second.
 */
#include "services/graphic_quality_controller.h"

#include "core/stored_value_reader.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"

GraphicQuality GraphicQualityController::StoredQuality() {
    // Anything but Low, Mid or High reads as Mid, with the reader's warning, and is removed.
    return static_cast<GraphicQuality>(Game::StoredValueReader::ReadInt(
        PlayerPrefKeys::Quality, static_cast<int>(GraphicQuality::Mid),
        static_cast<int>(GraphicQuality::Low), static_cast<int>(GraphicQuality::High)));
}

void GraphicQualityController::Awake() {
    if (engine::Dropdown* d = dropdown.Get()) {
        d->onValueChanged.Subscribe(this, &GraphicQualityController::OnDropdownChanged);
        _subscribed = true;
    }
    const GraphicQuality stored = StoredQuality();
    // Set without notifying because the handler is already subscribed: a notifying change would
    // write the level back and announce it a second time.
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
    // Raised before the field changes, so during the event graphicQuality() still gives the
    // previous level and listeners must use the argument.
    OnGraphicQualitySet.Raise(qualityLevel);
    _graphicQuality = qualityLevel;
}

void GraphicQualityController::UpdateQuality(int qualityLevel) {
    UpdateQuality(static_cast<GraphicQuality>(qualityLevel));
}
