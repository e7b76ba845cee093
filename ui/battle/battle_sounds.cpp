/*
 * Turns battle events and polled state into sound requests, which go through Play to the audio
 * controller. Start subscribes to the battle context and the global event manager, and OnDestroy
 * undoes that. Update covers what has no subscription here: it compares the economy's purchase
 * counters with the values of the last frame and looks for refused presses. OnTurretMade leaves a
 * flag for OnTurretsMerged to read, so a merge must report its new turret before it reports
 * itself.
 */
#include "ui/battle/battle_sounds.h"

#include "core/event_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "inventory/turret_placement.h"
#include "inventory/turret_slot.h"
#include "services/input_handler.h"

namespace {

// Picks the place in _topLevel: 1 for a blade, 0 for whatever else. Start fills the array in the
// same order, so the two must change together.
size_t IndexOf(TurretType type) { return type == TurretType::Blade ? 1u : 0u; }

}  // namespace

void BattleSounds::Start() {
    if (BattleContext* context = battleContext.Get()) {
        context->OnTurretAttack.Subscribe(this, &BattleSounds::OnTurretAttack);
        context->OnTurretMade.Subscribe(this, &BattleSounds::OnTurretMade);
        context->OnTurretsMerged.Subscribe(this, &BattleSounds::OnTurretsMerged);
    }
    Game::EventManager::GameCurrencyEarnedWorld.Subscribe(this,
                                                          &BattleSounds::OnCurrencyEarnedWorld);
    Game::EventManager::GoldCurrencyUpdated.Subscribe(this, &BattleSounds::OnGoldUpdated);
    // Set even when the battle context was missing, because the two global subscriptions above are
    // made either way and OnDestroy has to remove them.
    _subscribed = true;
    // Levels reached earlier are the starting mark, so making them again is not celebrated.
    // Without a collection the marks stay at -1 and the first turret of level 0 or more counts as
    // a new best.
    if (const TurretCollection* reached = collection.Get()) {
        _topLevel[0] = reached->Reached(TurretType::Gun);
        _topLevel[1] = reached->Reached(TurretType::Blade);
    }
}

void BattleSounds::OnDestroy() {
    // Covers a component destroyed before its Start, and a repeated call.
    if (!_subscribed) return;
    _subscribed = false;
    if (BattleContext* context = battleContext.Get()) {
        context->OnTurretAttack.Unsubscribe(this, &BattleSounds::OnTurretAttack);
        context->OnTurretMade.Unsubscribe(this, &BattleSounds::OnTurretMade);
        context->OnTurretsMerged.Unsubscribe(this, &BattleSounds::OnTurretsMerged);
    }
    Game::EventManager::GameCurrencyEarnedWorld.Unsubscribe(this,
                                                            &BattleSounds::OnCurrencyEarnedWorld);
    Game::EventManager::GoldCurrencyUpdated.Unsubscribe(this, &BattleSounds::OnGoldUpdated);
}

void BattleSounds::Update() {
    if (const GameEconomyManager* counters = economy.Get()) {
        // Three counters are summed, so several purchases within one frame ask for a single sound.
        // Slots are kept apart because they have their own.
        const float bought = counters->turretsPurchased + counters->zombieValueUpgradesPurchased +
                             counters->spawnRateUpgradesPurchased;
        const float slots = counters->turretSlotsPurchased;
        // Counters only fall when a battle ends and they are reset: nothing was bought then.
        if (InBattle() && slots > _slots) Play(AudioType::SlotUnlocked);
        if (InBattle() && bought > _bought) Play(AudioType::Purchase);
        // Stored outside a battle too, so changes made there are not heard when the next one
        // starts. A reset from 5 to 0 is silent, and the next purchase, 1 against 0, sounds.
        _bought = bought;
        _slots = slots;
    }
    if (InBattle() && PressRefused()) Play(AudioType::PurchaseRefused);
}

bool BattleSounds::InBattle() const {
    const Game::GameManager* gm = gameManager.Get();
    return gm && gm->CurrentGameState == Game::GameState::Gameplay;
}

bool BattleSounds::PressRefused() const {
    if (!InputHandler::GetMouseButtonDown()) return false;
    const glm::vec2 at(InputHandler::GetMousePosition());
    for (const auto& ref : purchaseButtons) {
        const engine::Button* button = ref.Get();
        // A button that is interactable accepts the press, and one that is hidden cannot have been
        // meant.
        if (!button || button->interactable || !button->gameObject().activeInHierarchy()) continue;
        const auto* rect = button->GetComponent<engine::RectTransform>();
        if (rect && engine::RectTransformUtility::RectangleContainsScreenPoint(*rect, at, nullptr))
            return true;
    }
    // Reached when no disabled button was hit. An unlocked slot, or one the player can pay for, is
    // not a refusal.
    const TurretSlot* slot = TurretPlacement::BoardSlotUnderPointer(battleContext.Get(), at);
    return slot && !slot->IsSlotUnlocked() && !slot->HasEnoughMoneyToUnlock();
}

void BattleSounds::Play(AudioType type) {
    if (AudioController* controller = audio.Get()) controller->RequestAudio(type);
}

void BattleSounds::OnTurretAttack(TurretType type, int level) {
    Play(type == TurretType::Blade ? AudioType::BladeHit : ShotSoundOfLevel(level));
}

void BattleSounds::OnTurretMade(TurretType type, int level) {
    int& top = _topLevel[IndexOf(type)];
    // Must be compared before the mark is raised. With a mark of 3, a level 4 turret sets the flag
    // and moves the mark to 4; a second level 4 turret clears the flag again.
    _lastMadeIsNewTop = level > top;
    if (level > top) top = level;
}

void BattleSounds::OnTurretsMerged(TurretType /*type*/, int /*level*/, glm::vec2 /*at*/) {
    // The merged turret was made just before this: it tells whether it is a new best.
    Play(AudioType::Merge);
    if (_lastMadeIsNewTop) Play(AudioType::NewTopLevel);
    // Used up here, so one new best cannot be announced by two merges.
    _lastMadeIsNewTop = false;
}

void BattleSounds::OnCurrencyEarnedWorld(Game::CurrencyType type, glm::vec3 /*at*/, int /*count*/,
                                         float /*amount*/) {
    if (type == Game::CurrencyType::Gold && InBattle()) Play(AudioType::ZombieDeath);
}

void BattleSounds::OnGoldUpdated(float amount) {
    // The wallet fills as the coins of a kill land in it.
    if (_gold >= 0.0f && amount > _gold && InBattle()) Play(AudioType::CoinArrived);
    // Kept on every update, also when nothing sounds. The first update replaces the initial -1
    // silently; after spending from 50 to 30, a rise to 35 counts as a coin.
    _gold = amount;
}
