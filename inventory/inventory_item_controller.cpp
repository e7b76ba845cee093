/*
 * Moves a turret's card between bench, finger and board. A touch starts the drag, which puts a
 * hold on the bench slot it left; Update then follows the pointer until release, and Drop gathers
 * the possible targets, lets the placement rules choose one and ends the holds. PlaceOnSlot is the
 * single way onto a bench slot, by taking an empty one or merging with its turret. The slot
 * reference changes at once, while the card is parented to the slot only when its flight ends.
 */
#include "inventory/inventory_item_controller.h"

#include "content/layers.h"
#include "engine/core/game_object.h"
#include "engine/physics/layers.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "inventory/inventory_slot.h"
#include "inventory/placement_rules.h"
#include "inventory/pointer_input.h"
#include "inventory/turret_placement.h"
#include "inventory/turret_slot.h"

namespace {

// The two overloads give bench and board slots the same form for the placement rules: the kind of
// turret standing there, or nullopt when there is none.
std::optional<TurretKind> OccupantOf(const InventorySlot& slot) {
    if (const TurretController* t = slot.GetPlacedTurret()) return TurretPlacement::KindOf(*t);
    return std::nullopt;
}

std::optional<TurretKind> OccupantOf(const TurretSeat& slot) {
    if (const TurretController* t = slot.GetPlacedTurret()) return TurretPlacement::KindOf(*t);
    return std::nullopt;
}

}  // namespace

void InventoryItemController::Start() {
    FindCanvas();
    SetItem();
}

// Finding no canvas leaves both references unset, and UpdatePosition tries again on its next call.
void InventoryItemController::FindCanvas() {
    auto* canvas = gameObject().GetComponentInParent<engine::Canvas>(true);
    if (!canvas) return;
    _worldCamera = canvas->worldCamera;
    _canvasTransform = &canvas->rectTransform();
}

// A flight still running would otherwise go on moving the transform of a destroyed card.
void InventoryItemController::OnDestroy() { engine::tween::Kill(&transform()); }

void InventoryItemController::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    StartDragging();
}

void InventoryItemController::AttachTurret(TurretController& turret) {
    turretController = &turret;
    SetItem();
}

void InventoryItemController::RemoveTurret(TurretController& turret) {
    // A turret other than the one this card shows must not take the card out of its slot.
    if (turretController.Get() != &turret) return;
    ReleaseHolds();
    if (InventorySlot* slot = _inventorySlot.Get(); slot && slot->RemoveItem(this)) {
        _inventorySlot = nullptr;
    }
}

void InventoryItemController::SetItem() const {
    TurretController* turret = turretController.Get();
    if (!turret) return;
    const bool shown = !turret->IsPlacedOnSlot();
    if (image) {
        image->spriteName = turret->turretData.sprite;
        image->SetEnabled(shown);
    }
    if (levelLabel) {
        // Levels count from 0 in the data and from 1 on the card, so level 0 reads "1".
        levelLabel->SetText(std::to_string(turret->turretData.level + 1));
        levelLabel->SetEnabled(shown);
    }
}

void InventoryItemController::StartDragging() {
    // A second start during a drag would set the hold again, so it is ignored.
    if (_isBeingDragged) return;
    // A card still flying to its slot stops there and follows the finger instead.
    engine::tween::Kill(&transform());
    // The hold is taken before the card leaves, and the card leaves only if the slot grants it. A
    // card that is in no slot, such as a loose one, skips this and is simply dragged.
    if (InventorySlot* slot = _inventorySlot.Get(); slot && slot->HoldItem(this)) {
        _heldBench = slot;
        LeaveSlot(*slot);
    }
    _isBeingDragged = true;
    UpdatePosition();
}

void InventoryItemController::HoldFromBoard(TurretSeat& seat) { _heldBoard = &seat; }

