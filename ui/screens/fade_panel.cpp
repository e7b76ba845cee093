/*
 * Plays a transition in two halves around the moment the screen is hidden. PlayFadeAnimation
 * raises the touch block first and then starts the look chosen by fadeType. Each look closes, runs
 * onClosed, opens again, runs onFinish and last calls Uncover. The callbacks may outlive the panel
 * or its images, so they hold Ref handles and test them before use.
 */
#include "ui/screens/fade_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace UI::Panels {

namespace {

// Calling an empty std::function throws, so both optional callbacks go through here.
void Run(const FadePanel::Callback& callback) {
    if (callback) callback();
}

}  // namespace

void FadePanel::Awake() { _canvasGroup = GetComponent<engine::CanvasGroup>(); }

// True from the first frame of a transition, even while the image is still transparent or the
// shutters are still apart, since Cover sets both values at once.
bool FadePanel::IsCovering() const {
    const engine::CanvasGroup* group = _canvasGroup.Get();
    return group && group->blocksRaycasts && group->alpha > 0.0f;
}

void FadePanel::Cover() {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->alpha = 1.0f;
        group->blocksRaycasts = true;
    }
}

void FadePanel::Uncover() {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->alpha = 0.0f;
        group->blocksRaycasts = false;
    }
}

void FadePanel::PlayFadeAnimation(Callback onClosedCallback, Callback onFinishCallBack) {
    // The group becomes opaque at once, but each look starts with its shapes transparent, off to
    // the sides or at zero size, so nothing jumps into view. Touches are blocked from this point
    // on.
    Cover();
    switch (fadeType) {
        case FadeType::VerticalFade:
            PlayAlpha(std::move(onClosedCallback), std::move(onFinishCallBack));
            break;
        case FadeType::HorizontalFade:
            PlayShutters(std::move(onClosedCallback), std::move(onFinishCallBack));
            break;
        case FadeType::Grow:
            PlayGrow(std::move(onClosedCallback), std::move(onFinishCallBack));
            break;
    }
}

void FadePanel::PlayAlpha(Callback onClosed, Callback onFinish) {
    engine::Ref<engine::Image> image = fullImage;
    engine::Ref<FadePanel> self = this;
    if (image) image->gameObject().SetActive(true);
    // Shared by both halves. It captures the handle and not the panel, so a late tween step does
    // nothing once the image is gone.
    auto setAlpha = [image](float a) {
        if (image) image->color.w = a;
    };
    // Copied so that both halves last equally long even if fadeDuration changes midway. With 0.5
    // the screen is covered at 0.5 s and clear at 1 s.
    const float duration = fadeDuration;
    engine::tween::Value<float>(0.0f, 1.0f, duration, setAlpha)
        .SetTarget(Id())
        .OnComplete([self, setAlpha, duration, onClosed = std::move(onClosed),
                     onFinish = std::move(onFinish)] {
            Run(onClosed);
            // onClosed may have destroyed the panel, and the second half needs its id.
            if (!self) return;
            engine::tween::Value<float>(1.0f, 0.0f, duration, setAlpha)
                .SetTarget(self->Id())
                .OnComplete([self, onFinish] {
                    // onFinish runs before Uncover, so touches are still blocked while it works.
                    Run(onFinish);
                    if (self) self->Uncover();
                });
        });
}

void FadePanel::PlayShutters(Callback onClosed, Callback onFinish) {
    engine::RectTransform* l = left.Get();
    engine::RectTransform* r = right.Get();
    engine::Ref<FadePanel> self = this;
    engine::Sequence sequence = engine::tween::NewSequence();
    sequence.SetTarget(Id());
    // Puts the shutters at their open places first, wherever an earlier run left them.
    if (l) l->SetAnchoredPosition({-kShutterOpenX, 0.0f});
    if (r) r->SetAnchoredPosition({kShutterOpenX, 0.0f});
    // An empty interval keeps the timing when a shutter is missing.
    sequence.Append(l ? engine::tween::AnchorPos(*l, {0.0f, 0.0f}, kShutterMove)
                      : engine::tween::DelayedCall(kShutterMove, [] {}));
    if (r) sequence.Join(engine::tween::AnchorPos(*r, {0.0f, 0.0f}, kShutterMove));
    // Sits inside the sequence because closing ends midway: shut at 0.25 s, held until 0.4 s, open
    // at 0.65 s.
    sequence.AppendCallback([onClosed = std::move(onClosed)] { Run(onClosed); });
    sequence.AppendInterval(kShutterHold);
    sequence.Append(l ? engine::tween::AnchorPos(*l, {-kShutterOpenX, 0.0f}, kShutterMove)
                      : engine::tween::DelayedCall(kShutterMove, [] {}));
    if (r) sequence.Join(engine::tween::AnchorPos(*r, {kShutterOpenX, 0.0f}, kShutterMove));
    sequence.OnComplete([self, onFinish = std::move(onFinish)] {
        Run(onFinish);
        if (self) self->Uncover();
    });
}

void FadePanel::PlayGrow(Callback onClosed, Callback onFinish) {
    // Each half takes half of fadeDuration, so the whole circle transition lasts about as long as
    // one half of the alpha fade: 0.25 s per half for 0.5.
    const float d = fadeDuration * 0.5f;
    engine::Ref<FadePanel> self = this;
    engine::Image* image = growImage.Get();
    if (!image) {
        // Nothing to grow: keep the timing so the state change still happens covered.
        engine::tween::DelayedCall(
            d, [self, d, onClosed = std::move(onClosed), onFinish = std::move(onFinish)] {
                Run(onClosed);
                engine::tween::DelayedCall(d, [self, onFinish] {
                    Run(onFinish);
                    if (self) self->Uncover();
                });
            });
        return;
    }
    engine::Transform& t = image->transform();
    engine::Ref<engine::Transform> tref = &t;
    t.SetLocalScale(glm::vec3(0.0f));
    // Scale 50 turns the builder's 80 wide circle into one 4000 wide. OutCirc grows fast at first
    // and slows towards the end.
    engine::tween::LocalScale(t, glm::vec3(kGrowScale), d)
        .SetEase(engine::Ease::OutCirc)
        .OnComplete(
            [self, tref, d, onClosed = std::move(onClosed), onFinish = std::move(onFinish)] {
                Run(onClosed);
                if (!tref) return;
                engine::tween::LocalScale(*tref, glm::vec3(0.0f), d)
                    .SetDelay(engine::Time::deltaTime())
                    .OnComplete([self, onFinish] {
                        Run(onFinish);
                        if (self) self->Uncover();
                    });
            });
}

}  // namespace UI::Panels
