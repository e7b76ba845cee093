#pragma once
// The placement side of a turret: how it lands on a board slot, goes back where it came from,
// merges with an equal turret on the bench or the board, follows the finger while its card is
// dragged, and is picked up by a tap. The battle's TurretController keeps the slot it stands on;
// these operations move it between slots. Called by the card, the slots and the world tap input.
#include <glm/glm.hpp>

#include "battle/turret_controller.h"
#include "core/turrets_data.h"
#include "engine/core/world.h"
#include "inventory/placement_rules.h"

class InventoryItemController;
class InventorySlot;
class TurretSlot;

namespace engine {
class Camera;
}

namespace TurretPlacement {

// The camera the battle is seen through: the camera rig's output, else the main camera.
engine::Camera* GameCamera(const BattleContext* context);

// A turret made from the template and initialised; null, with nothing left behind, when the
// table has no row for it.
TurretController* CreateTurret(const engine::Prefab<TurretController>& prefab, TurretType type,
                               int level);

// The bench's card of the turret, for a move onto a bench slot; null without one.
InventoryItemController* CardOf(const TurretController& turret);
TurretKind KindOf(const TurretController& turret);
DraggedTurret AsDragged(const TurretController& turret);
// The slot code of the turret; the code of an empty slot (and an error in the log) for a turret
// that has none.
int CodeOf(const TurretController& turret);

// The unlocked-or-not board slot under a screen point (a ray on the "TurretSlot" layer only).
TurretSlot* BoardSlotUnderPointer(const BattleContext* context, glm::vec2 screenPoint);

// Leaves the board slot it stands on, remembering it as the previous one.
void RemoveFromSlotIfPlaced(TurretController& turret);
// The board slot under the pointer, if unlocked.
bool PlaceOnSlotIfPossible(TurretController& turret, glm::vec2 screenPoint);
bool PlaceOnPreviousSlotIfPossible(TurretController& turret);
bool PlaceOnSlot(TurretController& turret, TurretSlot& slot);

bool CanMergeWith(const TurretController& turret, const TurretController& other);
// One turret of the next level on the target; both old turrets are destroyed at the end of the
// frame.
void MergeWith(TurretController& turret, TurretController& other, InventorySlot& targetSlot);
void MergeWith(TurretController& turret, TurretController& other, TurretSlot& targetSlot);

// The player tapped the turret on the board: it leaves its slot and its card is dragged.
void OnTapped(TurretController& turret);
// The hidden turret under the finger, on the plane through it facing its forward axis.
void FollowPointer(TurretController& turret, glm::vec2 screenPoint);

}  // namespace TurretPlacement
