#pragma once
// LoadingPanel: the loading screen. It fills its progress bar in two timed halves with a short
// pause between them, shows the percentage and a random tip for each half, and then opens the
// menu (which prepares the level). Hiding the screen stops the progress for good.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/widgets/ui_panel.h"

namespace UI::Panels {

// A tip of the loading screen: its phrase and its English text.
struct LoadingTip {
    std::string phraseName;
    std::string text;
};

class LoadingPanel : public UIPanel {
public:
    static constexpr float kPauseBetweenHalves = 0.5f;

    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Text> loadingInfo;
    std::vector<LoadingTip> loadingInfos;
    // The length of each half, in seconds.
    float startWaitTime = 10.0f;

    void Awake() override { isFaded = false; }

    engine::RoutineHandle loadingRoutine() const { return _routine; }

protected:
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;

private:
    engine::Routine Loading();
    void ShowRandomTip();
    void SetProgress(float p) const;

    engine::RoutineHandle _routine;
    bool _isFirstLoad = true;
};

// Builds the loading screen under the screens' canvas; each half of its progress lasts
// `halfSeconds`.
LoadingPanel& BuildLoadingPanel(engine::Transform& canvas, const std::vector<LoadingTip>& tips,
                                float halfSeconds);

}  // namespace UI::Panels
