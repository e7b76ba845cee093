/*
 * Drives a battle from start to result, changing gold, purchase counters, turret bonuses and level
 * progress around it. StartGameplay prepares that state and raises GameplayStarted. FinishGameplay
 * resets and advances at once but leaves GameplayFinished to a delayed tween, and NextLevel or
 * RetryGameplay then sets up the following round. Level steps branch on levelType: Scene goes to
 * sceneLevelController, anything else to levelController. An unset wallet, economy or level layer
 * skips its own step while the rest still runs.
 */
#include "battle_flow/gameplay_controller.h"

#include <array>
#include <string>

#include "battle/battle_assets.h"
#include "battle/battle_context.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "core/level_save_data.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/analytics.h"
#include "engine/platform/haptics.h"
#include "engine/platform/preference_store.h"
#include "engine/render/render_settings.h"
#include "persistence/game_economy_manager.h"

namespace {

using Game::CurrencyType;

void Haptic(engine::HapticType type) {
    if (Game::GameManager::IsVibrationEnabled()) engine::HapticsService().Play(type);
}

}  // namespace

void GameplayController::Start() {
    if (GameEconomyManager* counters = economy.Get()) counters->ReadValues();
    ApplyLevelLook();
    ResetMoney();
}

void GameplayController::OnDestroy() { _finishTween.Kill(); }

void GameplayController::ApplyLevelLook() const {
    const Game::GameSettings& settings = BattleContext::Settings(battleContext.Get());
    // A sky the settings name but nobody registered leaves the level scene's own sky in place.
    if (engine::MaterialPtr sky = BattleAssets::Material(settings.skyboxMaterial)) {
        engine::RenderSettings::SetSkybox(std::move(sky));
    }
    if (engine::Graphic* image = fogImage.Get()) image->color = settings.fogColor;
}

void GameplayController::AddGoldNoAnim(float amount) const {
    if (Wallet* model = wallet.Get()) model->Credit(CurrencyType::Gold, amount);
}

float GameplayController::Gold() const {
    Wallet* model = wallet.Get();
    return model ? model->Balance(CurrencyType::Gold) : 0.0f;
}

// Empties the balance before crediting, so the repeated calls from Start, StartGameplay and
// NextLevel don't pile up. With 120 gold and a startMoney of 50, the first credit is -120, the
// balance reads 0 and the second credit is 50. Without a wallet Gold() is 0 and both credits do
// nothing.
void GameplayController::ResetMoney() {
    AddGoldNoAnim(-Gold());
    const float now = Gold();
    const float startMoney = BattleContext::Settings(battleContext.Get()).startMoney;
    AddGoldNoAnim(now > startMoney ? now : startMoney);
}

void GameplayController::StartGameplay() {
    _isActive = true;
    if (GameEconomyManager* counters = economy.Get()) counters->SetSalesOpen(true);
    // Bonuses must be in the context before the announcement, so that a listener reading them at
    // battle start gets this battle's values and not the previous one's.
    RefreshUpgrades();
    Game::EventManager::OnGameplayStarted();
    ApplyLevelLook();
    ResetMoney();
}

void GameplayController::RefreshUpgrades() const {
    BattleContext* context = battleContext.Get();
    if (!context) return;
    // Zero-filled, so without upgrade data every bonus is 0 and the context's old upgrades are
    // still replaced. Each slot's index is the numeric value of its UpgradeType.
    std::array<float, kUpgradeTypeCount> bonuses{};
    if (const Save::UpgradeSaveData* levels = upgradeSaveData.Get()) {
        for (int i = 0; i < kUpgradeTypeCount; ++i) {
            bonuses[static_cast<size_t>(i)] =
                levels->GetCurrentValueOfUpgradeSaveItem(static_cast<UpgradeType>(i));
        }
    }
    context->upgrades = TurretUpgrades::FromBonuses(bonuses);
}

