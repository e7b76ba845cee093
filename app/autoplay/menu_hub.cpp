/*
 * Polls the scene's menu features afresh on each call and packs their answers into one HubReady; a
 * feature the scene lacks keeps its flags false.
 */
#include "app/autoplay/menu_hub.h"

#include "retention/daily_missions.h"
#include "retention/login_rewards.h"
#include "ui/menu/upgrade_panel.h"
#include "ui/mini_games/mini_game_panel.h"
#include "ui/rewards/wheel_of_fortune_panel.h"

HubReady MenuHubReady(MainScene& scene) {
    HubReady ready;
    if (const DailyMissions* missions = scene.dailyMissions.Get()) {
        ready.missions = missions->CanClaimMainReward();
        // One claimable mission is enough, and the OR keeps a main reward already found ready.
        for (size_t i = 0; i < missions->missions().size(); ++i)
            ready.missions = ready.missions || missions->CanClaim(i);
    }
    if (LoginRewards* login = scene.loginRewards.Get())
        ready.loginReward = login->CheckStatus().state == LoginRewards::State::Ready;
    if (const UI::WheelOfFortunePanel* wheel = scene.screens.wheel.Get()) {
        ready.freeSpin = wheel->IsFreeSpinReady();
        // While this is true, HubPopups waits, neither spinning again nor closing the wheel.
        ready.wheelSpinning = wheel->IsSpinning();
    }
    if (const UI::MiniGamePanel* shot = scene.screens.miniGame.Get())
        ready.timingShot = shot->IsAvailable();
    // A roll in progress makes HubPopups wait even with the roulette's button off screen.
    if (const Casual::Scripts::UpgradePanel* roulette = scene.screens.upgradePanel.Get())
        ready.rouletteRolling = roulette->IsRolling();
    return ready;
}
