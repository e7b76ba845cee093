#pragma once
// SecondaryInventoryController: the second bench panel, hidden at start and shown or hidden by
// its toggle button, whose "+" turns into a close symbol while the panel is open.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class SecondaryInventoryController : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> openSymbol;
    engine::Ref<engine::GameObject> closeSymbol;

    void Awake() override;
    void OnDestroy() override;
    void OnClickedSecondaryInventoryButton();

    bool IsOpen() const;

private:
    void ShowSymbol(bool open);
    bool _subscribed = false;
};
