#include "ui/mini_games/accuracy_widget.h"

#include <cmath>

#include "engine/core/time.h"

namespace UI {

namespace {

// The pivot's rotation is a quaternion: reading back a needle set to 40 degrees gives a few
// millionths more or less. A stop is graded on the angle the needle shows, to a thousandth.
float Rounded(float degrees) { return std::round(degrees * 1000.0f) / 1000.0f; }

void SetAlpha(engine::Image& image, float alpha) { image.color.w = alpha; }

}  // namespace

void AccuracyWidget::Start() {
    SetNeedle(rotationRange.x);
    if (engine::GameObject* root = parent.Get()) root->SetActive(false);
}

void AccuracyWidget::OnDestroy() {
    _rotateTween.Kill();
    _shineTween.Kill();
    // Gone mid-swing: nothing would ever end the slow motion.
    if (_isActive) engine::Time::SetTimeScale(1.0f);
    _isActive = false;
}

void AccuracyWidget::SetNeedle(float degrees) const {
    if (engine::Transform* p = pivot.Get()) p->SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

void AccuracyWidget::StartWidget() {
    // A restart inside the last stop's slow motion: that stop's restore must not end this swing.
    _restore.Kill();
    _rotateTween.Kill();
    _shineTween.Kill();
    if (engine::GameObject* root = parent.Get()) root->SetActive(true);
    _isActive = true;
    if (engine::Image* s = shine.Get()) SetAlpha(*s, 0.0f);
    SetNeedle(rotationRange.x);
    engine::Time::SetTimeScale(widgetTimeScale);
    // Real time: one swing takes `duration` seconds of the player's time at any time scale.
    engine::Ref<engine::Transform> needle = pivot;
    _rotateTween =
        engine::tween::Value<float>(rotationRange.x, rotationRange.y, duration,
                                    [needle](float degrees) {
                                        if (engine::Transform* p = needle.Get())
                                            p->SetLocalEulerAngles({0.0f, 0.0f, degrees});
                                    })
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetRealTime();
    if (engine::Transform* p = pivot.Get()) _rotateTween.SetTarget(p->gameObject().Id());
}

void AccuracyWidget::StopWidget() {
    _rotateTween.Kill();
    _isActive = false;
    // Not tied to the widget: the game gets its speed back even if the widget is gone by then.
    engine::Ref<engine::GameObject> root = parent;
    _restore = engine::tween::DelayedCall(
        kRestoreSeconds,
        [root] {
            engine::Time::SetTimeScale(1.0f);
            if (engine::GameObject* r = root.Get()) r->SetActive(false);
        },
        true);
}

void AccuracyWidget::OnTouch(glm::vec3 position, float timestamp) {
    (void)position;
    (void)timestamp;
    if (!_isActive) return;
    StopWidget();
    const int grade = GetResult();
    if (OnWidgetStop) OnWidgetStop(grade);
}

float AccuracyWidget::DistanceFromUp() const {
    const engine::Transform* p = pivot.Get();
    if (!p) return 0.0f;
    float z = std::fmod(Rounded(p->localEulerAngles().z), 360.0f);
    if (z < 0.0f) z += 360.0f;
    return z > 180.0f ? 360.0f - z : z;
}

int AccuracyWidget::GetResult() {
    const float distance = DistanceFromUp();
    if (distance > kGoodDegrees) return 1;
    if (distance > kPerfectDegrees) return 2;
    if (engine::Animator* anim = wellDoneAnim.Get()) {
        anim->gameObject().SetActive(true);
        anim->SetEnabled(true);
        anim->Play(Welldone, 0, 0.0f);
    }
    if (isPerfectShineActive) ShineAnimation();
    return 3;
}

void AccuracyWidget::ShineAnimation() {
    engine::Image* image = shine.Get();
    if (!image) return;
    engine::Ref<engine::Image> target = image;
    const auto setAlpha = [target](float alpha) {
        if (engine::Image* s = target.Get()) SetAlpha(*s, alpha);
    };
    _shineTween.Kill();
    // Real time, like the swing: the flash reads the same whatever the time scale.
    engine::Ref<AccuracyWidget> self = this;
    _shineTween = engine::tween::Value<float>(image->color.w, 1.0f, 0.25f, setAlpha)
                      .SetRealTime()
                      .SetTarget(image->gameObject().Id())
                      .OnComplete([self, setAlpha, target] {
                          AccuracyWidget* widget = self.Get();
                          engine::Image* s = target.Get();
                          if (!widget || !s) return;
                          widget->_shineTween =
                              engine::tween::Value<float>(1.0f, 0.7f, 0.2f, setAlpha)
                                  .SetLoops(4, engine::LoopType::Yoyo)
                                  .SetRealTime()
                                  .SetTarget(s->gameObject().Id());
                      });
}

}  // namespace UI
