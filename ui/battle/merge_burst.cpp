/*
 * Plays a short ring of sparks at the point of a merge. The event handler converts the screen
 * point to the layer's space and resets the age, Update advances the age, and Place derives every
 * spark's position, size and alpha from it. The sparks are built once and reused, so a new merge
 * during a burst restarts the ring at the new place.
 */
#include "ui/battle/merge_burst.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/palette.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_factory.h"

namespace {

// Even, so that the long and short rays also alternate where the ring closes; 12 sparks stand 30
// degrees apart.
constexpr int kSparks = 12;

}  // namespace

void MergeBurst::Start() {
    if (BattleContext* context = battleContext.Get()) {
        context->OnTurretsMerged.Subscribe(this, &MergeBurst::OnTurretsMerged);
        _subscribed = true;
    }
    // The age starts at its end value, so this hides the sparks until the first merge.
    Place();
}

void MergeBurst::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    if (BattleContext* context = battleContext.Get())
        context->OnTurretsMerged.Unsubscribe(this, &MergeBurst::OnTurretsMerged);
}

void MergeBurst::OnTurretsMerged(TurretType /*type*/, int /*level*/, glm::vec2 at) {
    engine::RectTransform* l = layer.Get();
    glm::vec2 local{0.0f};
    if (!l ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*l, at, nullptr, local))
        return;
    // The local point is measured from the layer's pivot, but the sparks are anchored to its
    // middle. In a layer 1000 wide with its pivot at the left edge, x = 700 becomes 700 - 500 =
    // 200.
    _centre = local - l->rect().center();
    _age = 0.0f;
    ++_bursts;
    Place();
}

void MergeBurst::Update() {
    if (_age >= kSeconds) return;
    _age += engine::Time::unscaledDeltaTime();
    // Also runs on the step that passes the end, and that last call switches the sparks off.
    Place();
}

void MergeBurst::Place() {
    const bool shown = _age < kSeconds;
    const float t = shown ? _age / kSeconds : 1.0f;
    // Fast out, slowing as they fade: a pop rather than a drift.
    const float out = 1.0f - (1.0f - t) * (1.0f - t);
    for (size_t i = 0; i < sparks.size(); ++i) {
        engine::Image* spark = sparks[i].Get();
        if (!spark) continue;
        spark->gameObject().SetActive(shown);
        if (!shown) continue;
        const float a =
            glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sparks.size());
        // Even sparks reach 170 units and odd ones 119.
        const float reach = kReach * (i % 2 == 0 ? 1.0f : 0.7f);
        auto* rect = spark->GetComponent<engine::RectTransform>();
        // Halfway through, `out` is already 1 - 0.25 = 0.75, so an even spark is 127.5 units out,
        // 29 units in size and at alpha 0.75.
        rect->SetAnchoredPosition(_centre + glm::vec2(std::cos(a), std::sin(a)) * reach * out);
        rect->SetSizeDelta(glm::vec2(glm::mix(44.0f, 14.0f, t)));
        spark->color.w = 1.0f - t * t;
    }
}

MergeBurst& BuildMergeBurst(engine::Transform& battleScreen, BattleContext* context) {
    engine::RectTransform& layer = engine::CreateUIObject("MergeBurstLayer", battleScreen);
    layer.Stretch();
    auto& burst = layer.gameObject().AddComponent<MergeBurst>();
    for (int i = 0; i < kSparks; ++i) {
        engine::Image& spark = engine::CreateImage(
            "MergeSpark", layer.transform(), glm::vec2(40.0f),
            (i % 2 == 0 ? Content::Palette::GoldLight : Content::Palette::Gold).ToVec4());
        spark.spriteName = "star";
        spark.raycastTarget = false;
        // Must stay at the middle, because _centre is an offset from there.
        spark.GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        burst.sparks.emplace_back(&spark);
    }
    // Start subscribes through this reference, so it has to be set before Start runs.
    burst.battleContext = context;
    burst.layer = &layer;
    return burst;
}
