#pragma once
// SettingsPanel: the settings screen: vibration and sound toggles that show their state with on
// and off icons, a full-screen switch, a button that opens the privacy policy in the system
// browser, and a back button. The sound toggle raises OnAudioSettingChanged for the sound and
// music controllers.
#include <string>

#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/events/event.h"
#include "engine/platform/display_mode.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/audio_controller.h"
#include "ui/widgets/ui_panel.h"

namespace UI::Panels {

// How an image looks in one state: a sprite by name (empty: a plain rectangle) and a colour.
struct SpriteLook {
    std::string spriteName;
    glm::vec4 color{1.0f};

    void ApplyTo(engine::Image& image) const {
        image.spriteName = spriteName;
        image.color = color;
    }
};

class SettingsPanel : public UIPanel {
public:
    // The sound setting's change signal that the sound services listen to.
    static inline auto& OnAudioSettingChanged = AudioSettings::OnAudioSettingChanged;

    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::Button> vibrationButton;
    engine::Ref<engine::Image> vibrationButtonImage;
    SpriteLook vibrationOnSprite;
    SpriteLook vibrationOffSprite;
    engine::Ref<engine::Button> audioButton;
    engine::Ref<engine::Image> audioButtonImage;
    SpriteLook audioOnSprite;
    SpriteLook audioOffSprite;
    engine::Ref<engine::Transform> fullscreenRow;
    engine::Ref<engine::Button> fullscreenButton;
    engine::Ref<engine::Text> fullscreenButtonText;
    engine::Ref<engine::Button> privacyPolicyButton;
    engine::Ref<engine::Button> backButton;
    SpriteLook buttonActive;
    SpriteLook buttonDeactive;
    // The publisher's page; only http and https addresses are opened.
    std::string privacyPolicyUrl;

    void Awake() override;
    void OnDestroy() override;

    // What the full-screen switch works; null hides the switch. Not owned.
    void SetDisplayMode(engine::DisplayMode* mode);
    bool IsFullscreen() const { return _displayMode && _displayMode->IsFullscreen(); }

    void SetButtons();
    void OnClickedVibrationButton();
    void OnClickedSoundButton();
    void OnClickedFullscreenButton();
    void OpenPrivacyPolicy() const;

    // Follows a switch made elsewhere (F11) while the panel is open.
    void Update() override;

private:
    void Back() { HidePanel(true); }
    void Open() { gameObject().SetActive(true); }
    void ShowFullscreenState();
    void ShowState(engine::Button* button, engine::Image* icon, bool on, const SpriteLook& onLook,
                   const SpriteLook& offLook) const;

    engine::DisplayMode* _displayMode = nullptr;
    bool _shownFullscreen = false;
};

// The "window" section of the state dump.
nlohmann::json WindowState(const SettingsPanel* panel);

// Builds the settings screen under the screens' canvas, with its graphics-quality drop-down
// (named qualityDropdown, inside SettingsWindow).
SettingsPanel& BuildSettingsPanel(engine::Transform& canvas, const std::string& privacyPolicyUrl);

}  // namespace UI::Panels
