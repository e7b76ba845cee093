#pragma once
// LevelSaveData: the saved level number (counted from 1). The state machine picks its tuning
// asset from it; the battle and the level layers move it.
namespace Save {

class LevelSaveData {
public:
    static constexpr const char* Level = "Level";

    // A missing key is written with 1 at this first read.
    static int GetLevel();
    static void SetLevel(int level);
    static int IncreaseLevel();
    // Never below 1.
    static int DecreaseLevel();
};

}  // namespace Save
