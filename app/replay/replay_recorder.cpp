/*
 * Records a run as differences: a line is added only when the frame length, screen or input is not
 * what playback would already have. Lines gather in _frameLines and go to the file in AfterTick()
 * or Finish(), in the order of the calls. _left must be the input pending right after the last
 * frame, since playback starts each frame from the same point.
 */
#include "app/replay/replay_recorder.h"

std::unique_ptr<ReplayRecorder> ReplayRecorder::Open(const std::string& path, const Replay& replay,
                                                     std::string& error) {
    std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(path, replay));
    if (!recorder->_out->Write(ReplayHeaderText(replay))) {
        error = "cannot write the replay " + path + ": it " + recorder->error();
        return nullptr;
    }
    // Input pending before the first frame is the starting point, so it gets no line.
    recorder->_left = engine::Input::PendingFeed();
    return recorder;
}

void ReplayRecorder::Write(const ReplayEntry& entry) { _frameLines += ReplayEntryText(entry); }

void ReplayRecorder::Action(long frame, const std::string& name) {
    ReplayEntry entry;
    entry.frame = frame;
    entry.kind = ReplayEntry::Kind::Action;
    entry.action = name;
    Write(entry);
}

void ReplayRecorder::BeforeTick(long frame, float dt) {
    ReplayEntry entry;
    entry.frame = frame;
    // Compared as floats, because the header's dt is a double: 1.0 / 60.0 differs from its own
    // float value and would cause a needless dt line on the first frame.
    if (static_cast<float>(_dt) != dt) {
        _dt = dt;
        entry.kind = ReplayEntry::Kind::Dt;
        entry.dt = dt;
        Write(entry);
    }
    const ReplayScreen screen{engine::Input::screenWidth(), engine::Input::screenHeight(),
                              engine::Input::screenDpi()};
    if (!(screen == _screen)) {
        _screen = screen;
        entry.kind = ReplayEntry::Kind::Screen;
        entry.screen = screen;
        Write(entry);
    }
    const engine::FedInput fed = engine::Input::PendingFeed();
    if (!(PointerAndKeys(fed) == PointerAndKeys(_left))) {
        entry.kind = ReplayEntry::Kind::Feed;
        entry.fed = PointerAndKeys(fed);
        Write(entry);
    }
    // Edits and a lost focus are only ever added to between frames; what the last frame left
    // plays back by itself.
    entry.kind = ReplayEntry::Kind::Text;
    // With one edit left over and three pending now, only those at index 1 and 2 are new.
    for (size_t i = _left.textEdits.size(); i < fed.textEdits.size(); ++i) {
        entry.edit = fed.textEdits[i];
        Write(entry);
    }
    if (fed.focusLost && !_left.focusLost) {
        entry.kind = ReplayEntry::Kind::FocusLost;
        Write(entry);
    }
}

void ReplayRecorder::AfterTick() {
    _left = engine::Input::PendingFeed();
    _out->Write(_frameLines);
    _frameLines.clear();
}

// The next due time moves past gameTime in whole steps: at 12.3 s it goes from 5 to 15, so a long
// jump gives one hash, not two.
void ReplayRecorder::Hash(long frame, uint64_t hash, double gameTime) {
    ReplayEntry entry;
    entry.frame = frame;
    entry.kind = ReplayEntry::Kind::Hash;
    entry.hash = hash;
    Write(entry);
    while (_nextHashAt <= gameTime) _nextHashAt += Replay::kHashEvery;
}

bool ReplayRecorder::Finish(long frames, uint64_t hash) {
    _frameLines += ReplayEndText(frames, hash);
    _out->Write(_frameLines);
    _frameLines.clear();
    return _out->Commit();
}
