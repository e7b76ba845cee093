#pragma once
// FadePanel: the full-screen transition that covers the screen while the game changes state. The
// panel manager plays it for every faded state pair and opens the next screen the moment the
// screen is covered. Three looks: an alpha fade of a full-screen image, two shutters that meet in
// the middle, and a growing circle. While it plays it blocks every touch below.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace UI::Panels {

class FadePanel : public engine::Component {
public:
    enum class FadeType { VerticalFade = 0, HorizontalFade = 1, Grow = 2 };

    using Callback = std::function<void()>;

    // The shutters' fixed timing: closed after kShutterMove, open again after
    // 2 × kShutterMove + kShutterHold, whatever fadeDuration says.
    static constexpr float kShutterMove = 0.25f;
    static constexpr float kShutterHold = 0.15f;
    static constexpr float kShutterOpenX = 780.0f;
    static constexpr float kGrowScale = 50.0f;

    engine::Ref<engine::RectTransform> left;
    engine::Ref<engine::RectTransform> right;
    engine::Ref<engine::Image> fullImage;
    engine::Ref<engine::Image> growImage;
    FadeType fadeType = FadeType::VerticalFade;
    // Each half of the alpha fade; the circle takes half of it per half.
    float fadeDuration = 0.5f;

    void Awake() override;

    // onClosed runs once when the screen is fully covered, onFinish once when it is free again;
    // either may be empty. A second call while one plays is not refused: both run.
    void PlayFadeAnimation(Callback onClosedCallback, Callback onFinishCallBack);

    bool IsCovering() const;

private:
    void Cover();
    void Uncover();
    void PlayAlpha(Callback onClosed, Callback onFinish);
    void PlayShutters(Callback onClosed, Callback onFinish);
    void PlayGrow(Callback onClosed, Callback onFinish);

    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

// Builds the transition on its own canvas above every screen.
FadePanel& BuildFadePanel(FadePanel::FadeType fadeType, float fadeDuration);

}  // namespace UI::Panels
