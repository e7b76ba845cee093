#pragma once
// AutoPlayer: plays the battle the way a sensible player would, through the same pointer events a
// finger makes: it feeds engine::Input with taps and drags at the screen points of named elements
// and never calls game code to act. It reads the game's state to decide: it merges equal turrets
// (bench onto board first), puts bench cards on free board slots, buys a board slot when turrets
// wait for one, buys turrets while a bench slot is free, buys the upgrades when the board is
// manned and the gold allows, and presses the next-level button as soon as it can. Outside the
// battle it taps the first shown element of `menuElements` (start, continue, claim ...), and in
// the menu with none of them shown, the middle of the screen (its tap-to-start area).
// Given `hubReady`, at every menu it meets it first takes what the menu's features have ready
// (missions and the main reward, the login reward, a free spin, the timing shot, one roulette
// roll), each through its button and pop-up, before it starts the battle; and it rates the
// rating prompt with five stars wherever it comes. It taps these only where a finger would
// reach them (nothing covers them), so no errand is lost under a fade.
// Every choice goes to the log at info level. Its randomness is its own, seeded from the run's.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "battle_flow/gameplay_controller.h"

#include <glm/glm.hpp>

#include "app/autoplay/autoplay_random.h"
#include "app/autoplay/named_objects.h"
#include "app/scripting/scene_targets.h"

// What the menu's features have ready for the player, read from the features by the run.
struct HubReady {
    bool missions = false;  // a mission or the main reward to claim
    bool loginReward = false;
    bool freeSpin = false;
    bool wheelSpinning = false;
    bool timingShot = false;
    bool rouletteRolling = false;
};

// How the player spends its gold in a battle. Default is the sensible player above; the others
// bound it: a saver puts upgrades first and saves for them, a rusher buys turrets while the bench
// has room and upgrades only with a full bench, and best-return buys the upgrade that adds the
// most income per gold, a turret only while it costs less than that upgrade.
enum class SpendPolicy { Default, Saver, Rusher, BestReturn };
// "default", "saver", "rusher", "best-return"; none for another word.
std::optional<SpendPolicy> SpendPolicyNamed(std::string_view name);

struct AutoPlayerOptions {
    uint64_t seed = 1;
    SpendPolicy policy = SpendPolicy::Default;
    // Pause between decisions, seconds of real time (drawn anew each time in this range).
    float minThinkSeconds = 0.2f;
    float maxThinkSeconds = 0.45f;
    // Frames a drag takes from press to release.
    int dragFrames = 8;
    // The battle it plays: prices come from its economy, the camera blend from its rig.
    engine::Ref<GameplayController> battle;
    // Whose state tells a battle from the screens around it.
    engine::Ref<Game::GameManager> gameManager;
    // Tapped, first shown one first, whenever no battle is running.
    // Set when the run plays runner levels: the sideways swipe, in pixels, that lines the runner up
    // with the next coin (none: nothing to steer for). A runner's battle is only steering and the
    // next-level button.
    std::function<std::optional<float>()> steerPixels = nullptr;
    // Set to visit the menu's features before each battle (none: straight to the battle).
    std::function<HubReady()> hubReady = nullptr;
    std::vector<std::string> menuElements = {
        "startBattleButton", "claimButton", "successPassButton",    "leaderboardContinue",
        "leagueUpContinue",  "retryButton", "retryConnectionButton"};
};

class AutoPlayer {
public:
    explicit AutoPlayer(AutoPlayerOptions options = {});

    // Feeds the pointer for the coming frame. Call once per frame before Engine::Tick.
    void Step(float realDt);

    int actionCount() const { return _actions; }
    // How often the player had to look its element names up again (the world's names changed).
    int nameLookups() const { return _names.rebuilds(); }
    const std::string& lastAction() const { return _lastAction; }

private:
    struct PointerFrame {
        bool down = false;
        glm::vec2 position{0.0f};
    };

    void Think();
    bool ThinkInBattle();
    // The battle's purchases once nothing is to merge or place: an upgrade or a turret, as the
    // spending policy says.
    bool Spend(const GameEconomyManager& economy, bool benchHasRoom, int manned);
    bool ThinkOutsideBattle();
    bool SteerRunner();
    bool RatePrompt();
    bool ThinkInHub();
    bool HubPopups(const HubReady& ready);
    bool HubErrands(const HubReady& ready);
    bool TapIfReachable(const std::string& name, const std::string& why);
    // On screen, whether or not a tap would reach it now.
    bool OnScreen(const std::string& name) const;
    void QueueTap(glm::vec2 at);
    void QueueDrag(glm::vec2 from, glm::vec2 to);
    bool TapElement(const std::string& name, const std::string& why);
    bool DragElements(const std::string& from, const std::string& to, const std::string& why);
    void Note(const std::string& what);
    engine::GameObject* Object(const std::string& name);
    template <typename T>
    T* Named(const std::string& name);
    bool Shown(const std::string& name);
    bool Pressable(const std::string& name);
    std::optional<glm::vec2> PointOf(const std::string& name);

    AutoPlayerOptions _options;
    AutoplayRandom _random;
    std::vector<PointerFrame> _plan;
    size_t _planIndex = 0;
    float _thinkTimer = 0.0f;
    int _actions = 0;
    std::string _lastAction;
    NamedObjects _names;
    SceneTargets _targets;
    // One visit of the menu: what it has done, from the menu's opening to the battle's start.
    struct HubVisit {
        bool missions = false;
        bool login = false;
        bool wheel = false;
        bool spun = false;
        bool shot = false;
        bool shotTaken = false;
        bool roulette = false;
        bool rolled = false;
        int waits = 0;
    };
    HubVisit _visit;
};
