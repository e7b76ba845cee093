/*
 * Shows one currency and animates its earnings along two separate paths. Earnings events pass a
 * currency check, have their origin converted into the coin frame, and send pooled coins flying to
 * that frame's origin. Balance events from the wallet rewrite the label, without waiting for a
 * coin. Awake makes the subscriptions and caches the canvas and coin frame that the conversions
 * use, and OnDestroy takes the subscriptions back.
 */
#include "inventory/currency_controller.h"

#include <algorithm>

#include "battle/object_pool.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "inventory/big_number_converter.h"

namespace Casual::Scripts {

namespace {

constexpr float kViewportCoinEndScale = 0.4f;
constexpr float kWorldCoinStartScale = 0.4f;
constexpr float kWorldCoinEndScale = 0.3f;

// Without a canvas camera the viewport point is scaled by the screen size: (0.5, 0.25) on a
// 1080×1920 screen gives (540, 480).
glm::vec2 ViewportToScreen(const engine::Canvas* canvas, glm::vec2 viewport) {
    if (canvas && canvas->worldCamera) {
        return glm::vec2(canvas->worldCamera->ViewportToScreenPoint(glm::vec3(viewport, 0.0f)));
    }
    return viewport * glm::vec2(static_cast<float>(engine::Input::screenWidth()),
                                static_cast<float>(engine::Input::screenHeight()));
}

}  // namespace

// moneyPool and wallet must be assigned before this runs. A wallet set later gets no balance
// subscription, and a pool set later leaves _rectTransform null.
void CurrencyController::Awake() {
    _canvas = gameObject().GetComponentInParent<engine::Canvas>(true);
    if (moneyPool) _rectTransform = moneyPool->gameObject().GetComponent<engine::RectTransform>();
    // Fills the label at once, as the subscription below reports only later changes.
    UpdateMoneyText();
    Game::EventManager::GameCurrencyEarned.Subscribe(this, &CurrencyController::AddGameCurrency);
    Game::EventManager::GameCurrencyEarnedWorld.Subscribe(
        this, &CurrencyController::AddGameCurrencyWorld);
    if (Wallet* model = wallet.Get()) {
        model->OnBalanceChanged.Subscribe(this, &CurrencyController::OnBalanceChanged);
    }
    _subscribed = true;
}

// The display lives as long as its scene, but a scene can be rebuilt (a restart in the same
// process): a listener left behind would point at a freed display.
void CurrencyController::OnDestroy() {
    // A display destroyed before Awake has nothing to unsubscribe.
    if (!_subscribed) return;
    Game::EventManager::GameCurrencyEarned.Unsubscribe(this, &CurrencyController::AddGameCurrency);
    Game::EventManager::GameCurrencyEarnedWorld.Unsubscribe(
        this, &CurrencyController::AddGameCurrencyWorld);
    if (Wallet* model = wallet.Get()) {
        model->OnBalanceChanged.Unsubscribe(this, &CurrencyController::OnBalanceChanged);
    }
    _subscribed = false;
}

void CurrencyController::AddGameCurrency(Game::CurrencyType type, glm::vec2 viewportPosition,
                                         int count, float /*amount*/) {
    // The event carries the currency type, and a display reacts only to its own.
    if (type != currencyType) return;
    FlyCoinsFromViewport(viewportPosition, count);
}

void CurrencyController::AddGameCurrencyWorld(Game::CurrencyType type, glm::vec3 position,
                                              int count, float /*amount*/) {
    if (type != currencyType) return;
    FlyCoinsFromWorld(position, count);
}

glm::vec2 CurrencyController::ScreenToCoinFrame(glm::vec2 screenPoint) const {
    // Without a coin frame the result stays (0, 0), which is also where the flights end, so the
    // coins would not travel.
    glm::vec2 local(0.0f);
    if (_rectTransform) {
        const engine::Camera* camera = _canvas ? _canvas->worldCamera : nullptr;
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *_rectTransform, screenPoint, camera, local);
    }
    return local;
}

