#pragma once
// LevelData: one runner level as the designers list it: its id in the level order, its stages
// ("3, 1_2, 4": an entry is a stage id, optionally an underscore and a number that is ignored)
// and whether it is a tutorial level, which never enters the random pool.
#include <string>
#include <vector>

struct LevelData {
    int levelID = 0;
    std::string stageIDs;
    bool isTutorial = false;
};

// The stage ids of `stageIDs` in order: each entry trimmed, cut at its first underscore.
std::vector<std::string> StageIdsOf(const LevelData& level);
