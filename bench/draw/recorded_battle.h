#pragma once
// A battle played by the automatic player in the real main scene, kept alive so a benchmark can
// build the frame's draw list from the scene as a player's frame would, step after step.
#include <memory>

#include <glm/glm.hpp>

#include "engine/draw/draw_list.h"

class Presenter;

namespace bench {

struct CrowdRecipe {
    const char* name;
    int level = 2;
    // The stored spawn-rate upgrades a long-playing player has bought.
    float spawnRateUpgrades = 0.0f;
    // Automatic play before the frames are timed.
    float seconds = 60.0f;
};

class LiveBattle {
public:
    // Plays the recipe at `screen`; ok() is false (said on stderr) when the game's data did not
    // load.
    LiveBattle(const CrowdRecipe& recipe, glm::ivec2 screen);
    ~LiveBattle();
    LiveBattle(const LiveBattle&) = delete;
    LiveBattle& operator=(const LiveBattle&) = delete;

    bool ok() const;
    // One more frame of play (1/60 s).
    void Step();
    // The screens lay out for the size the input reports; one frame applies a new size.
    void Resize(glm::ivec2 screen);
    Presenter& presenter();
    // Zombies in the last frame drawn.
    int zombies() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace bench
