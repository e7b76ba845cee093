/*
 * Fires the attack trigger on the model's animator, and does nothing while the controller, model
 * or animator is missing.
 */
#include "battle/turret_animation_controller.h"

#include "battle/turret.h"
#include "battle/turret_controller.h"

void TurretAnimationController::PlayAttack() const {
    TurretController* controller = turretController.Get();
    Turret* model = controller ? controller->turret.Get() : nullptr;
    if (model && model->animator) model->animator->SetTrigger(Attack);
}
