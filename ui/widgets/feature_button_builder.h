#pragma once
// The round feature buttons of the main menu's side columns: a circle with an icon, a pill under
// it for the feature's countdown or "Ready", and a badge while something can be claimed.
#include <string>

#include <glm/glm.hpp>

#include "content/palette.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/widgets/widget_factory.h"

namespace UI::Widgets {

struct FeatureButton {
    engine::Button* button = nullptr;
    engine::Text* caption = nullptr;
    engine::GameObject* badge = nullptr;
};

// `position` from the top-left corner of the main menu (anchor 0, 1).
FeatureButton BuildFeatureButton(const std::string& name, engine::Transform& parent,
                                 glm::vec2 position, const std::string& icon, engine::Color fill);

// A close button with a cross, in the top-right corner of `window`.
engine::Button& BuildCloseButton(const std::string& name, engine::Transform& window);

// A dark full-screen layer that takes every touch behind a pop-up.
engine::GameObject& BuildPopupRoot(const std::string& name, engine::Transform& overlay);

struct PopupWindow {
    engine::GameObject* root = nullptr;
    engine::Transform* window = nullptr;
    engine::Button* close = nullptr;
};

// A pop-up's chrome on the overlay: the root `name`Panel, the window `name`Window with `title` in
// its header and, unless `closeName` is empty, a close button.
PopupWindow BuildPopupWindow(const std::string& name, engine::Transform& overlay, glm::vec2 size,
                             const std::string& titleName, Phrase title,
                             const std::string& closeName);

}  // namespace UI::Widgets
