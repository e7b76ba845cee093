#include "ui/screens/loading_panel.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/localised_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace UI::Panels {

void LoadingPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    _routine = engine::StartRoutine(*this, Loading());
    gameObject().SetActive(true);
}

void LoadingPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    gameObject().SetActive(false);
}

void LoadingPanel::ShowRandomTip() {
    engine::Text* info = loadingInfo.Get();
    if (!info || loadingInfos.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(loadingInfos.size()));
    const LoadingTip& tip = loadingInfos[static_cast<size_t>(pick)];
    engine::Localise(*info, tip.phraseName, tip.text);
    // A tip is a sentence: on more lines rather than shrunk below what a phone can read. A tip
    // that fits as its translation breaks it keeps those breaks.
    const engine::RectTransform* rect = info->rectTransform();
    if (!rect) return;
    const glm::vec2 box = rect->rect().size;
    const glm::vec2 smallest =
        engine::Text::Measure(info->text(), info->fontName, info->bestFitMinSize);
    if (smallest.x > box.x || smallest.y * info->lineSpacing > box.y) {
        info->SetText(engine::Text::Wrapped(info->text(), info->fontName, info->fontSize, box.x));
    }
}

void LoadingPanel::SetProgress(float p) const {
    if (engine::Slider* s = slider.Get()) s->SetValue(p);
    if (engine::Text* text = loadingText.Get()) {
        text->SetText(std::to_string(static_cast<int>(std::trunc(p * 100.0f))) + "%");
    }
}

engine::Routine LoadingPanel::Loading() {
    const float T = startWaitTime;
    float t = 0.0f;
    ShowRandomTip();
    // The last frame's step is not cut off, so the first half may end a little above 50 %.
    if (T > 0.0f) {
        while (t < T) {
            t += engine::Time::deltaTime();
            SetProgress(t * 0.5f / T);
            co_await engine::WaitForEndOfFrame{};
        }
    } else {
        SetProgress(0.5f);
    }
    co_await engine::WaitForSeconds{kPauseBetweenHalves};
    ShowRandomTip();
    t = 0.0f;
    if (T > 0.0f) {
        while (t < T) {
            t += engine::Time::deltaTime();
            SetProgress(std::clamp(t * 0.5f / T + 0.5f, 0.0f, 1.0f));
            co_await engine::WaitForEndOfFrame{};
        }
    } else {
        SetProgress(1.0f);
    }
    _isFirstLoad = false;
    if (Game::GameManager* gm = gameManager.Get()) gm->OpenMenu();
}

}  // namespace UI::Panels
