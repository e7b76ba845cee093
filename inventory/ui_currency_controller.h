#pragma once
// UI::CurrencyController: the older wallet display. It keeps its own whole-number balance under
// "Money", apart from the currency store, and fills it with a burst of spinning coins
// (AddMoney3D) that credit one each as they land. The game's earning, spending and level flow
// never reach it.
#include <string>
#include "battle/battle_context.h"

#include <glm/glm.hpp>

#include "battle/generic_pool.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/animation_curve.h"
#include "inventory/money_3d.h"
#include "inventory/move_data.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

class Money3DPool : public GenericPool<Money3D> {};

namespace UI {

using Casual::Scripts::MoveData;

class CurrencyController : public engine::Component {
public:
    // The battle's shared objects; set by the battlefield builder or the template that made it.
    engine::Ref<BattleContext> battleContext;
    static constexpr const char* Money = "Money";

    engine::Ref<engine::Image> currencyImage;
    engine::Ref<engine::Text> currencyText;
    engine::Ref<Money3DPool> moneyPool;
    engine::AnimationCurve scaleEase;
    engine::Ref<engine::ParticleSystem> moneyFinishedParticle;
    MoveData moveData2D;
    MoveData moveData3D;

    void Start() override;
    void OnDestroy() override;

    void AddMoney3D(glm::vec3 worldPosition, int count);
    int currencyAmount() const { return _currencyAmount; }

private:
    void ShowAmount() const;

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Camera> _camera;
    int _currencyAmount = 0;
    engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace UI
