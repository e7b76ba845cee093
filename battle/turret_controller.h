#pragma once
// TurretController: one turret, made from the shared turret template for a type and level. It
// builds its model and bench card, fights only while it stands on a board slot (the model, its
// capsule and its level label are active exactly then) and destroys itself at every battle end.
//
// Placement belongs to the inventory: a seat (board slot or anchor) calls PlaceOnSlot when the
// turret lands on it and RemoveFromSlot when it is picked up; the seat and the card hear
// RemoveTurret when the turret is destroyed. Both are interfaces the battle declares
// (TurretSeat, TurretCard) and the inventory implements.
#include "battle/battle_context.h"
#include "battle/floating_text.h"
#include "battle/turret_card.h"
#include "battle/turret_seat.h"
#include "core/turrets_data.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"

class Turret;
class TurretAttackController;
class TurretAnimationController;

class TurretController : public engine::Component {
public:
    // The battle's shared objects; set by the battlefield builder or the template that made it.
    engine::Ref<BattleContext> battleContext;
    engine::Ref<Turret> turret;
    TurretData turretData;
    engine::Ref<TurretAttackController> attackController;
    engine::Ref<TurretAnimationController> animationController;
    engine::Ref<engine::CapsuleCollider> collider;
    // The bench card, when there is one.
    engine::Ref<TurretCard> itemController;
    engine::Prefab<TurretCard> itemPrefab;
    // Where cards are made: the gameplay panel.
    engine::Ref<engine::Transform> itemParent;

    // False, with nothing made, when the table has no row for the type at all. A level beyond
    // the table (a slot saved with an older table) becomes the type's top level.
    bool Initialize(TurretType type, int level);

    void Start() override;
    void OnDestroy() override;
    void OnGameplayFinished(bool success);
    void DestroyTurret();
    void SetTurretActive(bool isActive);

    void PlaceOnSlot(TurretSeat* slot);
    void RemoveFromSlot();
    // Tells the board slot (if any) that the turret is gone and forgets it.
    void RemoveFromSlotIfPlaced();
    bool IsPlacedOnSlot() const { return static_cast<bool>(_placedSlot); }
    TurretSeat* placedSlot() const { return _placedSlot.Get(); }
    TurretSeat* previousSlot() const { return _previousSlot.Get(); }
    FloatingText* levelText() const { return _levelText.Get(); }

private:
    engine::Ref<TurretSeat> _placedSlot;
    engine::Ref<TurretSeat> _previousSlot;
    engine::Ref<FloatingText> _levelText;
    bool _subscribed = false;
};
