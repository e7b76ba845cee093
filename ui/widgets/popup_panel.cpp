/*
 * Ties a pop-up to its open and close buttons for as long as the component lives. Whether it is
 * open is stored only in the panel object's active flag, which Open and Close set and IsOpen
 * reads.
 */
#include "ui/widgets/popup_panel.h"

#include "engine/ui/localised_text.h"

namespace UI {

void PopupPanel::Awake() {
    if (openButton) openButton->onClick.Subscribe(this, &PopupPanel::Open);
    if (closeButton) closeButton->onClick.Subscribe(this, &PopupPanel::Close);
    if (panel) panel->SetActive(false);
    _subscribed = true;
}

void PopupPanel::OnDestroy() {
    // Only undoes what Awake did, and at most once.
    if (!_subscribed) return;
    if (openButton) openButton->onClick.Unsubscribe(this, &PopupPanel::Open);
    if (closeButton) closeButton->onClick.Unsubscribe(this, &PopupPanel::Close);
    _subscribed = false;
}

void PopupPanel::Open() const {
    if (panel) panel->SetActive(true);
}

void PopupPanel::Close() const {
    if (panel) panel->SetActive(false);
}

bool PopupPanel::IsOpen() const { return panel && panel->activeSelf(); }

void PopupPanel::SetFixed(engine::Text* label, const std::string& text) {
    // A missing label is accepted and skipped.
    if (!label) return;
    label->SetText(text);
    engine::KeepUnlocalised(*label);
}

}  // namespace UI
