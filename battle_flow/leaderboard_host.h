#pragma once
// LeaderboardHost: the player rank system as the battle controller opens it.
#include <functional>

#include "engine/core/component.h"

class LeaderboardHost : public engine::Component {
public:
    virtual void StartLeaderboard(std::function<void()> onFinishCallback) = 0;
};
