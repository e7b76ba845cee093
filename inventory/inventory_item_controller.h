#pragma once
// InventoryItemController: the bench card of one turret. It shows the turret's picture while the
// turret is not on the board, is picked up by a touch, follows the finger, and on release lands
// on the bench slot or board slot under the finger, merges with an equal turret there, or goes
// back where it came from (previous bench slot, then previous board slot); with nowhere to go it
// stays loose where it was let go.
#include "battle/turret_card.h"
#include "battle/turret_controller.h"
#include "engine/core/object.h"
#include "engine/ui/event_interfaces.h"

class InventorySlot;

namespace engine {
class Camera;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class InventoryItemController : public TurretCard, public engine::IPointerDownHandler {
public:
    static constexpr float kFlightSeconds = 0.2f;

    engine::Ref<TurretController> turretController;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::RectTransform> rectTransform;
    // Optional: the level written on the card, shown and hidden with the picture.
    engine::Ref<engine::Text> levelLabel;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

    // The turret this card shows, and its destruction.
    void AttachTurret(TurretController& turret) override;
    void RemoveTurret(TurretController& turret) override;

    void SetItem() const override;
    void StartDragging() override;
    // The player picked the turret up from a board slot that keeps it stored until the drop.
    void HoldFromBoard(TurretSeat& seat) override;
    bool IsBeingDragged() const override { return _isBeingDragged; }
    void RemoveFromSlotIfPlaced() override;
    void UpdatePosition();

    void PlaceOnSuitableSlot();
    bool PlaceOnSlotIfPossible();
    bool PlaceOnPreviousSlotIfPossible();
    bool PlaceOnSlot(InventorySlot* slot, bool animate);

    InventorySlot* inventorySlot() const { return _inventorySlot.Get(); }
    InventorySlot* previousSlot() const { return _previousSlot.Get(); }

    // The bench slot under a screen point: the first UI element there on the "InventorySlot"
    // layer decides.
    static InventorySlot* BenchSlotUnderPointer(glm::vec2 screenPoint);

private:
    void FindCanvas();
    void AttachToSlot(InventorySlot& slot);
    void Drop();
    void LeaveSlot(InventorySlot& slot);
    // The slots the turret was picked up from store what they now hold.
    void ReleaseHolds();

    engine::Ref<engine::Camera> _worldCamera;
    engine::Ref<engine::RectTransform> _canvasTransform;
    engine::Ref<InventorySlot> _inventorySlot;
    engine::Ref<InventorySlot> _previousSlot;
    // Where the turret in the player's hand is still stored until its drop is done.
    engine::Ref<InventorySlot> _heldBench;
    engine::Ref<TurretSeat> _heldBoard;
    bool _isBeingDragged = false;
};
