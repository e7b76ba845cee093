#pragma once
// EventManager: the game-wide event bus. Components that hold no reference to each other meet
// here: the state machine announces state changes and asks for fades, the battle announces its
// start and end, the economy and the currency store announce spending and new gold balances,
// zombies and rewards announce earned currency, the wheel and the login rewards say when their
// next free reward is ready. Subscribe and unsubscribe on the events directly; raise through the
// On... operations. Each world has its own bus (engine::WorldEvent): the names are static, the
// listener lists belong to the current world.
#include <functional>

#include <glm/glm.hpp>

#include "engine/events/world_event.h"

namespace Game {

enum class GameState {
    None = 0,
    Loading = 1,
    Menu = 2,
    Gameplay = 3,
    FinishSuccess = 4,
    FinishFail = 5,
    NoConnection = 6,
    Intro = 7,
};

// The currency enumeration of the currency store; gems are stored under "DiamondCurrency".
enum class CurrencyType { Gold = 0, Gem = 1, Energy = 2 };

const char* ToString(GameState state);

class EventManager {
public:
    // Handed to GameStateFaded listeners; a listener calls it exactly once, when the screen is
    // covered.
    using FadeCallback = std::function<void()>;

    static inline engine::WorldEvent<struct GameplayFinishedBus, bool> GameplayFinished;
    static inline engine::WorldEvent<struct GameplayStartedBus> GameplayStarted;
    static inline engine::WorldEvent<struct GameStateChangedBus, GameState, GameState>
        GameStateChanged;
    static inline engine::WorldEvent<struct GameStateFadedBus, GameState, FadeCallback>
        GameStateFaded;
    // Coins appearing at a viewport point (0..1, origin bottom left): rewards of the menu.
    static inline engine::WorldEvent<struct GameCurrencyEarnedBus, CurrencyType, glm::vec2, int,
                                     float>
        GameCurrencyEarned;
    // Coins appearing at a world point: a killed zombie.
    static inline engine::WorldEvent<struct GameCurrencyEarnedWorldBus, CurrencyType, glm::vec3,
                                     int, float>
        GameCurrencyEarnedWorld;
    // The amount spent (a price), not a number of coins.
    static inline engine::WorldEvent<struct GameCurrencySpentBus, CurrencyType, float>
        GameCurrencySpent;
    static inline engine::WorldEvent<struct GoldCurrencyUpdatedBus, float> GoldCurrencyUpdated;
    // Time until the reward is ready again: x hours + y minutes + z seconds.
    static inline engine::WorldEvent<struct FreeSpinReadyWhenBus, glm::vec3> FreeSpinReadyWhen;
    static inline engine::WorldEvent<struct LoginRewardWhenBus, glm::vec3> LoginRewardWhen;

    static void OnGameplayFinished(bool isSuccessful) { GameplayFinished.Raise(isSuccessful); }
    static void OnGameplayStarted() { GameplayStarted.Raise(); }
    static void OnGameStateChanged(GameState oldGameState, GameState newGameState) {
        GameStateChanged.Raise(oldGameState, newGameState);
    }
    static void OnGameStateFaded(GameState newGameState, FadeCallback onFinishedCallback) {
        GameStateFaded.Raise(newGameState, std::move(onFinishedCallback));
    }
    // The position's dimension picks the event: 2D viewport point or 3D world point.
    static void OnGameCurrencyEarned(CurrencyType currencyType, glm::vec2 viewportPosition,
                                     int count, float amount) {
        GameCurrencyEarned.Raise(currencyType, viewportPosition, count, amount);
    }
    static void OnGameCurrencyEarned(CurrencyType currencyType, glm::vec3 position, int count,
                                     float amount) {
        GameCurrencyEarnedWorld.Raise(currencyType, position, count, amount);
    }
    static void OnGameCurrencySpent(CurrencyType currencyType, float count) {
        GameCurrencySpent.Raise(currencyType, count);
    }
    static void OnGoldCurrencyUpdated(float amount) { GoldCurrencyUpdated.Raise(amount); }
    static void OnFreeSpinReadyWhen(glm::vec3 freeSpinTime) {
        FreeSpinReadyWhen.Raise(freeSpinTime);
    }
    static void OnLoginRewardWhen(glm::vec3 freeSpinTime) { LoginRewardWhen.Raise(freeSpinTime); }
};

}  // namespace Game
