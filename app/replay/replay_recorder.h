#pragma once
// ReplayRecorder: writes a replay while the game runs, window or headless. Per frame, before the
// frame runs, it notes what the devices fed (when it differs from what the last frame left), a
// new frame length or screen size, and the actions a script took; each frame's lines reach the
// file when the frame ends, so a run that dies leaves a replay up to its last frame. A write the
// disk refuses (a full disk) stops the recording; Finish() says so.
#include <cstdint>
#include <memory>
#include <string>

#include "app/replay/replay.h"
#include "engine/core/plain_file.h"

class ReplayRecorder {
public:
    // Null with `error` set when the file cannot be written. The header's screen and the dt of
    // the first frame are taken from `replay`.
    static std::unique_ptr<ReplayRecorder> Open(const std::string& path, const Replay& replay,
                                                std::string& error);

    void Action(long frame, const std::string& name);
    // Call after the devices and the script fed the frame, before it runs.
    void BeforeTick(long frame, float dt);
    // Call after the frame ran: what is left fed is the next frame's starting point.
    void AfterTick();
    // After the frame ran: true when the state's hash is due (every few seconds of game time).
    bool HashDue(double gameTime) const { return gameTime >= _nextHashAt; }
    void Hash(long frame, uint64_t hash, double gameTime);
    // False, with error() saying why, when the replay could not be written whole.
    bool Finish(long frames, uint64_t hash);
    const std::string& error() const { return _out->Error(); }

private:
    explicit ReplayRecorder(const std::string& path, const Replay& replay)
        : _out(std::make_unique<engine::PlainFileWriter>(path,
                                                         engine::PlainFileWriter::Mode::InPlace)),
          _screen(replay.screen),
          _dt(replay.dt) {}
    void Write(const ReplayEntry& entry);

    std::unique_ptr<engine::PlainFileWriter> _out;
    std::string _frameLines;  // written when the frame ends
    engine::FedInput _left;
    ReplayScreen _screen;
    double _dt;
    double _nextHashAt = Replay::kHashEvery;
};
