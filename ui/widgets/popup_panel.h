#pragma once
// PopupPanel: what the menu's feature pop-ups share. It sits on the feature's round button on the
// main menu, which lives as long as the menu: the pop-up starts closed, the button opens it, its
// close button closes it. The feature fills the button's caption and shows its badge.
#include <string>

#include "content/palette.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/widgets/feature_button_builder.h"

namespace UI {

class PopupPanel : public engine::Component {
public:
    // The pop-up's root on the menu's overlay.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::Text> openButtonText;
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::Button> closeButton;

    void Awake() override;
    void OnDestroy() override;

    void Open() const;
    void Close() const;
    bool IsOpen() const;

protected:
    // Countdowns and amounts read the same in every language.
    static void SetFixed(engine::Text* label, const std::string& text);

    bool _subscribed = false;
};

// The feature's round button on the main menu's side column, with its panel on it.
template <typename Panel>
Panel& BuildPopupButton(const std::string& name, engine::Transform& mainMenu, glm::vec2 position,
                        const std::string& icon, engine::Color fill) {
    const Widgets::FeatureButton button =
        Widgets::BuildFeatureButton(name, mainMenu, position, icon, fill);
    auto& panel = button.button->gameObject().AddComponent<Panel>();
    panel.openButton = button.button;
    panel.openButtonText = button.caption;
    panel.badge = button.badge;
    return panel;
}

}  // namespace UI
