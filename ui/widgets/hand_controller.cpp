/*
 * Moves two hand pictures with the pointer and shows one or the other depending on whether the
 * button is held. BuildHand creates the object and wires every reference except the camera. Start
 * then reads handActive once: if it is off or there is no manager, _isActive is cleared and each
 * later Update returns at once, so the flag has to be set before Start runs.
 */
#include "ui/widgets/hand_controller.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_factory.h"
#include "services/input_handler.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

namespace {

void Show(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.Get()) i->SetEnabled(shown);
}

}  // namespace

void HandController::Start() {
    Show(normalHand, true);
    Show(handDown, false);
    const Game::GameManager* manager = gameManager.Get();
    if (!manager || !manager->handActive) {
        _isActive = false;
        Show(normalHand, false);
        Show(handDown, false);
    }
}

void HandController::Update() {
    if (!_isActive) return;
    const engine::Canvas* canvas = parentCanvas.Get();
    const engine::RectTransform* area =
        canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
    // Without a canvas rectangle there is nothing to map into, so the hand keeps its last place
    // and picture.
    if (!area) return;
    const glm::vec3 pointer = InputHandler::GetMousePosition();
    glm::vec2 local{0.0f};
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *area, {pointer.x, pointer.y}, _camera.Get(), local)) {
        // The mapped point is local to the canvas, so the canvas's own transform turns it into a
        // world position. When the mapping fails the hand stays put, but its picture still follows
        // the button.
        transform().SetPosition(area->transform().TransformPoint({local.x, local.y, 0.0f}));
    }
    const bool held = InputHandler::GetMouseButton();
    Show(normalHand, !held);
    Show(handDown, held);
}

HandController& BuildHand(engine::Canvas& canvas, Game::GameManager& gameManager) {
    using namespace Widgets;
    engine::RectTransform& root =
        engine::CreateUIObject("TutorialHand", canvas.transform(), {0.0f, 0.0f});
    auto& hand = root.gameObject().AddComponent<HandController>();
    // The finger tip is at the picture's top left: the hand hangs below and right of the touch.
    engine::Image& open = Icon("normalHand", root.transform(), "hand", 170.0f, {28.0f, -75.0f});
    // The hand lies right under the finger; as a raycast target it would take the touches meant
    // for the widgets below.
    open.raycastTarget = false;
    engine::Image& down = Icon("handDown", root.transform(), "hand", 150.0f, {25.0f, -62.0f},
                               engine::Color::White().Darker(0.25f));
    down.raycastTarget = false;
    hand.normalHand = &open;
    hand.handDown = &down;
    hand.parentCanvas = &canvas;
    hand.gameManager = &gameManager;
    return hand;
}

}  // namespace UI
