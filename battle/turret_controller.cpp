/*
 * Builds a turret from its table row, then tracks the seat it stands on until it is destroyed.
 * Initialize copies the row, makes the model and then the bench card, and leaves the turret
 * inactive. Placement calls switch its visible and colliding parts on or off. At the end of
 * gameplay the seat and the card are told first, then the object is destroyed, and OnDestroy takes
 * the card with it.
 */
#include "battle/turret_controller.h"

#include "battle/battle_assets.h"
#include "battle/battle_context.h"
#include "battle/turret.h"
#include "battle/turret_attack_controller.h"
#include "core/event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/tween.h"

bool TurretController::Initialize(TurretType type, int level) {
    const Game::GameSettings& settings = BattleContext::Settings(battleContext.Get());
    const TurretsData* table = settings.turretsData;
    const TurretData* row = table ? table->GetTurretDataOf(type, level) : nullptr;
    if (!row && table) {
        const int top = table->GetMaxLevelOfType(type);
        // A negative level falls back to level 0, any other missing level to the top one: level 12
        // in a table ending at 9 becomes 9.
        row = table->GetTurretDataOf(type, level < 0 ? 0 : top);
        if (row) {
            engine::Log::Warning("turret ", ToString(type), " level ", level,
                                 " is not in the table; made at level ", row->level);
        }
    }
    if (!row) {
        engine::Log::Warning("no turret row for ", ToString(type), " level ", level);
        return false;
    }
    turretData = *row;

    engine::World& world = gameObject().scene().world();
    if (auto prefab = BattleAssets::Model(turretData.prefab)) {
        turret = world.Instantiate(prefab, &transform());
    } else {
        engine::Log::Warning("turret model '", turretData.prefab, "' is not registered");
    }

    if (Turret* model = turret.Get()) {
        _levelText = model->levelText;
        if (FloatingText* label = _levelText.Get()) {
            const glm::vec3 pivot =
                model->body ? model->body->position() : model->transform().position();
            // The orbit moves the label around the body; resetting its local rotation then removes
            // the tilt, so just the new position remains.
            label->transform().RotateAround(pivot, glm::vec3(1.0f, 0.0f, 0.0f), -90.0f);
            label->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    SetTurretActive(false);

    if (itemPrefab) {
        if (TurretCard* card = world.Instantiate(itemPrefab, itemParent.Get())) {
            itemController = card;
            card->AttachTurret(*this);
        }
    }
    if (BattleContext* context = battleContext.Get())
        context->OnTurretMade.Raise(turretData.type, turretData.level);
    return true;
}

void TurretController::Start() {
    Game::EventManager::GameplayFinished.Subscribe(this, &TurretController::OnGameplayFinished);
    _subscribed = true;
}

void TurretController::OnDestroy() {
    engine::tween::Kill(&transform());
    if (Turret* model = turret.Get()) engine::tween::Kill(&model->transform());
    if (TurretCard* card = itemController.Get()) {
        engine::tween::Kill(&card->transform());
        engine::Destroy(&card->gameObject());
    }
    // A turret destroyed before Start has never subscribed, so the flag skips the removal.
    if (_subscribed) {
        _subscribed = false;
        Game::EventManager::GameplayFinished.Unsubscribe(this,
                                                         &TurretController::OnGameplayFinished);
    }
}

void TurretController::OnGameplayFinished(bool /*success*/) { DestroyTurret(); }

void TurretController::DestroyTurret() {
    RemoveFromSlotIfPlaced();
    if (TurretCard* card = itemController.Get()) card->RemoveTurret(*this);
    engine::Destroy(&gameObject());
}

void TurretController::SetTurretActive(bool isActive) {
    if (Turret* model = turret.Get()) model->gameObject().SetActive(isActive);
    if (collider) collider->SetEnabled(isActive);
    if (FloatingText* label = _levelText.Get()) label->gameObject().SetActive(isActive);
}

// Moving from seat A straight to B makes A the previous seat. A null slot leaves the turret
// inactive. The old seat is not told here.
void TurretController::PlaceOnSlot(TurretSeat* slot) {
    _previousSlot = _placedSlot;
    _placedSlot = slot;
    SetTurretActive(slot != nullptr);
}

void TurretController::RemoveFromSlot() {
    _previousSlot = _placedSlot;
    _placedSlot = nullptr;
    SetTurretActive(false);
}

void TurretController::RemoveFromSlotIfPlaced() {
    TurretSeat* slot = _placedSlot.Get();
    if (!slot) return;
    // Cleared before the seat is called, so a call back into this method finds no seat and stops.
    // The previous seat is left unchanged.
    _placedSlot = nullptr;
    slot->RemoveTurret(*this);
}
