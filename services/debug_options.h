#pragma once
// DebugOptions: the five debug entries the game offers on the debug panel: finish the battle as a
// win or a loss at once, step the level back, jump to a level, wipe every stored preference. Each
// acts on the battle controller of GameManager::Instance(); without one they do nothing.
class DebugOptions {
public:
    static void NextLevel();
    static void RestartLevel();
    static void PrevLevel();
    // The saved level, counted from 1.
    static int GoToLevel();
    // Lands on `value`: the saved level becomes value − 1 and the battle finishes as a win.
    static void SetGoToLevel(int value);
    static void ClearPreferences();
};
