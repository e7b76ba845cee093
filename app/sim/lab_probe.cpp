/*
 * Samples the running game after each frame and turns the differences between samples into totals,
 * per-minute rows and a JSON report. AfterTick drives it: it advances the battle clock, closes a
 * minute when one is full, and at a slower pace reads purchases and the board. Game counters are
 * compared with the values kept from the look before, so Purchases has to run before CloseMinute
 * for a minute to hold its own spending. Report closes the unfinished minute on a copy and leaves
 * the probe as it was.
 */
#include "app/sim/lab_probe.h"

#include <algorithm>
#include <cmath>

#include "app/scenes/main_scene.h"
#include "battle/pool_member.h"
#include "battle/zombie_controller.h"
#include "battle/zombie_pool.h"
#include "battle/zombie_spawner.h"
#include "core/game_manager.h"
#include "core/level_save_data.h"
#include "engine/core/time.h"
#include "inventory/inventory_slot.h"
#include "inventory/turret_slot.h"
#include "persistence/currency_save_controller.h"

namespace {

// Often enough that no merge or purchase is missed between looks in a way that matters.
constexpr double kLookEvery = 0.25;

using ValueType = GameEconomyManager::ValueType;

// The result depends on the order of the calls, so the same turrets in other places give another
// fingerprint. Unsigned arithmetic wraps, which is fine for a hash.
size_t Mix(size_t seed, size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U));
}

}  // namespace

// Report uses these names as JSON keys, so changing one changes the report's format. The question
// mark is reached only by a number outside the enum.
const char* PurchaseKindName(PurchaseKind kind) {
    switch (kind) {
        case PurchaseKind::Turret:
            return "turret";
        case PurchaseKind::Slot:
            return "slot";
        case PurchaseKind::ValueUpgrade:
            return "value_upgrade";
        case PurchaseKind::SpawnUpgrade:
            return "spawn_upgrade";
    }
    return "?";
}

// Called at each look during a battle. A changed state, or the first look, ends the stretch and
// starts over. With the state last changed at 10 actions, an 11th at second 30 and a 12th at
// second 42, the longest stretch becomes 12 seconds, starting at 30.
void StuckWatch::Look(double battleSeconds, long actions, size_t state) {
    if (!_started || state != _state) {
        _started = true;
        _state = state;
        _actionsAtChange = actions;
        _acting = false;
        return;
    }
    // No action since the last change: a player who only waits is not stuck.
    if (actions == _actionsAtChange) return;
    if (!_acting) {
        // The stretch starts with the first action that changed nothing.
        _acting = true;
        _firstAction = battleSeconds;
        _actionsAtFirst = actions;
        return;
    }
    // A second fruitless action is needed before the stretch counts, so one such tap followed by a
    // pause records nothing.
    if (actions > _actionsAtFirst && battleSeconds - _firstAction > _longest) {
        _longest = battleSeconds - _firstAction;
        _longestFrom = _firstAction;
    }
}

// Gives each slot a place number, bench first and then board, and mixes place, level and type into
// the fingerprint. Only board slots count as manned or unlocked.
LabProbe::Board LabProbe::LookAtBoard() {
    Board board;
    // A turret of level L is 2^L bought ones merged L times over: 2^L - 1 merges. A card held
    // by the pointer is missing for a moment; the battle's best look makes up for it.
    auto add = [&](const TurretController* turret, size_t place) {
        if (!turret) {
            board.fingerprint = Mix(board.fingerprint, place * 64U);
            return;
        }
        // The upper bound keeps the shift below within the range of a long. A level 3 turret gives
        // 7 merges and shows as 4. Merging two of level 1 (1 + 1 merges) into one of level 2 (3
        // merges) raises the sum by exactly one.
        const int level = std::clamp(turret->turretData.level, 0, 40);
        board.merges += (1L << level) - 1;
        board.best = std::max(board.best, level + 1);
        board.fingerprint =
            Mix(board.fingerprint, place * 64U + 1U + static_cast<size_t>(level) * 2U +
                                       static_cast<size_t>(turret->turretData.type));
    };
    size_t place = 0;
    for (const auto& slot : _scene.gameplay.benchSlots) {
        if (const InventorySlot* s = slot.Get()) add(s->GetPlacedTurret(), ++place);
    }
    for (const auto& slot : _scene.gameplay.boardSlots) {
        const TurretSlot* s = slot.Get();
        // Counted before the null check, so a slot that is gone does not shift the places of those
        // after it.
        ++place;
        if (!s) continue;
        if (s->IsSlotUnlocked()) ++board.unlocked;
        if (s->GetPlacedTurret()) ++board.manned;
        add(s->GetPlacedTurret(), place);
    }
    return board;
}

