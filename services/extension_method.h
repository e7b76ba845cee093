#pragma once
// ExtensionMethod: the one click-sound hook of every button on the screens. A screen registers
// each of its buttons once; every click of a registered button raises OnButtonClicked, which the
// sound effects answer with the click sound. It sits with the sound services rather than with the
// screens so that pop-ups below the screens (the reward multiplier) can register their buttons.
#include "engine/events/event.h"
#include "engine/events/world_event.h"

namespace engine {
class Button;
}

class ExtensionMethod {
public:
    static inline engine::WorldEvent<struct ExtensionMethodOnButtonClickedList> OnButtonClicked;

    // Registering the same button twice makes one click raise OnButtonClicked twice.
    static void PlayButtonClickSound(engine::Button& button);
    static void ClickButton();
};
