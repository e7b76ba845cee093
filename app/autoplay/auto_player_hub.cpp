// The automatic player's visit of the menu: the rating prompt, then each feature that has
// something ready, through its button and pop-up, the way a player goes round before a battle.
#include "app/autoplay/auto_player.h"

#include "core/game_manager.h"

namespace {

// Thinks a visit waits for a covered button (a fade, a climb) before it gives up on the menu.
constexpr int kMaxWaits = 60;
// Shown rows of the missions' pop-up that the player looks at for a claim button.
constexpr int kMaxMissionRows = 16;
// Real seconds the meter gets to settle after the shot before the pop-up is closed.
constexpr float kAfterShot = 1.5f;
// Real seconds the roulette's card needs before a tap closes it.
constexpr float kCardWait = 0.6f;

}  // namespace

bool AutoPlayer::TapIfReachable(const std::string& name, const std::string& why) {
    const engine::TapTarget target = _targets.Find(name);
    if (!target.tappable() || !target.point) return false;
    QueueTap(*target.point);
    Note(why);
    return true;
}

// Five stars, the rate button, and back once the thank-you's lock has passed.
bool AutoPlayer::RatePrompt() {
    if (TapIfReachable("rateButton", "rate the game")) return true;
    if (TapIfReachable("star5", "give five stars")) return true;
    if (_targets.Find("star5").status == engine::TapStatus::Hidden && Shown("rateBack") &&
        TapIfReachable("rateBack", "leave the rating prompt")) {
        return true;
    }
    // The prompt is up but its back button is still locked: wait for it.
    return Shown("rateBack") && Shown("RateUsPanel");
}

bool AutoPlayer::ThinkInHub() {
    Game::GameManager* manager = _options.gameManager.Get();
    if (!_options.hubReady || !manager || manager->CurrentGameState != Game::GameState::Menu)
        return false;
    if (_visit.waits > kMaxWaits) return false;
    // A board climbing over the menu holds every touch until its continue button comes.
    if (Shown("Leaderboard") || Shown("LeagueUpPanel")) {
        ++_visit.waits;
        return true;
    }
    const HubReady ready = _options.hubReady();
    if (HubPopups(ready)) return true;
    // The next errand starts from the main menu, once it is up and nothing covers it.
    if (!_targets.Find("startBattleButton").tappable()) {
        ++_visit.waits;
        return true;
    }
    return HubErrands(ready);
}

bool AutoPlayer::OnScreen(const std::string& name) const {
    const engine::TapStatus status = _targets.Find(name).status;
    return status == engine::TapStatus::Tappable || status == engine::TapStatus::Covered ||
           status == engine::TapStatus::NotInteractable;
}

// A pop-up that is open: take what it offers, then close it.
bool AutoPlayer::HubPopups(const HubReady& ready) {
    if (Shown("dailyMissionsClose")) {
        _visit.missions = true;
        for (int i = 0; i < kMaxMissionRows; ++i) {
            const std::string claim = "missionClaim" + std::to_string(i);
            if (TapIfReachable(claim, "claim mission " + std::to_string(i))) return true;
        }
        if (TapIfReachable("mainRewardClaim", "claim the missions' main reward")) return true;
        return TapIfReachable("dailyMissionsClose", "close the missions");
    }
    if (Shown("loginRewardsClose")) {
        _visit.login = true;
        if (TapIfReachable("loginClaimButton", "claim the login reward")) return true;
        return TapIfReachable("loginRewardsClose", "close the login rewards");
    }
    if (Shown("wheelClose")) {
        _visit.wheel = true;
        if (ready.wheelSpinning) return true;
        if (!_visit.spun && ready.freeSpin && TapIfReachable("spinButton", "spin the free spin")) {
            _visit.spun = true;
            return true;
        }
        return TapIfReachable("wheelClose", "close the wheel");
    }
    if (Shown("miniGameClose")) {
        _visit.shot = true;
        if (!_visit.shotTaken && TapIfReachable("miniGameTouch", "take the timing shot")) {
            _visit.shotTaken = true;
            _thinkTimer = kAfterShot;
            return true;
        }
        return TapIfReachable("miniGameClose", "close the timing shot");
    }
    if (OnScreen("upgradeButton") || ready.rouletteRolling || OnScreen("upgradeResult")) {
        _visit.roulette = true;
        if (ready.rouletteRolling) return true;
        if (OnScreen("upgradeResult")) {
            if (TapIfReachable("upgradeResult", "close the roulette's card")) return true;
            _thinkTimer = kCardWait;
            return true;
        }
        if (!_visit.rolled && TapIfReachable("upgradeButton", "roll the roulette")) {
            _visit.rolled = true;
            return true;
        }
        if (TapIfReachable("tabMainMenu", "back to the main menu")) return true;
    }
    return false;
}

// The next feature with something ready, through its button on the main menu.
bool AutoPlayer::HubErrands(const HubReady& ready) {
    struct Errand {
        bool& done;
        bool wanted;
        const char* button;
        const char* why;
    };
    Errand errands[] = {
        {_visit.missions, ready.missions, "dailyMissionsButton", "open the missions"},
        {_visit.login, ready.loginReward, "loginRewardsButton", "open the login rewards"},
        {_visit.wheel, ready.freeSpin, "wheelButton", "open the wheel for its free spin"},
        {_visit.shot, ready.timingShot, "miniGameButton", "open the timing shot"},
        {_visit.roulette, true, "tabUpgrade", "go to the roulette"},
    };
    for (Errand& errand : errands) {
        if (errand.done || !errand.wanted) continue;
        const engine::TapTarget target = _targets.Find(errand.button);
        if (target.tappable() && target.point) {
            QueueTap(*target.point);
            Note(errand.why);
            ++_visit.waits;
            return true;
        }
        // Covered for now (a fade, a pop-up closing): wait; not there at all: skip it.
        if (target.status == engine::TapStatus::Covered ||
            target.status == engine::TapStatus::NotInteractable) {
            ++_visit.waits;
            return true;
        }
        errand.done = true;
    }
    return false;
}