// Finds what was bought since the last look from the rise of the economy's counters, and estimates
// what it cost from the old and new price. The first look finds no old price and therefore only
// records a baseline.
void LabProbe::Purchases() {
    const GameEconomyManager* economy = _scene.battlefield.economy.Get();
    if (!economy) return;
    // The index is used both as PurchaseKind and as ValueType, so this order has to match both
    // enums.
    const std::array<float, kPurchaseKinds> now = {
        economy->turretsPurchased, economy->turretSlotsPurchased,
        economy->zombieValueUpgradesPurchased, economy->spawnRateUpgradesPurchased};
    for (size_t k = 0; k < kPurchaseKinds; ++k) {
        const double price = economy->GetRawValue(static_cast<ValueType>(k));
        // The counters are floats, so the difference is rounded to a whole number of purchases.
        const long bought = std::lround(now[k] - _counters[k]);
        // A counter that fell was reset at a battle's end; what the first look finds (a save
        // continued mid-battle) was bought before the run.
        if (bought > 0 && _prices[k] > 0.0) {
            // With a last price of 100, a price of 121 now and 2 purchases, the step is the square
            // root of 1.21, or 1.1, and the sum paid is 100 + 110 = 210.
            _bought[k] += bought;
            // Prices grow by one factor a purchase: the first was paid at the price of the last
            // look, the others on the way to today's.
            const double step = std::pow(price / _prices[k], 1.0 / static_cast<double>(bought));
            double paid = 0.0;
            for (long i = 0; i < bought; ++i) paid += _prices[k] * std::pow(step, i);
            _spentOn[k] += paid;
            _spentTotal += paid;
        }
        // Updated even when nothing was counted: after a reset from 8 to 0 the next purchase is
        // measured from 0.
        _counters[k] = now[k];
        _prices[k] = price;
    }
}

// Counts zombies that have left their pool and are alive. A dead one not yet back in the pool is
// left out, because CloseMinute subtracts the kills separately.
long LabProbe::ZombiesOut() const {
    const GameplayController* controller = _scene.battlefield.gameplayController.Get();
    if (!controller || !controller->zombiePoolsController) return 0;
    long out = 0;
    for (const auto& ref : controller->zombiePoolsController->pools) {
        const ZombiePool* pool = ref.Get();
        if (!pool || !pool->poolParent) continue;
        for (const engine::Transform* child : pool->poolParent->children()) {
            const auto* member = child->gameObject().GetComponent<PoolMember>();
            const auto* zombie = child->gameObject().GetComponent<ZombieController>();
            if (member && zombie && !member->inPool() && zombie->isAlive()) ++out;
        }
    }
    return out;
}

