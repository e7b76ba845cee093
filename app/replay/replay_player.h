#pragma once
// ReplayPlayer: feeds a replay's frames back, in place of the devices, the script and the
// automatic player. Each frame gets the recorded length, screen and feed, and the recorded
// actions run through the same runner a script's actions use.
#include <functional>
#include <string>

#include "app/replay/replay.h"

class ReplayPlayer {
public:
    using ActionRunner = std::function<bool(const std::string& action)>;

    ReplayPlayer(Replay replay, std::string fileName, ActionRunner actions);

    // Frames to play: the recorded count, or up to the last entry of a replay that was cut short.
    long frames() const;
    // Call before the frame runs; returns the frame's length. Sets error() for an action the game
    // does not know.
    float BeforeTick(long frame);
    void AfterTick();
    // True when the recording holds the state's hash after `frame`; then call CheckHash.
    bool HashDue(long frame) const;
    // Compares the state after `frame` (or at the end) with the recording; sets error() when
    // they differ. `gameTime` goes into the message.
    void CheckHash(long frame, uint64_t hash, double gameTime);
    void CheckEnd(uint64_t hash, double gameTime);
    // What stands against the whole file once every frame played: a missing end line (the file
    // was cut). Empty when none.
    std::string Incomplete() const;
    const std::string& error() const { return _error; }

private:
    Replay _replay;
    std::string _fileName;
    ActionRunner _actions;
    size_t _next = 0;
    size_t _nextHash = 0;
    float _dt;
    engine::FedInput _left;
    std::string _error;
};
