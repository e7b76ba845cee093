/*
 * Moves turrets between board slots, the bench and the player's hand, and merges equal pairs. A
 * tap takes a turret off its slot and hands it to its card for dragging; a drop on the board goes
 * through PlaceOnSlot, which lands it on an empty slot or merges it with an equal occupant. The
 * old slot is left before the new one is taken, and landing and merging group their writes in a
 * SaveAction. No state is kept here: the turret, its card and the slots hold it.
 */
#include "inventory/turret_placement.h"

#include <optional>

#include "battle/battle_context.h"
#include "battle/turret.h"
#include "content/layers.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "inventory/inventory_item_controller.h"
#include "inventory/inventory_slot.h"
#include "inventory/turret_slot.h"
#include "persistence/slot_code.h"

namespace TurretPlacement {

namespace {

constexpr float kLandingSeconds = 0.2f;
const glm::vec3 kLandingFromEuler{90.0f, -90.0f, 90.0f};
const glm::vec3 kLandingToEuler{-90.0f, 0.0f, 0.0f};

std::optional<engine::Ray> PointerRay(const BattleContext* context, glm::vec2 screenPoint) {
    engine::Camera* camera = GameCamera(context);
    if (!camera) return std::nullopt;
    return camera->ScreenPointToRay(screenPoint);
}

void LeaveBench(TurretController& turret) {
    if (TurretCard* card = turret.itemController.Get()) card->RemoveFromSlotIfPlaced();
}

// The result has the same type and one level more: two turrets of level 2 give one of level 3.
// Null when CreateTurret fails, for instance because the type has no such level.
TurretController* MakeMerged(const TurretController& from) {
    const BattleContext* context = from.battleContext.Get();
    return CreateTurret(context ? context->turretPrefab : engine::Prefab<TurretController>{},
                        from.turretData.type, from.turretData.level + 1);
}

void AnnounceMerge(const TurretController& merged, glm::vec2 at) {
    if (BattleContext* context = merged.battleContext.Get())
        context->OnTurretsMerged.Raise(merged.turretData.type, merged.turretData.level, at);
}

}  // namespace

engine::Camera* GameCamera(const BattleContext* context) {
    if (engine::CameraBrain* brain = context ? context->brain.Get() : nullptr) {
        if (engine::Camera* camera = brain->outputCamera()) return camera;
    }
    return engine::Camera::main();
}

TurretController* CreateTurret(const engine::Prefab<TurretController>& prefab, TurretType type,
                               int level) {
    if (!prefab) {
        engine::Log::Error("no turret template to make a ", ToString(type), " turret from");
        return nullptr;
    }
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    TurretController* turret = world->Instantiate(prefab);
    if (!turret) return nullptr;
    // A turret that fails to initialise is destroyed here, so callers only check for null and have
    // nothing to clean up.
    if (!turret->Initialize(type, level)) {
        engine::Destroy(&turret->gameObject());
        return nullptr;
    }
    return turret;
}

InventoryItemController* CardOf(const TurretController& turret) {
    // The bench's own card component on the card the turret holds; a card of another kind has
    // none.
    const TurretCard* card = turret.itemController.Get();
    return card ? card->gameObject().GetComponent<InventoryItemController>() : nullptr;
}

TurretKind KindOf(const TurretController& turret) {
    return {turret.turretData.type, turret.turretData.level};
}

DraggedTurret AsDragged(const TurretController& turret) {
    // The table in force decides the top level (the battle's settings also answer without a
    // game manager, in tools and tests).
    const TurretsData* table = BattleContext::Settings(turret.battleContext.Get()).turretsData;
    const TurretKind kind = KindOf(turret);
    // The top level itself counts as the maximum: with a table maximum of 4, level 4 is flagged
    // and level 3 is not. Without a table nothing is flagged, and a missing next level shows only
    // when the merged turret is created.
    return {kind, table && kind.level >= table->GetMaxLevelOfType(kind.type)};
}

int CodeOf(const TurretController& turret) {
    const TurretKind kind = KindOf(turret);
    // A gun's level must stay below kBladeOffset; a level equal to it is already refused. A
    // negative level is refused whatever the type.
    if (kind.level < 0 || (kind.type == TurretType::Gun && kind.level >= SlotCode::kBladeOffset)) {
        engine::Log::Error(ToString(kind.type), " turret of level ", kind.level,
                           " has no slot code; stored as empty");
        return SlotCode::Empty;
    }
    return SlotCode::Encode(kind.type, kind.level);
}

TurretSlot* BoardSlotUnderPointer(const BattleContext* context, glm::vec2 screenPoint) {
    const std::optional<engine::Ray> ray = PointerRay(context, screenPoint);
    if (!ray) return nullptr;
    const auto hit = engine::Physics().Raycast(*ray, std::numeric_limits<float>::infinity(),
                                               engine::LayerMask::Of(Content::Layers::TurretSlot),
                                               engine::QueryTriggerInteraction::Collide);
    if (!hit || !hit->collider) return nullptr;
    return hit->collider->gameObject().GetComponentInParent<TurretSlot>(true);
}

void RemoveFromSlotIfPlaced(TurretController& turret) {
    TurretSeat* slot = turret.placedSlot();
    // The slot must agree first: if it does not hold this turret, the turret's own record is left
    // as it is.
    if (!slot || !slot->RemovePlacedTurret(&turret)) return;
    turret.RemoveFromSlot();
}

bool PlaceOnSlotIfPossible(TurretController& turret, glm::vec2 screenPoint) {
    TurretSlot* slot = BoardSlotUnderPointer(turret.battleContext.Get(), screenPoint);
    if (!slot || !slot->IsSlotUnlocked()) return false;
    return PlaceOnSlot(turret, *slot);
}

bool PlaceOnPreviousSlotIfPossible(TurretController& turret) {
    if (turret.IsPlacedOnSlot()) return false;
    TurretSeat* previous = turret.previousSlot();
    // A board slot may have been filled since; it then merges an equal turret or refuses, and the
    // caller gets false.
    return previous && previous->TakeTurretBack(turret);
}

bool PlaceOnSlot(TurretController& turret, TurretSlot& slot) {
    if (!slot.IsSlotUnlocked()) return false;
    engine::SaveAction action;  // the slot left and the slot taken together
    if (TurretController* occupant = slot.GetPlacedTurret()) {
        // Dropping a turret on the slot it already stands on is refused, since it could otherwise
        // count as its own equal partner.
        if (occupant == &turret || !CanMergeWith(turret, *occupant)) return false;
        MergeWith(turret, *occupant, slot);
        return true;
    }
    // Leaving comes first because it acts on the slot the turret currently reports; after the next
    // line that would be the new one.
    RemoveFromSlotIfPlaced(turret);
    turret.PlaceOnSlot(&slot);
    slot.PlaceTurret(&turret);
    if (const TurretCard* card = turret.itemController.Get()) card->SetItem();
    // A tween still running on the turret could pull it away from the position set next.
    engine::tween::Kill(&turret.transform());
    turret.transform().SetPosition(slot.transform().position());
    if (Turret* model = turret.turret.Get(); model && model->body) {
        engine::Transform& body = *model->body;
        engine::tween::Kill(&body);
        body.SetLocalPosition(glm::vec3(0.0f));
        body.SetLocalEulerAngles(kLandingFromEuler);
        engine::tween::LocalRotate(body, engine::QuatFromEuler(kLandingToEuler), kLandingSeconds);
    }
    turret.SetTurretActive(true);
    return true;
}

bool CanMergeWith(const TurretController& turret, const TurretController& other) {
    return CanMerge(AsDragged(turret), KindOf(other));
}

void MergeWith(TurretController& turret, TurretController& other, InventorySlot& targetSlot) {
    engine::SaveAction action;  // both turrets leave and the merged one arrives together
    // Both cards leave before the new one arrives, so a target slot that held one of them can take
    // it. The new turret is made while the old ones still exist, because its type and level come
    // from them.
    LeaveBench(turret);
    LeaveBench(other);
    if (TurretController* merged = MakeMerged(turret)) {
        if (InventoryItemController* card = CardOf(*merged)) {
            card->transform().SetPosition(targetSlot.transform().position());
            card->PlaceOnSlot(&targetSlot, true);
        }
        if (const auto* rect = targetSlot.GetComponent<engine::RectTransform>()) {
            AnnounceMerge(*merged, engine::RectTransformUtility::LocalToScreenPoint(
                                       *rect, rect->rect().center()));
        }
    } else {
        engine::Log::Error("merge of two ", ToString(turret.turretData.type),
                           " turrets found no next level");
    }
    turret.DestroyTurret();
    other.DestroyTurret();
}

void MergeWith(TurretController& turret, TurretController& other, TurretSlot& targetSlot) {
    engine::SaveAction action;
    // Either turret may come from the board or the bench, so both exits are tried for each.
    // Emptying the target also makes PlaceOnSlot below take its empty-slot path instead of merging
    // again.
    RemoveFromSlotIfPlaced(turret);
    RemoveFromSlotIfPlaced(other);
    LeaveBench(turret);
    LeaveBench(other);
    if (TurretController* merged = MakeMerged(turret)) {
        PlaceOnSlot(*merged, targetSlot);
        if (const engine::Camera* camera = GameCamera(merged->battleContext.Get())) {
            AnnounceMerge(*merged,
                          glm::vec2(camera->WorldToScreenPoint(targetSlot.transform().position())));
        }
    } else {
        engine::Log::Error("merge of two ", ToString(turret.turretData.type),
                           " turrets found no next level");
    }
    turret.DestroyTurret();
    other.DestroyTurret();
}

void OnTapped(TurretController& turret) {
    TurretCard* card = turret.itemController.Get();
    // A second tap while the card is in the hand must not start the drag again.
    if (card && card->IsBeingDragged()) return;
    TurretSeat* slot = turret.placedSlot();
    if (card && slot && slot->HoldPlacedTurret(&turret)) {
        // Stored on its slot until the drop is done.
        turret.RemoveFromSlot();
        card->HoldFromBoard(*slot);
    } else {
        // Without a card there is no drop to end a hold, so the turret leaves its slot outright
        // and the slot saves that now.
        RemoveFromSlotIfPlaced(turret);
    }
    if (card) {
        card->StartDragging();
        card->SetItem();
    }
    // PlaceOnSlot switches the turret on again when it lands on the board.
    turret.SetTurretActive(false);
}

void FollowPointer(TurretController& turret, glm::vec2 screenPoint) {
    const std::optional<engine::Ray> ray = PointerRay(turret.battleContext.Get(), screenPoint);
    if (!ray) return;
    engine::Transform& t = turret.transform();
    // The plane passes through the turret's own position, so each move slides it sideways at the
    // same depth along its forward axis. When the ray misses the plane, the turret stays where it
    // is.
    const engine::Plane plane(t.forward(), t.position());
    if (const std::optional<float> distance = plane.Raycast(*ray)) {
        t.SetPosition(ray->GetPoint(*distance));
    }
}

}  // namespace TurretPlacement