void GameplayController::FinishGameplay(bool success, float delay,
                                        std::function<void()> onFinished) {
    _isActive = false;
    // Level, counters, gold and bench change as one; the board is cleared with the announcement.
    engine::SaveAction action;
    // Reported before IncreaseLevel below, so the event carries the level just played: winning
    // level 4 logs 4, not the one that follows.
    engine::AnalyticsService().ProgressionEvent(
        success ? engine::ProgressionStatus::Complete : engine::ProgressionStatus::Fail,
        std::to_string(Save::LevelSaveData::GetLevel()));
    if (GameEconomyManager* counters = economy.Get()) {
        counters->Reset();
        counters->SetSalesOpen(false);
    }
    if (InventoryReset* inventory = inventoryController.Get()) inventory->ResetInventory();
    AddGoldNoAnim(-Gold());
    if (success) {
        if (levelType == LevelType::Scene) {
            if (sceneLevelController) sceneLevelController->IncreaseLevel();
        } else if (RunnerLevels* runner = levelController.Get()) {
            runner->IncreaseLevel(false);
        }
    }
    // The lambda captures no controller pointer, only the result and the callback. onFinished runs
    // before the event, so its effects are in place when listeners hear the result. OnDestroy
    // kills this tween, so a controller destroyed during the delay runs neither.
    _finishTween =
        engine::tween::DelayedCall(
            delay,
            [success, onFinished = std::move(onFinished)] {
                if (onFinished) onFinished();
                Game::EventManager::OnGameplayFinished(success);
                // A won level is worth a copy, taken once the cleared board has been written.
                if (success) engine::Prefs().KeepBackup();
                Haptic(success ? engine::HapticType::Success : engine::HapticType::Failure);
            },
            true)
            .SetTarget(Id());
}

void GameplayController::NextLevel() {
    if (cameraController) cameraController->ActivateStartCamera();
    if (levelType == LevelType::Scene) {
        if (sceneLevelController) sceneLevelController->PrepareNewLevel();
    } else if (RunnerLevels* runner = levelController.Get()) {
        runner->PrepareNewLevel();
    }
    ResetMoney();
}

void GameplayController::RetryGameplay() {
    _isActive = true;
    // FinishGameplay closed the sales, and NextLevel neither reopens them nor marks the battle
    // active, so both happen here first.
    if (GameEconomyManager* counters = economy.Get()) counters->SetSalesOpen(true);
    NextLevel();
}

void GameplayController::PrevLevel() const {
    if (levelType == LevelType::Scene) {
        if (sceneLevelController) sceneLevelController->DecreaseLevel();
    } else if (RunnerLevels* runner = levelController.Get()) {
        runner->DecreaseLevel();
    }
    // Raised immediately, with none of FinishGameplay's resets or delay. Listeners react as to a
    // won battle; zombies in play, for instance, return to their pools.
    Game::EventManager::OnGameplayFinished(true);
    Haptic(engine::HapticType::Success);
}

void GameplayController::GotoLevel(int value) {
    Save::LevelSaveData::SetLevel(value);
    if (levelType == LevelType::Scene) {
        if (sceneLevelController) sceneLevelController->CalculateCurrentLevelIndex();
    } else if (RunnerLevels* runner = levelController.Get()) {
        runner->CalculateCurrentLevelIndex();
    }
    FinishGameplay(true, 0.0f);
}

void GameplayController::SkipLevel() const {
    if (levelType == LevelType::Scene) {
        if (sceneLevelController) sceneLevelController->IncreaseLevel();
    } else if (RunnerLevels* runner = levelController.Get()) {
        runner->IncreaseLevel(false);
    }
    // Calling an empty std::function throws, so the hook is optional. Unlike PrevLevel, no
    // GameplayFinished is raised here.
    if (OnLevelSkipped) OnLevelSkipped();
}

void GameplayController::ShowLeaderboard(std::function<void()> onFinishcallback) const {
    LeaderboardHost* host = playerRankSystem.Get();
    // Without a host, onFinishcallback is never run.
    if (!host) return;
    host->gameObject().SetActive(true);
    host->StartLeaderboard(std::move(onFinishcallback));
}

TurretController* GameplayController::CreateTurret(TurretType type, int level,
                                                   engine::Transform* parent) {
    const BattleContext* context = battleContext.Get();
    if (!context || !context->turretPrefab) return nullptr;
    engine::World& world = gameObject().scene().world();
    TurretController* turret = world.Instantiate(context->turretPrefab, parent);
    if (!turret) return nullptr;
    // A turret that can't take this type and level is destroyed here, so callers get either an
    // initialized turret or null.
    if (!turret->Initialize(type, level)) {
        engine::Destroy(&turret->gameObject());
        return nullptr;
    }
    return turret;
}
