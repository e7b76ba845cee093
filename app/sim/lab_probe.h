#pragma once
// LabProbe: what a balance run reports about one battle run, watched from outside the game: the
// game time the next level was won, kills and gold earned (also per minute of play), the highest
// turret level on the bench or board, and the turrets, slots, upgrades and merges bought or made.
// Counters the game resets at a battle's end are summed over the battles of the run; a battle's
// figures count from its first look, so a run continued from a save counts only what it did.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct MainScene;

class LabProbe {
public:
    explicit LabProbe(MainScene& scene) : _scene(scene) {}

    // Call after every frame ran.
    void AfterTick();
    nlohmann::json Report() const;

private:
    struct Counts {
        double turrets = 0.0;
        double slots = 0.0;
        double upgrades = 0.0;
        long merges = 0;
        Counts operator-(const Counts& o) const {
            return {turrets - o.turrets, slots - o.slots, upgrades - o.upgrades, merges - o.merges};
        }
        void Max(const Counts& o);
    };
    Counts Look();

    MainScene& _scene;
    int _startLevel = 0;
    double _levelWonAt = -1.0;
    double _nextLook = 0.0;
    bool _inBattle = false;
    int _battleLevel = 0;
    Counts _battleStart;
    Counts _battleBest;
    Counts _banked;
    int _highestLevel = -1;
    std::vector<double> _goldByMinute;
    double _minuteStartGold = 0.0;
    double _playedSeconds = 0.0;
};
