#pragma once
// GameplayController: runs one battle: starts it, finishes it with success or failure (economy,
// bench and gold reset, level advanced, the result announced after a delay of real time), asks the
// level layer to prepare the next level, and is the hub through which the battle's pieces reach
// the pools, the inventory, the camera rig and the turret template. The state machine calls it
// through GameplayFlow.
#include <functional>

#include "battle/bullet_pools_controller.h"
#include "battle/hit_text_pool.h"
#include "battle/particle_pools_controller.h"
#include "battle/turret_controller.h"
#include "battle/zombie_pools_controller.h"
#include "battle_flow/inventory_reset.h"
#include "battle_flow/leaderboard_host.h"
#include "battle_flow/runner_levels.h"
#include "core/gameplay_flow.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "levels/camera_controller.h"
#include "levels/scene_level_controller.h"
#include "persistence/game_economy_manager.h"
#include "persistence/upgrade_save_data.h"
#include "persistence/wallet.h"

class GameplayController : public Game::GameplayFlow {
public:
    enum class LevelType { Runner = 0, Scene = 1 };

    static constexpr float kNextLevelDelay = 0.4f;

    std::function<void()> OnLevelSkipped;
    LevelType levelType = LevelType::Scene;
    // The runner level layer (used when levelType is Runner).
    engine::Ref<RunnerLevels> levelController;
    engine::Ref<CameraController> cameraController;
    engine::Ref<LeaderboardHost> playerRankSystem;
    // The balances: the battle sets, resets and clears the gold through it.
    engine::Ref<Wallet> wallet;
    // The purchase counters and prices of this battle.
    engine::Ref<GameEconomyManager> economy;
    // What zombies, turrets and bullets share; the battlefield builder fills it.
    engine::Ref<BattleContext> battleContext;
    engine::Ref<SceneLevelController> sceneLevelController;
    engine::Ref<ZombiePoolsController> zombiePoolsController;
    engine::Ref<BulletPoolsController> bulletPoolsController;
    engine::Ref<ParticlePoolsController> particlePoolsController;
    engine::Ref<HitTextPool> hitTextPool;
    // The shop and bench.
    engine::Ref<InventoryReset> inventoryController;
    engine::Ref<engine::Graphic> fogImage;
    // The upgrade levels; the turrets' bonuses are read from them at the start of every battle.
    engine::Ref<Save::UpgradeSaveData> upgradeSaveData;

    bool IsActive() const { return _isActive; }
    void SetIsActive(bool active) { _isActive = active; }

    void Start() override;
    void OnDestroy() override;

    void StartGameplay() override;
    // The result is announced (GameplayFinished) from a delayed call of `delay` seconds of real
    // time, never from within this call, also for a delay of 0.
    void FinishGameplay(bool success, float delay, std::function<void()> onFinished = {});
    void NextLevel() override;
    void RestartLevel() { NextLevel(); }
    void RetryGameplay() override;
    void ResetMoney();
    void PrevLevel() const;
    void GotoLevel(int value);
    void SkipLevel() const;
    void ShowLeaderboard(std::function<void()> onFinishcallback) const;

    // Makes a turret of the context's template for a type and level (null when the table has no
    // such type); it waits inactive until something places it.
    TurretController* CreateTurret(TurretType type, int level, engine::Transform* parent = nullptr);

    // The battle context's turret bonuses from the upgrade levels now (none without levels).
    void RefreshUpgrades() const;

private:
    void ApplyLevelLook() const;
    void AddGoldNoAnim(float amount) const;
    float Gold() const;

    bool _isActive = false;
    engine::Tween _finishTween;
};