// Takes the running totals, subtracts the marks set when the minute opened, and then moves the
// marks to now. Each call therefore starts a new minute, and calling it twice gives an empty
// second one.
LabProbe::Minute LabProbe::CloseMinute(double seconds) {
    Minute m;
    m.seconds = seconds;
    m.level = Save::LevelSaveData::GetLevel();
    m.gold = CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    const BattleStats* stats = _scene.battlefield.stats.Get();
    const double earned = stats ? stats->goldEarned() : 0.0;
    const long kills = stats ? stats->kills() : 0;
    const ZombieSpawner* spawner = _scene.battlefield.spawner.Get();
    const long spawned = spawner ? spawner->spawned() : 0;
    // Escapes are inferred: 50 spawned, 30 killed and 15 still out leave 5. With 2 already marked
    // as escaped, this minute gets 3.
    const long escaped = std::max(0L, spawned - kills - ZombiesOut());
    m.income = earned - _minuteGold;
    m.spent = _spentTotal - _minuteSpent;
    m.spawned = spawned - _minuteSpawned;
    m.killed = kills - _minuteKilled;
    m.escaped = std::max(0L, escaped - _minuteEscaped);
    for (size_t k = 0; k < kPurchaseKinds; ++k) {
        m.prices[k] = _prices[k];
        m.bought[k] = _bought[k] - _minuteBought[k];
    }
    const Board board = LookAtBoard();
    m.manned = board.manned;
    m.unlocked = board.unlocked;
    m.bestTurret = board.best;
    // These marks are the next minute's starting point. One left out would make the next minute
    // repeat this one's amount.
    _minuteGold = earned;
    _minuteSpent = _spentTotal;
    _minuteSpawned = spawned;
    _minuteKilled = kills;
    _minuteEscaped = escaped;
    _minuteBought = _bought;
    return m;
}

// The part before the early return runs every tick so that the clock and the minutes stay exact;
// the part after it, which walks the slots, runs only once per look.
void LabProbe::AfterTick(long playerActions) {
    const double now = engine::Time::time();
    const double step = _lastTime < 0.0 ? 0.0 : now - _lastTime;
    _lastTime = now;
    const int level = Save::LevelSaveData::GetLevel();
    // Level 0 stands for not looked yet. The marks start at the current totals, so gold and kills
    // from before the run stay out of the first minute.
    if (_startLevel == 0) {
        _startLevel = level;
        _gemsAtStart = CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gem);
        _energyAtStart = CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Energy);
        const BattleStats* stats = _scene.battlefield.stats.Get();
        _minuteGold = stats ? stats->goldEarned() : 0.0;
        _minuteKilled = stats ? stats->kills() : 0;
        const ZombieSpawner* spawner = _scene.battlefield.spawner.Get();
        _minuteSpawned = spawner ? spawner->spawned() : 0;
        _minuteEscaped = 0;
    }
    // Keeps the first time for each level. If two levels are gained between ticks, both get the
    // same time.
    for (int l = _startLevel + 1; l <= level; ++l) _levelReachedAt.try_emplace(l, _battleSeconds);

    const Game::GameManager* manager = _scene.gameManager.Get();
    const bool battle = manager && manager->CurrentGameState == Game::GameState::Gameplay;
    // Time counts only once a look has seen the battle, so the step that led into it is not added.
    if (battle && _inBattle) _battleSeconds += step;
    // The threshold follows the number of closed minutes: with two closed, the third closes at 180
    // seconds.
    if (_battleSeconds >= 60.0 * static_cast<double>(_minutes.size() + 1)) {
        Purchases();
        _minutes.push_back(CloseMinute(60.0));
    }
    // The small tolerance stops rounding in the summed time from pushing a look to the next frame.
    if (now + 1e-9 < _nextLook) return;
    _nextLook = now + kLookEvery;
    Purchases();
    if (battle) {
        const Board board = LookAtBoard();
        if (!_inBattle) {
            _inBattle = true;
            // Merges already on the board belong to the time before, so they become the baseline
            // that is subtracted when the battle is banked.
            _battleMergesStart = board.merges;
            _battleMergesBest = board.merges;
        }
        _battleMergesBest = std::max(_battleMergesBest, board.merges);
        _highestShown = std::max(_highestShown, board.best);
        // Holds what a player's action could change: the board, the level and the purchases. Gold
        // is left out, as income would otherwise make every look seem like progress.
        size_t state = Mix(board.fingerprint, static_cast<size_t>(level));
        for (size_t k = 0; k < kPurchaseKinds; ++k) {
            state = Mix(state, static_cast<size_t>(_bought[k]));
        }
        _stuck.Look(_battleSeconds, playerActions, state);
    } else if (_inBattle) {
        _inBattle = false;
        // Start 4 and best 11 bank 7 merges. The best is used because the board may already be
        // cleared when the end is noticed.
        _mergesBanked += _battleMergesBest - _battleMergesStart;
    }
}

