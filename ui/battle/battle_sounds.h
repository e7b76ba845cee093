#pragma once
// BattleSounds: what the battle sounds like. It listens to the battle (shots, blade cuts, kills,
// merges, purchases, the wallet filling) and asks the effect controller for the matching sound;
// the controller's windows and its cap on battle voices keep a crowd from turning into noise,
// and its sound setting switches them with every other effect. A refused purchase (a press on a
// shop button or a board slot the gold does not cover) gets its own sound.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "battle/battle_context.h"
#include "core/game_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "inventory/turret_collection.h"
#include "persistence/game_economy_manager.h"
#include "services/audio_controller.h"

class BattleSounds : public engine::Component {
public:
    engine::Ref<AudioController> audio;
    engine::Ref<BattleContext> battleContext;
    engine::Ref<GameEconomyManager> economy;
    engine::Ref<Game::GameManager> gameManager;
    engine::Ref<TurretCollection> collection;
    // The shop's buttons, whose press without the gold for them is refused.
    std::vector<engine::Ref<engine::Button>> purchaseButtons;

    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Play(AudioType type);
    void OnTurretAttack(TurretType type, int level);
    void OnTurretMade(TurretType type, int level);
    void OnTurretsMerged(TurretType type, int level, glm::vec2 at);
    void OnCurrencyEarnedWorld(Game::CurrencyType type, glm::vec3 at, int count, float amount);
    void OnGoldUpdated(float amount);
    bool InBattle() const;
    // A press this frame on something the gold does not cover.
    bool PressRefused() const;

    bool _subscribed = false;
    bool _lastMadeIsNewTop = false;
    std::array<int, 2> _topLevel{-1, -1};
    float _gold = -1.0f;
    // The economy's purchase counters as last seen: turrets and upgrades, slots.
    float _bought = 0.0f;
    float _slots = 0.0f;
};
