/*
 * Wires the settings buttons and redraws them to match the settings behind them. Vibration and
 * sound live in GameManager: a click reads the flag, stores its opposite and repaints through
 * ShowState. Full screen lives in the display mode handed to SetDisplayMode, and Update polls it,
 * because it can change without a click here. The panel itself remembers only the full-screen
 * state it last drew.
 */
#include "ui/menu/settings_panel.h"

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/localised_text.h"
#include "services/haptic_manager.h"

namespace UI::Panels {

void SettingsPanel::Awake() {
    SetButtons();
    if (engine::Button* b = vibrationButton.Get())
        b->onClick.Subscribe(this, &SettingsPanel::OnClickedVibrationButton);
    if (engine::Button* b = audioButton.Get())
        b->onClick.Subscribe(this, &SettingsPanel::OnClickedSoundButton);
    if (engine::Button* b = privacyPolicyButton.Get())
        b->onClick.Subscribe(this, &SettingsPanel::OpenPrivacyPolicy);
    if (engine::Button* b = fullscreenButton.Get())
        b->onClick.Subscribe(this, &SettingsPanel::OnClickedFullscreenButton);
    if (engine::Button* b = backButton.Get()) b->onClick.Subscribe(this, &SettingsPanel::Back);
    if (engine::Button* b = openButton.Get()) b->onClick.Subscribe(this, &SettingsPanel::Open);
    // Last step: the screen starts hidden, with its buttons already drawn and wired, until Open or
    // ShowPanel brings it up.
    gameObject().SetActive(false);
}

void SettingsPanel::OnDestroy() {
    if (engine::Button* b = vibrationButton.Get())
        b->onClick.Unsubscribe(this, &SettingsPanel::OnClickedVibrationButton);
    if (engine::Button* b = audioButton.Get())
        b->onClick.Unsubscribe(this, &SettingsPanel::OnClickedSoundButton);
    if (engine::Button* b = privacyPolicyButton.Get())
        b->onClick.Unsubscribe(this, &SettingsPanel::OpenPrivacyPolicy);
    if (engine::Button* b = fullscreenButton.Get())
        b->onClick.Unsubscribe(this, &SettingsPanel::OnClickedFullscreenButton);
    if (engine::Button* b = backButton.Get()) b->onClick.Unsubscribe(this, &SettingsPanel::Back);
    if (engine::Button* b = openButton.Get()) b->onClick.Unsubscribe(this, &SettingsPanel::Open);
}

// The icon and the button background are painted independently, so either may be null. The
// background is the Image on the button's own object and takes the shared active or inactive look;
// the icon takes the pair passed in.
void SettingsPanel::ShowState(engine::Button* button, engine::Image* icon, bool on,
                              const SpriteLook& onLook, const SpriteLook& offLook) const {
    if (icon) (on ? onLook : offLook).ApplyTo(*icon);
    if (!button) return;
    if (auto* background = button->GetComponent<engine::Image>()) {
        (on ? buttonActive : buttonDeactive).ApplyTo(*background);
    }
}

// Covers the two GameManager settings only; the full-screen switch is drawn by
// ShowFullscreenState.
void SettingsPanel::SetButtons() {
    ShowState(vibrationButton.Get(), vibrationButtonImage.Get(),
              Game::GameManager::IsVibrationEnabled(), vibrationOnSprite, vibrationOffSprite);
    ShowState(audioButton.Get(), audioButtonImage.Get(), Game::GameManager::IsAudioEnabled(),
              audioOnSprite, audioOffSprite);
}

void SettingsPanel::OnClickedVibrationButton() {
    const bool on = !Game::GameManager::IsVibrationEnabled();
    Game::GameManager::SetIsVibrationEnabled(on);
    ShowState(vibrationButton.Get(), vibrationButtonImage.Get(), on, vibrationOnSprite,
              vibrationOffSprite);
    // A confirming tap, which now passes the vibration setting.
    if (on) HapticManager::Haptic(engine::HapticType::LightImpact);
}

void SettingsPanel::OnClickedSoundButton() {
    const bool on = !Game::GameManager::IsAudioEnabled();
    Game::GameManager::SetIsAudioEnabled(on);
    ShowState(audioButton.Get(), audioButtonImage.Get(), on, audioOnSprite, audioOffSprite);
    // Raised after the new value is stored, so a listener that asks GameManager gets the new
    // setting.
    OnAudioSettingChanged.Raise();
}

// The pointer is kept and read on every Update, so the mode must outlive the panel or be replaced
// with null first. With null the row is hidden and the state reads as off.
void SettingsPanel::SetDisplayMode(engine::DisplayMode* mode) {
    _displayMode = mode;
    if (engine::Transform* row = fullscreenRow.Get()) row->gameObject().SetActive(mode != nullptr);
    ShowFullscreenState();
}

void SettingsPanel::Update() {
    // Compares the live state with the last one drawn, so label and colours are rewritten only on
    // a change, not every frame.
    if (_displayMode && _shownFullscreen != IsFullscreen()) ShowFullscreenState();
}

void SettingsPanel::OnClickedFullscreenButton() {
    if (!_displayMode) return;
    _displayMode->SetFullscreen(!_displayMode->IsFullscreen());
    // Reads the state back from the mode instead of assuming the switch worked: if the mode still
    // reports windowed, the button keeps showing OFF.
    ShowFullscreenState();
}

void SettingsPanel::ShowFullscreenState() {
    _shownFullscreen = IsFullscreen();
    // This switch has no icon, so the two empty looks are never applied; only the button
    // background changes, and the text below carries the state.
    ShowState(fullscreenButton.Get(), nullptr, _shownFullscreen, {}, {});
    if (engine::Text* text = fullscreenButtonText.Get()) {
        if (_shownFullscreen) {
            engine::Localise(*text, "SwitchOn", "ON");
        } else {
            engine::Localise(*text, "SwitchOff", "OFF");
        }
    }
}

// The nested braces make a JSON object with one key, such as {"fullscreen": false}, which is also
// the result without a panel or a display mode.
nlohmann::json WindowState(const SettingsPanel* panel) {
    return {{"fullscreen", panel != nullptr && panel->IsFullscreen()}};
}

void SettingsPanel::OpenPrivacyPolicy() const {
    // The opener refuses anything but http(s) and never goes through a shell.
    engine::UrlOpenerService().Open(privacyPolicyUrl);
}

}  // namespace UI::Panels
