#include "battle/zombie_controller.h"

#include <cmath>

#include "battle/battle_context.h"
#include "battle/health_controller.h"
#include "battle/hit_text_pool.h"
#include "battle/zombie_animation_controller.h"
#include "battle/zombie_pools_controller.h"
#include "core/event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "persistence/game_economy_manager.h"

namespace {

constexpr float kStepLength = 0.25f;

// Delayed continuations carry the life they belong to, so that nothing scheduled in one life
// acts in the next. Twelve bytes: small enough for std::function to keep without allocating.
struct LifeGuard {
    engine::Ref<ZombieController> zombie;
    uint32_t life;

    // Gives null once the zombie is gone or has been initialized again. Deinitialize leaves the
    // life number alone, so a zombie that has ended its life but was not taken again still passes.
    // The walking continuations therefore test _isWalking as well, and the sink after death can
    // still reach its return.
    ZombieController* Get() const {
        ZombieController* z = zombie.Get();
        return z && z->life() == life ? z : nullptr;
    }
};

}  // namespace

void ZombieController::Awake() {
    _transform = &transform();
    // Zombies meeting zombies only ever act on the meeting itself (the side-step), and a crowd
    // of them touches in hundreds of thousands of pairs: no record is kept of those.
    engine::Physics().SetEntryOnlyLayer(kStepAsideLayer);
    if (!healthController) healthController = GetComponent<HealthController>();
    if (HealthController* health = healthController.Get()) {
        health->OnDeath.Subscribe(this, &ZombieController::OnDeath);
        health->OnGetDamage.Subscribe(this, &ZombieController::OnGetDamage);
    }
    Game::EventManager::GameplayFinished.Subscribe(this, &ZombieController::OnGameplayFinished);
    _listening = true;
}

void ZombieController::OnDestroy() {
    if (_pendingWorld) _pendingWorld->CancelAfterDelivery(*this);
    _pendingWorld = nullptr;
    _inPlay = false;
    _walkTween.Kill();
    if (!_listening) return;
    _listening = false;
    if (HealthController* health = healthController.Get()) {
        health->OnDeath.Unsubscribe(this, &ZombieController::OnDeath);
        health->OnGetDamage.Unsubscribe(this, &ZombieController::OnGetDamage);
    }
    Game::EventManager::GameplayFinished.Unsubscribe(this, &ZombieController::OnGameplayFinished);
}

void ZombieController::Initialize() {
    if (!_transform) _transform = &transform();
    TakePendingSideStep();
    ++_life;
    const Game::GameSettings& settings = BattleContext::Settings(battleContext.Get());
    if (settings.zombiesData) {
        const auto& rows = settings.zombiesData->zombies;
        const int level = zombieData.level;
        // A template naming a level the table lacks keeps its own row.
        if (level >= 0 && level < static_cast<int>(rows.size())) {
            zombieData = rows[static_cast<size_t>(level)];
        }
    }
    const float s = zombieData.scale;
    _transform->SetLocalScale(glm::vec3(s));
    KillMotion();
    _transform->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    _transform->SetLocalPosition(_transform->localPosition() +
                                 _transform->right() *
                                     engine::Random::Range(-kSpawnSpread, kSpawnSpread));
    if (zombie) {
        const float z = _transform->localScale().z;
        zombie->SetLocalPosition(glm::vec3(0.0f, z != 0.0f ? kModelHeight / z : 0.0f, 0.0f));
    }
    if (HealthController* health = healthController.Get()) health->SetHealth(zombieData.health);
    if (collider) collider->SetEnabled(true);
    _isAlive = true;
    StartWalking();
    _inPlay = true;
}

void ZombieController::Deinitialize() {
    TakePendingSideStep();
    _isAlive = false;
    _isWalking = false;
    if (collider) collider->SetEnabled(false);
    KillMotion();
    _inPlay = false;
}

void ZombieController::StartWalking() {
    TakePendingSideStep();
    if (!_isAlive) return;
    _isWalking = true;
    const LifeGuard guard{this, _life};
    _moveTween = engine::tween::LocalMove(*_transform, _transform->forward() * kStepLength, 0.15f)
                     .SetRelative()
                     .OnComplete([guard] {
                         ZombieController* z = guard.Get();
                         if (!z || !z->_isWalking) return;
                         z->_moveTween =
                             engine::tween::LocalMove(*z->_transform,
                                                      z->_transform->forward() * kStepLength, 0.1f)
                                 .SetRelative();
                     });
    _walkTween.Kill();
    _walkTween = engine::tween::DelayedCall(0.45f, [guard] {
        ZombieController* z = guard.Get();
        if (z && z->_isWalking) z->StartWalking();
    });
}

void ZombieController::StopWalking() {
    TakePendingSideStep();
    _isWalking = false;
    KillMotion();
}

// Every tween the zombie runs on its own transform, and the pending next step. Kept as handles
// so that a hit stops them without a search through every tween of the battle.
void ZombieController::KillMotion() {
    _moveTween.Kill();
    _turnTween.Kill();
    _recoverTween.Kill();
    _walkTween.Kill();
}

