#pragma once
// LabProbe: what a balance run reports about one run, watched from outside the game. Every figure
// is on one time axis, the battle's game time (menus and screens between battles do not count):
// when each level was reached, and per minute of battle the level, gold, income, prices,
// purchases by kind, board occupancy, best turret level and the zombies spawned, killed and
// escaped (the last, partial minute included with its length). Counters the game resets at a
// battle's end are summed over the battles of the run; a run continued from a save counts only
// what it did. It also watches for a stuck player: taps that change nothing.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct MainScene;

// Purchases the economy counts, in the order of its price types.
enum class PurchaseKind { Turret = 0, Slot = 1, ValueUpgrade = 2, SpawnUpgrade = 3 };
inline constexpr int kPurchaseKinds = 4;
const char* PurchaseKindName(PurchaseKind kind);

// A player is stuck while it keeps acting and nothing it could change changes: no purchase, no
// merge, no move of a turret, no new level. The longest such stretch is what a run reports.
class StuckWatch {
public:
    // `actions`: the player's actions so far; `state`: a fingerprint of what they could change.
    void Look(double battleSeconds, long actions, size_t state);
    double longestSeconds() const { return _longest; }
    double longestFrom() const { return _longestFrom; }

private:
    bool _started = false;
    size_t _state = 0;
    long _actionsAtChange = 0;
    bool _acting = false;
    double _firstAction = 0.0;
    long _actionsAtFirst = 0;
    double _longest = 0.0;
    double _longestFrom = 0.0;
};

class LabProbe {
public:
    explicit LabProbe(MainScene& scene) : _scene(scene) {}

    // Call after every frame ran, with the automatic player's action count (0 without one).
    void AfterTick(long playerActions);
    nlohmann::json Report() const;

private:
    struct Minute {
        double seconds = 0.0;  // 60, or less for the last one
        int level = 0;
        double gold = 0.0;
        double income = 0.0;
        double spent = 0.0;
        std::array<double, kPurchaseKinds> prices{};
        std::array<long, kPurchaseKinds> bought{};
        int manned = 0;
        int unlocked = 0;
        int bestTurret = 0;  // as the game shows it: 1 for a level-0 turret, 0 for none
        long spawned = 0;
        long killed = 0;
        long escaped = 0;
    };
    struct Board {
        long merges = 0;
        int manned = 0;
        int unlocked = 0;
        int best = 0;
        size_t fingerprint = 0;
    };
    Board LookAtBoard();
    void Purchases();
    Minute CloseMinute(double seconds);
    long ZombiesOut() const;
    nlohmann::json MinuteJson(const Minute& m) const;

    MainScene& _scene;
    int _startLevel = 0;
    // The other currencies' balances at the first look: their change is what the run earned.
    double _gemsAtStart = 0.0;
    double _energyAtStart = 0.0;
    std::map<int, double> _levelReachedAt;  // battle seconds
    double _lastTime = -1.0;
    double _battleSeconds = 0.0;
    double _nextLook = 0.0;
    bool _inBattle = false;
    std::array<float, kPurchaseKinds> _counters{};
    std::array<double, kPurchaseKinds> _prices{};
    std::array<long, kPurchaseKinds> _bought{};
    std::array<double, kPurchaseKinds> _spentOn{};
    long _mergesBanked = 0;
    long _battleMergesStart = 0;
    long _battleMergesBest = 0;
    int _highestShown = 0;
    StuckWatch _stuck;
    std::vector<Minute> _minutes;
    // Where the open minute started.
    double _minuteGold = 0.0;
    std::array<long, kPurchaseKinds> _minuteBought{};
    double _minuteSpent = 0.0;
    long _minuteSpawned = 0;
    long _minuteKilled = 0;
    long _minuteEscaped = 0;
    double _spentTotal = 0.0;
};
