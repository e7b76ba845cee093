/*
 * Turns a click on one list entry into an onSelected event that carries the entry itself, and lets
 * the list's panel set its picture and marker; storing the choice and unmarking the previous one
 * are left to that panel.
 */
#include "ui/profile/profile_choice_button.h"

#include "services/extension_method.h"

namespace UI {

void ProfileChoiceButton::Awake() {
    if (engine::Button* b = button.Get()) {
        b->onClick.Subscribe(this, &ProfileChoiceButton::SelectCountry);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
}

void ProfileChoiceButton::OnDestroy() {
    if (engine::Button* b = button.Get())
        b->onClick.Unsubscribe(this, &ProfileChoiceButton::SelectCountry);
}

void ProfileChoiceButton::SelectCountry() { onSelected.Raise(this); }

void ProfileChoiceButton::SetActive(bool shown) const {
    if (engine::GameObject* marker = selected.Get()) marker->SetActive(shown);
}

void ProfileChoiceButton::SetIcon(const std::string& sprite) const {
    if (engine::Image* image = icon.Get()) image->spriteName = sprite;
}

std::string ProfileChoiceButton::sprite() const {
    const engine::Image* image = icon.Get();
    return image ? image->spriteName : std::string();
}

// Reads the marker object's own active flag, so an entry without a marker counts as unmarked.
bool ProfileChoiceButton::marked() const {
    const engine::GameObject* marker = selected.Get();
    return marker && marker->activeSelf();
}

}  // namespace UI
