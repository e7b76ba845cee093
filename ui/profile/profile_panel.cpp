/*
 * Opens and closes the profile pop-up and switches between its three sub-panels. Awake wires the
 * buttons, takes the name panel as the front one and hides the pop-up, so the references must be
 * filled in before it runs. A tab click moves its panel to the front through BringToFront, which
 * records it in selectedPanel and recolours the tabs.
 */
#include "ui/profile/profile_panel.h"

#include "content/palette.h"
#include "services/extension_method.h"

namespace UI {

namespace {
// Orange marks the tab of the front panel and blue the others; a missing tab or one without an
// image is skipped.
void SetTab(engine::Button* tab, bool front) {
    if (!tab) return;
    if (auto* image = tab->GetComponent<engine::Image>()) {
        image->color =
            (front ? Content::Palette::ButtonOrange : Content::Palette::ButtonBlue).ToVec4();
    }
}
}  // namespace

void CustomizationPanelController::Awake() {
    if (engine::Button* b = customizationButton.Get()) {
        b->onClick.Subscribe(this, &CustomizationPanelController::Open);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    if (engine::Button* b = applyButton.Get())
        b->onClick.Subscribe(this, &CustomizationPanelController::Close);
    if (engine::Button* b = nameButton.Get())
        b->onClick.Subscribe(this, &CustomizationPanelController::ShowName);
    if (engine::Button* b = iconButton.Get())
        b->onClick.Subscribe(this, &CustomizationPanelController::ShowIcons);
    if (engine::Button* b = flagButton.Get())
        b->onClick.Subscribe(this, &CustomizationPanelController::ShowFlags);
    // The opening button is left out because it was given its click sound above.
    for (engine::Button* b :
         {applyButton.Get(), nameButton.Get(), iconButton.Get(), flagButton.Get()}) {
        if (b) ExtensionMethod::PlayButtonClickSound(*b);
    }
    // Only records the panel, without focusing the field, so the keyboard stays shut at start-up.
    // This relies on the name panel having been built last and so already lying in front.
    if (ProfileNamePanel* name = nameSelectionPanel.Get()) selectedPanel = &name->transform();
    MarkTabs();
    Close();
}

void CustomizationPanelController::OnDestroy() {
    if (engine::Button* b = customizationButton.Get())
        b->onClick.Unsubscribe(this, &CustomizationPanelController::Open);
    if (engine::Button* b = applyButton.Get())
        b->onClick.Unsubscribe(this, &CustomizationPanelController::Close);
    if (engine::Button* b = nameButton.Get())
        b->onClick.Unsubscribe(this, &CustomizationPanelController::ShowName);
    if (engine::Button* b = iconButton.Get())
        b->onClick.Unsubscribe(this, &CustomizationPanelController::ShowIcons);
    if (engine::Button* b = flagButton.Get())
        b->onClick.Unsubscribe(this, &CustomizationPanelController::ShowFlags);
}

void CustomizationPanelController::Open() const {
    if (engine::GameObject* root = panel.Get()) root->SetActive(true);
}

void CustomizationPanelController::Close() const {
    if (engine::GameObject* root = panel.Get()) root->SetActive(false);
}

bool CustomizationPanelController::IsOpen() const {
    const engine::GameObject* root = panel.Get();
    return root && root->activeInHierarchy();
}

void CustomizationPanelController::ShowName() {
    ProfileNamePanel* name = nameSelectionPanel.Get();
    BringToFront(name);
    // Focus comes after the page has been brought forward, so typing starts on a visible field.
    if (name) name->OpenNameSelection();
}

void CustomizationPanelController::ShowIcons() { BringToFront(iconSelectionPanel.Get()); }

void CustomizationPanelController::ShowFlags() { BringToFront(flagSelectionPanel.Get()); }

void CustomizationPanelController::BringToFront(engine::Component* subPanel) {
    if (!subPanel) return;
    selectedPanel = &subPanel->transform();
    // The last sibling is drawn on top; the other pages stay active underneath.
    subPanel->transform().SetAsLastSibling();
    MarkTabs();
}

void CustomizationPanelController::MarkTabs() const {
    const engine::Transform* front = selectedPanel.Get();
    // An empty reference is never the front panel, so its tab stays blue.
    auto is = [front](const auto& ref) { return ref && front == &ref->transform(); };
    SetTab(nameButton.Get(), is(nameSelectionPanel));
    SetTab(iconButton.Get(), is(iconSelectionPanel));
    SetTab(flagButton.Get(), is(flagSelectionPanel));
}

}  // namespace UI
