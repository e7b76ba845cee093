#pragma once
// LeaderboardHost: the player rank system as the battle controller opens it.
#include <functional>

class LeaderboardHost {
public:
    virtual ~LeaderboardHost() = default;
    virtual void StartLeaderboard(std::function<void()> onFinishCallback) = 0;
};
