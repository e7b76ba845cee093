#pragma once
// ProfileChoiceButton: one choice of the profile's picture or flag lists: the picture, a marker
// shown while it is the choice, and its position in the list. A click raises onSelected; the
// list's panel does the rest.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace UI {

class ProfileChoiceButton : public engine::Component {
public:
    engine::Event<ProfileChoiceButton*> onSelected;
    engine::Ref<engine::GameObject> selected;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Button> button;
    int index = 0;

    void Awake() override;
    void OnDestroy() override;

    void SelectCountry();
    void SetActive(bool shown) const;
    void SetIcon(const std::string& sprite) const;
    void SetIndex(int value) { index = value; }
    std::string sprite() const;
    bool marked() const;
};

}  // namespace UI