void CurrencyController::FlyCoinsFromViewport(glm::vec2 viewPortPoint, int count) {
    const glm::vec2 local = ScreenToCoinFrame(ViewportToScreen(_canvas.Get(), viewPortPoint));
    for (int i = 0; moneyPool && i < count; ++i) {
        engine::Transform* coin = moneyPool->GetObjectFromPool();
        // When the pool hands out nothing, the rest of the burst is dropped; only the animation is
        // shorter, since the wallet holds the money.
        if (!coin) break;
        coin->SetLocalPosition(glm::vec3(local, 0.0f));
        engine::Ref<ObjectPool> pool = moneyPool;
        // The pool or the coin may be destroyed during the flight, so the callback holds
        // references and checks both before returning the coin.
        engine::Ref<engine::Transform> coinRef = coin;
        engine::tween::LocalMove(*coin, glm::vec3(0.0f), moveData.UIMoveDurtaion)
            .SetEase(engine::Ease::InCubic)
            .OnComplete([pool, coinRef] {
                if (pool && coinRef) pool->SendToPool(coinRef.Get(), true);
            });
        engine::Tween scale = engine::tween::LocalScale(*coin, glm::vec3(kViewportCoinEndScale),
                                                        moveData.scaleDuration);
        // An empty curve leaves the tween's default ease in place.
        if (!scaleEase.empty()) scale.SetEase(scaleEase);
    }
}

void CurrencyController::FlyCoinsFromWorld(glm::vec3 worldPosition, int count) {
    if (count > 0 && moneyPool) {
        const engine::Camera* camera = engine::Camera::main();
        // With no main camera the coins start from screen point (0, 0).
        const glm::vec2 screen =
            camera ? glm::vec2(camera->WorldToScreenPoint(worldPosition)) : glm::vec2(0.0f);
        const glm::vec2 local = ScreenToCoinFrame(screen);
        // The coin goes back to the pool when the longer tween is over: a 0.6 s move with a 0.4 s
        // scale gives 0.6 s.
        const float lifetime = std::max(moveData.UIMoveDurtaion, moveData.scaleDuration);
        for (int i = 0; i < count; ++i) {
            engine::Transform* coin = moneyPool->GetObjectFromPool();
            if (!coin) break;
            coin->SetLocalPosition(glm::vec3(local, 0.0f));
            // Sets the start scale outright, so the flight shrinks from 0.4 to 0.3 whatever scale
            // the coin had when it left the pool.
            coin->SetLocalScale(glm::vec3(kWorldCoinStartScale));
            engine::tween::LocalMove(*coin, glm::vec3(0.0f), moveData.UIMoveDurtaion)
                .SetEase(engine::Ease::InSine);
            engine::Tween scale = engine::tween::LocalScale(*coin, glm::vec3(kWorldCoinEndScale),
                                                            moveData.scaleDuration);
            if (!scaleEase.empty()) scale.SetEase(scaleEase);
            engine::Ref<ObjectPool> pool = moneyPool;
            engine::Ref<engine::Transform> coinRef = coin;
            engine::tween::DelayedCall(lifetime, [pool, coinRef] {
                if (pool && coinRef) pool->SendToPool(coinRef.Get(), true);
            });
        }
    }
}

void CurrencyController::OnBalanceChanged(Game::CurrencyType type, float /*balance*/) const {
    if (type == currencyType) UpdateMoneyText();
}

float CurrencyController::currencyAmount() const {
    Wallet* model = wallet.Get();
    return model ? model->Balance(currencyType) : 0.0f;
}

void CurrencyController::UpdateMoneyText() const {
    // The two decimals apply only from a thousand up: 950 shows as 950, and 1500 as 1.50K.
    if (currencyText)
        currencyText->SetText(BigNumberConverter::ConvertBigNumber(currencyAmount(), 2, ""));
}

}  // namespace Casual::Scripts