// The bench slot knows its hold by the card, the board slot by the turret. Both references are
// cleared afterwards, so a second call does nothing.
void InventoryItemController::ReleaseHolds() {
    const TurretController* turret = turretController.Get();
    if (InventorySlot* bench = _heldBench.Get()) bench->ReleaseHold(this);
    if (TurretSeat* board = _heldBoard.Get()) board->ReleaseHold(turret);
    _heldBench = nullptr;
    _heldBoard = nullptr;
}

void InventoryItemController::RemoveFromSlotIfPlaced() {
    InventorySlot* slot = _inventorySlot.Get();
    if (!slot || !slot->RemoveItem(this)) return;
    LeaveSlot(*slot);
}

void InventoryItemController::LeaveSlot(InventorySlot& slot) {
    // Remembered as the place to return to if the drop finds no better target.
    _previousSlot = &slot;
    _inventorySlot = nullptr;
    // Loose cards live under the panel their turret's template names.
    const TurretController* turret = turretController.Get();
    engine::Transform* panel = turret ? turret->itemParent.Get() : nullptr;
    // Without a turret, or with no parent named by it, the card goes under the canvas itself.
    if (!panel) panel = _canvasTransform ? &_canvasTransform->transform() : nullptr;
    if (panel) transform().SetParent(panel, true);
    transform().SetAsLastSibling();
}

void InventoryItemController::UpdatePosition() {
    if (!_canvasTransform) FindCanvas();
    if (!_canvasTransform) return;
    glm::vec2 local(0.0f);
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *_canvasTransform, PointerInput::GetMousePosition(), _worldCamera.Get(), local)) {
        return;
    }
    // The point is measured in the canvas's space but set relative to the card's parent. The two
    // agree only while that parent is centred on the canvas at the same scale.
    transform().SetLocalPosition(glm::vec3(local, 0.0f));
}

void InventoryItemController::Update() {
    if (!_isBeingDragged) return;
    UpdatePosition();
    if (TurretController* turret = turretController.Get()) {
        TurretPlacement::FollowPointer(*turret, PointerInput::GetMousePosition());
    }
    // Checked last, so the card and turret have already moved to the pointer's final position when
    // the drop is decided.
    if (PointerInput::GetMouseButtonUp()) Drop();
}

void InventoryItemController::Drop() {
    // The move, merge or return and the slot the turret left are written as one action: at no
    // moment is the turret stored nowhere, or in two places.
    engine::SaveAction action;
    PlaceOnSuitableSlot();
    _isBeingDragged = false;
    // Comes after the placement, because the slots store what they hold now, and releasing sooner
    // would store the state from before the move.
    ReleaseHolds();
}

InventorySlot* InventoryItemController::BenchSlotUnderPointer(glm::vec2 screenPoint) {
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events) return nullptr;
    for (const engine::RaycastResult& hit : events->RaycastAll(screenPoint)) {
        engine::GameObject* go = hit.gameObject.Get();
        // Hits on other layers are passed over. The first one on this layer ends the search, even
        // if it has no InventorySlot and the result is null.
        if (go && go->layer() == Content::Layers::InventorySlot) {
            return go->GetComponent<InventorySlot>();
        }
    }
    return nullptr;
}

