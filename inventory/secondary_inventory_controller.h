#pragma once
// SecondaryInventoryController: the second bench panel, hidden at start and shown or hidden by
// its toggle button.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
}

class SecondaryInventoryController : public engine::Component {
public:
    engine::Ref<engine::Button> button;

    void Awake() override;
    void OnDestroy() override;
    void OnClickedSecondaryInventoryButton();

private:
    bool _subscribed = false;
};