// The prices and bought arrays keep the order of PurchaseKind: turret, slot, value upgrade, spawn
// upgrade.
nlohmann::json LabProbe::MinuteJson(const Minute& m) const {
    nlohmann::json prices = nlohmann::json::array();
    nlohmann::json bought = nlohmann::json::array();
    for (int k = 0; k < kPurchaseKinds; ++k) {
        prices.push_back(m.prices[static_cast<size_t>(k)]);
        bought.push_back(m.bought[static_cast<size_t>(k)]);
    }
    return {{"seconds", m.seconds}, {"level", m.level},     {"gold", m.gold},
            {"income", m.income},   {"spent", m.spent},     {"prices", prices},
            {"bought", bought},     {"manned", m.manned},   {"unlocked", m.unlocked},
            {"best", m.bestTurret}, {"spawned", m.spawned}, {"killed", m.killed},
            {"escaped", m.escaped}};
}

nlohmann::json LabProbe::Report() const {
    long merges = _mergesBanked;
    // The battle in progress is not banked yet, so its merges are added here.
    if (_inBattle) merges += _battleMergesBest - _battleMergesStart;
    const BattleStats* stats = _scene.battlefield.stats.Get();
    const double gold = stats ? stats->goldEarned() : 0.0;
    nlohmann::json reached = nlohmann::json::object();
    for (const auto& [level, seconds] : _levelReachedAt) reached[std::to_string(level)] = seconds;
    nlohmann::json minutes = nlohmann::json::array();
    for (const Minute& m : _minutes) minutes.push_back(MinuteJson(m));
    // The last minute is kept however short, so no gold is lost from the sums.
    const double rest = _battleSeconds - 60.0 * static_cast<double>(_minutes.size());
    if (rest > 1e-6) {
        // Purchases and CloseMinute move the marks. Running them on a copy keeps this method const
        // and lets it be called in the middle of a run.
        LabProbe copy = *this;
        copy.Purchases();
        minutes.push_back(MinuteJson(copy.CloseMinute(rest)));
    }
    nlohmann::json bought = nlohmann::json::object();
    nlohmann::json spent = nlohmann::json::object();
    for (size_t k = 0; k < kPurchaseKinds; ++k) {
        bought[PurchaseKindName(static_cast<PurchaseKind>(k))] = _bought[k];
        spent[PurchaseKindName(static_cast<PurchaseKind>(k))] = _spentOn[k];
    }
    const double battleMinutes = _battleSeconds / 60.0;
    // The sim command reads startLevel from this object by name. The highest turret level is null
    // when no look has seen a turret, and gold per minute is 0 when no battle time has passed.
    return {{"startLevel", _startLevel},
            {"level", Save::LevelSaveData::GetLevel()},
            {"levelReachedAt", reached},
            {"seconds", engine::Time::time()},
            {"battleSeconds", _battleSeconds},
            {"kills", stats ? stats->kills() : 0},
            {"goldEarned", gold},
            {"goldPerMinute", battleMinutes > 0.0 ? gold / battleMinutes : 0.0},
            {"highestTurretLevel",
             _highestShown > 0 ? nlohmann::json(_highestShown) : nlohmann::json(nullptr)},
            {"bought", bought},
            {"spent", spent},
            {"merges", merges},
            {"gemsChange",
             CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gem) - _gemsAtStart},
            {"energyChange",
             CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Energy) - _energyAtStart},
            {"stuckSeconds", _stuck.longestSeconds()},
            {"stuckFrom", _stuck.longestFrom()},
            {"minutes", minutes}};
}
