#pragma once
// LeagueUpPanel: the pop-up of a promotion, the old league's badge and name beside the new one's.
// Its continue button stays away for the first half second of real time, so the tap that ended
// the climb cannot close it unseen; hiding it closes the leaderboard.
#include "engine/core/object.h"
#include "engine/render/animator.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "retention/league_data.h"
#include "ui/widgets/ui_panel.h"

namespace UI {

class LeagueUpPanel : public UIPanel {
public:
    static constexpr float kContinueLock = 0.5f;

    engine::Ref<engine::Image> oldLeagueIcon;
    engine::Ref<engine::Image> newLeagueIcon;
    engine::Ref<engine::Text> oldLeagueName;
    engine::Ref<engine::Text> newLeagueName;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> continueButton;

    void Awake() override;
    void OnDestroy() override;

    void UpgradeLeague(const Retention::LeagueData& oldLeague,
                       const Retention::LeagueData& newLeague);

private:
    void Close();

    engine::Tween _unlock;
    engine::Tween _pop;
};

}  // namespace UI
