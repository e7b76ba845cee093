#pragma once
// CurrencyController: the wallet display of one currency, a view of the Wallet model. Its label
// follows the model's balance; earnings on the bus fly coins from where they happened (a viewport
// point or a world point) to the display. The model credits them on the tweening library's next
// update, not when the coins land; the display owns no balance.
#include <glm/glm.hpp>

#include "core/event_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/animation_curve.h"
#include "inventory/move_data.h"
#include "persistence/wallet.h"

class ObjectPool;

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class Text;
}  // namespace engine

namespace Casual::Scripts {

class CurrencyController : public engine::Component {
public:
    engine::Ref<engine::Text> currencyText;
    // Its own rect transform is the frame the coins are placed in and fly to.
    engine::Ref<ObjectPool> moneyPool;
    engine::AnimationCurve scaleEase;
    std::string currencyIcon;
    MoveData moveData;
    Game::CurrencyType currencyType = Game::CurrencyType::Gold;

    // The model this display shows; wired by the scene builder.
    engine::Ref<Wallet> wallet;

    void Awake() override;
    void OnDestroy() override;

    // Listener of GameCurrencyEarned.
    void AddGameCurrency(Game::CurrencyType type, glm::vec2 viewportPosition, int count,
                         float amount);
    // Listener of GameCurrencyEarnedWorld.
    void AddGameCurrencyWorld(Game::CurrencyType type, glm::vec3 position, int count, float amount);
    // Coin flights to the display; the credit is the wallet's.
    void FlyCoinsFromViewport(glm::vec2 viewPortPoint, int count);
    void FlyCoinsFromWorld(glm::vec3 worldPosition, int count);
    void UpdateMoneyText() const;

    // The balance shown: the model's.
    float currencyAmount() const;

private:
    void OnBalanceChanged(Game::CurrencyType type, float balance) const;
    // The point on screen, in the coin frame's local space.
    glm::vec2 ScreenToCoinFrame(glm::vec2 screenPoint) const;

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Camera> _camera;  // not assigned by the game
    engine::Ref<engine::RectTransform> _rectTransform;
    bool _subscribed = false;
};

}  // namespace Casual::Scripts
