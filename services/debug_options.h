#pragma once
// DebugOptions: the five debug entries the game offers on the debug panel and to scripts: finish
// the battle as a win or a loss at once, step the level back, jump to a level, wipe every stored
// preference. Each acts on the battle controller it was built with; without one they do nothing.
#include "engine/core/object.h"

class GameplayController;

struct DebugOptions {
    engine::Ref<GameplayController> battle;

    void NextLevel() const;
    void RestartLevel() const;
    void PrevLevel() const;
    // The saved level, counted from 1.
    static int GoToLevel();
    // Lands on `value`: the saved level becomes value − 1 and the battle finishes as a win.
    void SetGoToLevel(int value) const;
    static void ClearPreferences();

private:
    GameplayController* Battle() const;
};
