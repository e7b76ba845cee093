/*
 * Filters the frame's press in Update and leaves the hit test to TapAt, which casts one ray and
 * walks the hits twice, turrets first and slots second. TapAt repeats none of Update's checks, so
 * a direct caller reaches the board even when the panel is hidden or the point lies over the UI.
 */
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
    // A turret stands in front of its slot's collider; it takes the tap first.
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        auto* turret = hit.collider->gameObject().GetComponentInParent<TurretController>();
        // A turret that is not on a slot is passed over, so a slot under the same ray can still
        // take the tap.
        if (turret && turret->IsPlacedOnSlot()) {
            TurretPlacement::OnTapped(*turret);
            return true;
        }
    }
    // A separate pass keeps the priority whatever the hit order: for slot, then placed turret, the
    // turret has already won.
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        if (auto* slot = hit.collider->gameObject().GetComponentInParent<TurretSlot>()) {
            slot->OnTap();
            return true;
        }
    }
    return false;
}