void InventoryItemController::PlaceOnSuitableSlot() {
    TurretController* turret = turretController.Get();
    if (!turret) return;
    const glm::vec2 pointer = PointerInput::GetMousePosition();
    const DraggedTurret dragged = TurretPlacement::AsDragged(*turret);

    InventorySlot* bench = BenchSlotUnderPointer(pointer);
    TurretSlot* board =
        TurretPlacement::BoardSlotUnderPointer(turret->battleContext.Get(), pointer);
    // A previous slot counts only while the card is in no slot now, and the board's only while the
    // turret is not placed.
    InventorySlot* previousBench = !_inventorySlot ? _previousSlot.Get() : nullptr;
    const TurretSeat* previousBoard = !turret->IsPlacedOnSlot() ? turret->previousSlot() : nullptr;

    // Targets that do not exist keep the default value of their candidate, so the chooser sees all
    // four places in one struct.
    DropCandidates candidates;
    if (bench) candidates.benchUnderPointer = BenchSlotAction(dragged, OccupantOf(*bench));
    if (board) {
        candidates.boardUnderPointer =
            BoardSlotAction(dragged, board->IsSlotUnlocked(), OccupantOf(*board));
    }
    if (previousBench) {
        candidates.previousBench = BenchSlotAction(dragged, OccupantOf(*previousBench));
    }
    if (previousBoard) {
        candidates.previousBoard =
            BoardSlotAction(dragged, previousBoard->IsSlotUnlocked(), OccupantOf(*previousBoard));
    }

    bool placed = false;
    switch (ChooseDropTarget(candidates)) {
        case DropTarget::BenchUnderPointer:
            placed = PlaceOnSlot(bench, true);
            break;
        case DropTarget::BoardUnderPointer:
            placed = board != nullptr && TurretPlacement::PlaceOnSlot(*turret, *board);
            break;
        case DropTarget::PreviousBench:
            placed = PlaceOnPreviousSlotIfPossible();
            break;
        case DropTarget::PreviousBoard:
            placed = TurretPlacement::PlaceOnPreviousSlotIfPossible(*turret);
            break;
        case DropTarget::Loose:
            break;
    }
    // After a merge the turret is already marked for destruction; it still answers until the
    // frame ends.
    if (placed) SetItem();
}

bool InventoryItemController::PlaceOnSlotIfPossible() {
    return PlaceOnSlot(BenchSlotUnderPointer(PointerInput::GetMousePosition()), true);
}

bool InventoryItemController::PlaceOnPreviousSlotIfPossible() {
    // Also refuses when the card already sits in a slot, since there is nothing to return from.
    if (_inventorySlot || !_previousSlot) return false;
    return PlaceOnSlot(_previousSlot.Get(), true);
}

bool InventoryItemController::PlaceOnSlot(InventorySlot* slot, bool animate) {
    if (!slot) return false;
    TurretController* turret = turretController.Get();
    if (slot->IsSlotEmpty()) {
        RemoveFromSlotIfPlaced();
        // The slot is taken before the flight starts, so no other card can claim it during the 0.2
        // seconds on the way.
        _inventorySlot = slot;
        slot->PlaceItem(this);
        // An older flight must end first, or two tweens would pull the card to different places.
        engine::tween::Kill(&transform());
        if (!animate) {
            AttachToSlot(*slot);
            return true;
        }
        engine::Ref<InventoryItemController> self = this;
        engine::Ref<InventorySlot> target = slot;
        engine::tween::Move(transform(), slot->transform().position(), kFlightSeconds)
            .OnComplete([self, target] {
                // Card or slot may be destroyed before the flight ends, so both are checked before
                // use.
                if (self && target) self->AttachToSlot(*target);
            });
        return true;
    }
    TurretController* occupant = slot->GetPlacedTurret();
    // Placing a card on the slot it already occupies finds its own turret there. The identity test
    // stops it from merging with itself, and the call returns false.
    if (turret && occupant && occupant != turret &&
        TurretPlacement::CanMergeWith(*turret, *occupant)) {
        RemoveFromSlotIfPlaced();
        TurretPlacement::MergeWith(*turret, *occupant, *slot);
        return true;
    }
    return false;
}

void InventoryItemController::AttachToSlot(InventorySlot& slot) {
    // Picked up again while flying: the card is no longer this slot's.
    if (_inventorySlot.Get() != &slot) return;
    transform().SetParent(&slot.transform(), true);
    // Puts the card exactly on its anchor in the slot, even if the slot moved during the flight.
    if (rectTransform) rectTransform->SetAnchoredPosition(glm::vec2(0.0f));
}
