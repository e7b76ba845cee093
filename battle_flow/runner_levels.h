#pragma once
// RunnerLevels: the runner level layer as the battle controller calls it when levelType is Runner
// (the runner's level controller derives from this).
#include "engine/core/component.h"
class RunnerLevels : public engine::Component {
public:
    virtual void IncreaseLevel(bool announce) = 0;
    virtual void DecreaseLevel() = 0;
    virtual void CalculateCurrentLevelIndex() = 0;
    virtual void PrepareNewLevel() = 0;
};
