/*
 * Shows a promotion and holds back its continue button for a moment. UpgradeLeague fills both
 * badges and names, then starts two tweens, one that brings the button back and one that pops the
 * new badge; continuing hides the panel.
 */
#include "ui/leaderboard/league_up_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/localised_text.h"
#include "services/extension_method.h"

namespace UI {

void LeagueUpPanel::Awake() {
    if (engine::Button* button = continueButton.Get()) {
        button->onClick.Subscribe(this, &LeagueUpPanel::Close);
        ExtensionMethod::PlayButtonClickSound(*button);
    }
    HidePanel(true);
}

void LeagueUpPanel::OnDestroy() {
    if (engine::Button* button = continueButton.Get())
        button->onClick.Unsubscribe(this, &LeagueUpPanel::Close);
    // Stops both tweens so that neither runs on after the panel is gone.
    _unlock.Kill();
    _pop.Kill();
}

void LeagueUpPanel::Close() { HidePanel(true); }

void LeagueUpPanel::UpgradeLeague(const Retention::LeagueData& oldLeague,
                                  const Retention::LeagueData& newLeague) {
    ShowPanel();
    if (engine::Image* icon = oldLeagueIcon.Get()) icon->spriteName = oldLeague.leagueIcon;
    if (engine::Text* text = oldLeagueName.Get())
        engine::Localise(*text, oldLeague.leagueName, oldLeague.leagueName);
    if (engine::Image* icon = newLeagueIcon.Get()) icon->spriteName = newLeague.leagueIcon;
    if (engine::Text* text = newLeagueName.Get())
        engine::Localise(*text, newLeague.leagueName, newLeague.leagueName);
    engine::Button* button = continueButton.Get();
    if (button) button->gameObject().SetActive(false);
    engine::Ref<engine::Button> ref = button;
    // A call left from an earlier promotion would bring the button back before this lock has run
    // out.
    _unlock.Kill();
    _unlock = engine::tween::DelayedCall(
        kContinueLock,
        [ref] {
            if (ref) ref->gameObject().SetActive(true);
        },
        true);
    // Starts from time 0, so a second promotion replays the animation from its beginning.
    if (engine::Animator* a = animator.Get()) a->Play("LeagueUp", 0, 0.0f);
    // The new badge pops in while the animation plays.
    if (engine::Image* icon = newLeagueIcon.Get()) {
        // The old pop is stopped first, or two tweens would drive the same scale. The badge grows
        // from 0.3, and OutBack carries it a little past 1 before it settles.
        _pop.Kill();
        icon->transform().SetLocalScale(glm::vec3(0.3f));
        _pop = engine::tween::LocalScale(icon->transform(), 1.0f, 0.6f)
                   .SetEase(engine::Ease::OutBack)
                   .SetRealTime();
    }
}

}  // namespace UI
