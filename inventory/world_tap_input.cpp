#include "inventory/world_tap_input.h"

#include <limits>
#include <vector>

#include "battle/turret_controller.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "inventory/pointer_input.h"
#include "inventory/turret_placement.h"
#include "inventory/turret_slot.h"

void WorldTapInput::Update() {
    if (!PointerInput::GetMouseButtonDown()) return;
    // The battle screen hidden (another state's screen in front) takes no taps on the board.
    if (!engine::CanvasGroup::EffectiveFor(gameObject()).blocksRaycasts) return;
    const glm::vec2 point = PointerInput::GetMousePosition();
    // With no current event system the tap goes through to the board.
    if (engine::EventSystem* events = engine::EventSystem::Current();
        events && events->IsPointerOverUI(point)) {
        return;
    }
    TapAt(point);
}

bool WorldTapInput::TapAt(glm::vec2 screenPoint) const {
    engine::Camera* camera = TurretPlacement::GameCamera(battleContext.Get());
    if (!camera) return false;
    std::vector<engine::RaycastHit> hits;
    engine::Physics().RaycastAll(
        camera->ScreenPointToRay(screenPoint), hits, std::numeric_limits<float>::infinity(),
        engine::LayerMask::DefaultRaycastLayers(), engine::QueryTriggerInteraction::Collide);
    // A turret stands in front of its slot and takes a tap there. But a blade's capsule, grown
    // with its reach, spreads over the neighbouring slots: where the ray meets a slot, the tap is
    // that slot's (its own turret, if one stands on it, is picked up), whatever capsule lies in
    // front of it. A ray that meets no slot picks up the nearest placed turret.
    TurretController* nearestTurret = nullptr;
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        engine::GameObject& object = hit.collider->gameObject();
        if (auto* turret = object.GetComponentInParent<TurretController>()) {
            if (turret->IsPlacedOnSlot() && !nearestTurret) nearestTurret = turret;
            continue;
        }
        if (auto* slot = object.GetComponentInParent<TurretSlot>()) {
            if (TurretController* own = slot->GetPlacedTurret(); own && own->IsPlacedOnSlot()) {
                TurretPlacement::OnTapped(*own);
            } else {
                slot->OnTap();
            }
            return true;
        }
    }
    if (nearestTurret) {
        TurretPlacement::OnTapped(*nearestTurret);
        return true;
    }
    return false;
}
