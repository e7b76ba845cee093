#pragma once
// CurrencyController: the wallet display of one currency, and the one component that turns the
// bus's earning and spending events into a new stored balance. Earnings fly coins from where they
// happened (a viewport point or a world point) to the wallet and are credited on the tweening
// library's next update, not when the coins land; spending lowers the balance at once. Every
// change is written through to the currency store. The battle holds the gold wallet as its
// mainCurrency; the reward screens credit through it without coins.
#include <glm/glm.hpp>

#include "core/event_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/animation_curve.h"
#include "battle_flow/currency_wallet.h"
#include "inventory/move_data.h"

class ObjectPool;

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class Text;
}  // namespace engine

namespace Casual::Scripts {

class CurrencyController : public engine::Component, public CurrencyWallet {
  public:
    engine::Ref<engine::Text> currencyText;
    // Its own rect transform is the frame the coins are placed in and fly to.
    engine::Ref<ObjectPool> moneyPool;
    engine::AnimationCurve scaleEase;
    std::string currencyIcon;
    MoveData moveData;
    Game::CurrencyType currencyType = Game::CurrencyType::Gold;

    void Awake() override;
    void OnDestroy() override;

    // Listener of GameCurrencyEarned.
    void AddGameCurrency(Game::CurrencyType type, glm::vec2 viewportPosition, int count,
                         float amount);
    // Listener of GameCurrencyEarnedWorld.
    void AddGameCurrencyWorld(Game::CurrencyType type, glm::vec3 position, int count, float amount);
    void AddCurrencyViewPortPoint(glm::vec2 viewPortPoint, int count, float added);
    void AddCurrency(glm::vec3 worldPosition, int count, float added);
    // Credits at once (a negative amount lowers the balance), with no coins.
    void AddCurrencyNoAnim(float amount) override;
    // Listener of GameCurrencySpent.
    void SpendGameCurrency(Game::CurrencyType type, float count);
    void UpdateMoneyText() const;
    // Re-reads the balance from the store.
    void Init();

    float currencyAmount() const { return _currencyAmount; }

  private:
    void Credit(float added);
    void CreditNextUpdate(float added);
    // The point on screen, in the coin frame's local space.
    glm::vec2 ScreenToCoinFrame(glm::vec2 screenPoint) const;

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Camera> _camera;  // not assigned by the game
    float _currencyAmount = 0.0f;
    engine::Ref<engine::RectTransform> _rectTransform;
    bool _subscribed = false;
};

}  // namespace Casual::Scripts
