/*
 * Decides for the tap query which world objects a tap can reach and at which screen point. The
 * constructor sets the drop layer and hands BoardTarget to engine::Tappable as its world check.
 * BoardTarget returns nothing for an object off the slot layer or without an enabled collider, and
 * otherwise a target that is either tappable or off screen with a reason.
 */
#include "app/scripting/scene_targets.h"

#include "content/layers.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/camera.h"
#include "inventory/turret_placement.h"

namespace {

constexpr engine::LayerMask kWorldTapLayers = engine::LayerMask::Of(Content::Layers::TurretSlot);

std::optional<engine::TapTarget> BoardTarget(const engine::GameObject& object) {
    if (!kWorldTapLayers.Contains(object.layer())) return std::nullopt;
    // One enabled collider is enough; disabled ones do not count.
    bool collides = false;
    for (const engine::Collider* c : object.GetComponents<engine::Collider>()) {
        collides = collides || c->isActiveAndEnabled();
    }
    if (!collides) return std::nullopt;
    engine::TapTarget target;
    // The main camera is the one the rig drives: scripts see the battle as the player does.
    const engine::Camera* camera = TurretPlacement::GameCamera(nullptr);
    if (!camera) {
        target.status = engine::TapStatus::OffScreen;
        target.why = "no camera shows the battlefield";
        return target;
    }
    // A z of zero or less means the object is not in front of the camera, so its x and y are no
    // place to tap.
    const glm::vec3 screen = camera->WorldToScreenPoint(object.transform().position());
    if (screen.z <= 0.0f) {
        target.status = engine::TapStatus::OffScreen;
        target.why = "it is behind the camera";
        return target;
    }
    target.status = engine::TapStatus::Tappable;
    target.point = glm::vec2(screen);
    return target;
}

}  // namespace

SceneTargets::SceneTargets() {
    _query.dropLayers = engine::LayerMask::Of(Content::Layers::InventorySlot);
    _query.worldCheck = BoardTarget;
}