void ZombieController::StartWalkingHorizontal(const glm::vec3& moveVector) {
    TakePendingSideStep();
    if (!_isAlive) return;
    _isWalking = true;
    _sideStep = _transform->forward() * kStepLength + moveVector * 0.5f;
    const LifeGuard guard{this, _life};
    _moveTween =
        engine::tween::LocalMove(*_transform, _sideStep, 0.33f).SetRelative().OnComplete([guard] {
            ZombieController* z = guard.Get();
            if (!z || !z->_isWalking) return;
            z->_moveTween =
                engine::tween::LocalMove(*z->_transform, z->_sideStep, 0.166f).SetRelative();
        });
    _sideStepMove = _moveTween;
    _walkTween.Kill();
    _walkTween = engine::tween::DelayedCall(0.7f, [guard] {
        ZombieController* z = guard.Get();
        if (z && z->_isWalking) z->StartWalking();
    });
}

// StopWalking and StartWalkingHorizontal in effect. A side-step that follows one whose first
// move is still under way (the crowd's usual case) plays that move and the walk call again,
// as new ones made now would play, instead of killing both and making two more.
void ZombieController::StepAside(const glm::vec3& shift) {
    if (_moveTween == _sideStepMove && _moveTween.IsActive() && _walkTween.IsActive()) {
        _turnTween.Kill();
        _recoverTween.Kill();
        _isWalking = true;
        _sideStep = _transform->forward() * kStepLength + shift * 0.5f;
        if (_moveTween.Restart(_sideStep, 0.33f) && _walkTween.Restart(0.7f)) return;
    }
    StopWalking();
    StartWalkingHorizontal(shift);
}

// In a crowd a zombie meets dozens of neighbours in one step. Each side-step replaces the one
// before it in full (its tweens have not run yet), so only the last one a step asks for is made.
void ZombieController::OnTriggerEnter(engine::Collider& other) {
    if (!_isAlive || other.gameObject().layer() != kStepAsideLayer) return;
    const float dx = _transform->position().x - other.transform().position().x;
    if (std::abs(dx) > kStepAsideDistance) return;
    const float side = dx >= 0.0f ? 1.0f : -1.0f;
    _pendingShift = glm::vec3(1.0f, 0.0f, 0.0f) * side * (kStepAsideDistance - std::abs(dx));
    if (_pendingWorld) return;
    if (engine::PhysicsWorld* world = other.physicsWorld()) {
        _pendingWorld = world;
        world->AfterDelivery(*this);
    } else {
        StopWalking();
        StartWalkingHorizontal(_pendingShift);
    }
}

void ZombieController::OnTriggersDelivered() {
    if (_pendingWorld) TakePendingSideStep();
}

void ZombieController::TakePendingSideStep() {
    if (!_pendingWorld) return;
    _pendingWorld = nullptr;
    if (_isAlive) StepAside(_pendingShift);
}

void ZombieController::OnGetDamage() {
    TakePendingSideStep();
    if (!_inPlay) return;
    StopWalking();
    if (animationController) animationController->PauseAnimator(0.3f);
    _moveTween =
        engine::tween::LocalMove(*_transform, -_transform->forward() * 0.2f, 0.2f).SetRelative();
    const LifeGuard guard{this, _life};
    // Stopped with the zombie's other tweens, so a second hit replaces this recovery instead of
    // adding a second walk cycle.
    _recoverTween = engine::tween::DelayedCall(0.4f, [guard] {
                        if (ZombieController* z = guard.Get()) z->StartWalking();
                    }).SetTarget(_transform->Id());
}

void ZombieController::OnDeath() {
    TakePendingSideStep();
    if (!_inPlay) return;
    const GameEconomyManager* economy = Reach(battleContext, &BattleContext::economy);
    const float value =
        (economy ? economy->GetRawValue(GameEconomyManager::ValueType::ZombieValue) : 0.0f) *
        zombieData.value;
    const float amount = std::floor(value);
    const glm::vec3 position = _transform->position();
    Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gold, position + _transform->up(),
                                             0, amount);
    if (animationController) animationController->AnimateDeath();
    if (HitTextPool* labels = Reach(battleContext, &BattleContext::hitTextPool)) {
        labels->PlayTextSimple(position, amount);
    }
    Deinitialize();
    const LifeGuard guard{this, _life};
    _moveTween = engine::tween::LocalMove(*_transform, glm::vec3(0.0f, -10.0f, 0.0f), 2.0f)
                     .SetRelative()
                     .SetEase(engine::Ease::InSine)
                     .OnComplete([guard] {
                         if (ZombieController* z = guard.Get()) z->ReturnToPool();
                     });
}

void ZombieController::OnGameplayFinished(bool /*success*/) {
    TakePendingSideStep();
    if (_inPlay) ReturnToPool();
}

void ZombieController::RotateOnRoof() {
    TakePendingSideStep();
    const glm::quat stand =
        glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)) * _transform->localRotation();
    _turnTween.Kill();
    _turnTween = engine::tween::LocalRotate(*_transform, stand, 1.0f);
    ZombiePoolsController* holder = Reach(battleContext, &BattleContext::zombiePoolsController);
    ZombiePool* pool = holder ? holder->GetPool(zombieData.level) : nullptr;
    // The pool's late return checks the life, so a zombie that died or was recalled meanwhile
    // is not returned twice.
    if (PoolMember* member = GetComponent<PoolMember>();
        pool && member && member->owner() == pool) {
        pool->ReturnLater(*member, 1.5f, false, true);
    }
}

// Without a context or a pool for this level nothing happens, and the zombie stays as it is.
void ZombieController::ReturnToPool() {
    ZombiePoolsController* holder = Reach(battleContext, &BattleContext::zombiePoolsController);
    if (ZombiePool* pool = holder ? holder->GetPool(zombieData.level) : nullptr) {
        pool->SendToPool(this, true);
    }
}
