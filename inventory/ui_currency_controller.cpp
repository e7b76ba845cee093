/*
 * Holds a whole-number balance in memory between one read from the preferences in Start and one
 * write in OnDestroy. AddMoney3D turns a world position into a point inside this object's
 * rectangle and hands that point to a run of pooled coins. The balance does not move there: each
 * coin's callback adds one, redraws the label and gives the coin back to the pool.
 */
#include "inventory/ui_currency_controller.h"

#include "battle/battle_context.h"
#include "core/stored_value_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"

namespace UI {

void CurrencyController::Start() {
    _canvas = gameObject().GetComponentInParent<engine::Canvas>(true);
    _rectTransform = GetComponent<engine::RectTransform>();
    if (engine::CameraBrain* brain = Reach(battleContext, &BattleContext::brain)) {
        _camera = brain->outputCamera();
    }
    _currencyAmount = Game::StoredValueReader::ReadInt(Money, 0, 0);
    ShowAmount();
}

void CurrencyController::OnDestroy() { engine::Prefs().SetInt(Money, _currencyAmount); }

void CurrencyController::ShowAmount() const {
    if (currencyText) currencyText->SetText(std::to_string(_currencyAmount));
}

void CurrencyController::AddMoney3D(glm::vec3 worldPosition, int count) {
    if (count <= 0 || !moneyPool) return;
    // The camera found in Start wins over the main one; with neither, the screen point stays at
    // (0, 0).
    const engine::Camera* camera = _camera ? _camera.Get() : engine::Camera::main();
    const glm::vec2 screen =
        camera ? glm::vec2(camera->WorldToScreenPoint(worldPosition)) : glm::vec2(0.0f);
    glm::vec2 local(0.0f);
    if (_rectTransform) {
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *_rectTransform, screen, _canvas ? _canvas->worldCamera : nullptr, local);
    }
    // The callbacks run later, so they hold references and test them before use instead of
    // trusting a raw this.
    engine::Ref<CurrencyController> self = this;
    for (int i = 0; i < count; ++i) {
        Money3D* coin = moneyPool->GetObjectFromPool();
        // A null from the pool ends the burst; only launched coins can credit the balance.
        if (!coin) break;
        const auto degrees = static_cast<float>(engine::Random::Range(0, 360));
        coin->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, degrees));
        engine::Ref<Money3D> coinRef = coin;
        coin->StartAnimation(glm::vec3(local, 0.0f), glm::vec3(0.0f), i, moveData3D.spawnRange,
                             moveData3D.spawnDuration, moveData3D.scaleDuration,
                             moveData3D.UIMoveDurtaion, [self, coinRef] {
                                 if (!self) return;
                                 // The credit comes first, so it does not depend on the coin or
                                 // the pool still being there.
                                 ++self->_currencyAmount;
                                 self->ShowAmount();
                                 if (coinRef && self->moneyPool) {
                                     self->moneyPool->SendToPool(coinRef.Get(), true);
                                 }
                                 if (self->moneyFinishedParticle)
                                     self->moneyFinishedParticle->Play();
                             });
    }
}

}  // namespace UI
