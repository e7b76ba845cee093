/*
 * Samples the running battle and turns the samples into a JSON report. AfterTick checks the level
 * and the minute marks on each call, but looks at the counters and turrets only about four times
 * per second of game time, while a battle is on. A battle keeps its first look and the field by
 * field maximum of the later ones; the difference goes into _banked when it ends. Report adds a
 * battle that is still open on top of that.
 */
#include "app/sim/lab_probe.h"

#include <algorithm>
#include <cmath>

#include "app/scenes/main_scene.h"
#include "core/game_manager.h"
#include "core/level_save_data.h"
#include "engine/core/time.h"
#include "inventory/inventory_slot.h"
#include "inventory/turret_slot.h"

namespace {

// Often enough that no merge or purchase is missed between looks in a way that matters.
constexpr double kLookEvery = 0.25;

}  // namespace

// Each field rises on its own, so the result may mix several looks: merges can dip while a card is
// held, though the purchases have just gone up.
void LabProbe::Counts::Max(const Counts& o) {
    turrets = std::max(turrets, o.turrets);
    slots = std::max(slots, o.slots);
    upgrades = std::max(upgrades, o.upgrades);
    merges = std::max(merges, o.merges);
}

LabProbe::Counts LabProbe::Look() {
    Counts counts;
    if (const GameEconomyManager* economy = _scene.battlefield.economy.Get()) {
        counts.turrets = economy->turretsPurchased;
        counts.slots = economy->turretSlotsPurchased;
        counts.upgrades =
            economy->zombieValueUpgradesPurchased + economy->spawnRateUpgradesPurchased;
    }
    // A turret of level L is 2^L bought ones merged L times over: 2^L - 1 merges. A card held
    // by the pointer is missing for a moment; the battle's best look makes up for it.
    auto add = [&](const TurretController* turret) {
        if (!turret) return;
        // The clamp keeps the shift below in range; level 3 adds 2^3 - 1 = 7 merges and level 0
        // adds none.
        const int level = std::clamp(turret->turretData.level, 0, 40);
        counts.merges += (1L << level) - 1;
        _highestLevel = std::max(_highestLevel, level);
    };
    for (const auto& slot : _scene.gameplay.benchSlots) {
        if (const InventorySlot* s = slot.Get()) add(s->GetPlacedTurret());
    }
    for (const auto& slot : _scene.gameplay.boardSlots) {
        if (const TurretSlot* s = slot.Get()) add(s->GetPlacedTurret());
    }
    return counts;
}

void LabProbe::AfterTick() {
    const double now = engine::Time::time();
    const int level = Save::LevelSaveData::GetLevel();
    if (_startLevel == 0) _startLevel = level;
    if (_levelWonAt < 0.0 && level > _startLevel) _levelWonAt = now;
    const BattleStats* stats = _scene.battlefield.stats.Get();
    const double gold = stats ? stats->goldEarned() : 0.0;
    // With no entries yet the mark is 60 s, with two it is 180 s; each entry holds the gold gained
    // since the entry before it.
    if (now >= 60.0 * static_cast<double>(_goldByMinute.size() + 1)) {
        _goldByMinute.push_back(gold - _minuteStartGold);
        _minuteStartGold = gold;
    }
    if (now + 1e-9 < _nextLook) return;
    _nextLook = now + kLookEvery;

    const Game::GameManager* manager = _scene.gameManager.Get();
    // A change of level ends the battle even if the state still reads Gameplay; the look after
    // that opens a new one with its own start.
    const bool battle = manager && manager->CurrentGameState == Game::GameState::Gameplay &&
                        (!_inBattle || level == _battleLevel);
    if (battle) {
        const Counts counts = Look();
        if (!_inBattle) {
            _inBattle = true;
            _battleLevel = level;
            _battleStart = counts;
            _battleBest = counts;
        }
        _battleBest.Max(counts);
        _playedSeconds += kLookEvery;
    } else if (_inBattle) {
        _inBattle = false;
        // Uses the best look already kept and not a new one, because the game's counters may have
        // been reset by now.
        const Counts done = _battleBest - _battleStart;
        _banked = {_banked.turrets + done.turrets, _banked.slots + done.slots,
                   _banked.upgrades + done.upgrades, _banked.merges + done.merges};
    }
}

nlohmann::json LabProbe::Report() const {
    // Works on a copy, so a report in mid battle leaves the open battle to be banked once, when it
    // ends.
    Counts total = _banked;
    if (_inBattle) {
        const Counts open = _battleBest - _battleStart;
        total = {total.turrets + open.turrets, total.slots + open.slots,
                 total.upgrades + open.upgrades, total.merges + open.merges};
    }
    const BattleStats* stats = _scene.battlefield.stats.Get();
    const double gold = stats ? stats->goldEarned() : 0.0;
    const double minutes = _playedSeconds / 60.0;
    return {
        {"startLevel", _startLevel},
        {"level", Save::LevelSaveData::GetLevel()},
        {"levelWonAt", _levelWonAt < 0.0 ? nlohmann::json(nullptr) : nlohmann::json(_levelWonAt)},
        {"seconds", engine::Time::time()},
        {"battleSeconds", _playedSeconds},
        {"kills", stats ? stats->kills() : 0},
        {"goldEarned", gold},
        {"goldPerMinute", minutes > 0.0 ? gold / minutes : 0.0},
        {"goldByMinute", _goldByMinute},
        {"highestTurretLevel", _highestLevel},
        {"turretsBought", std::lround(total.turrets)},
        {"slotsBought", std::lround(total.slots)},
        {"upgradesBought", std::lround(total.upgrades)},
        {"merges", total.merges}};
}
