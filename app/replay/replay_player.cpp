/*
 * Plays a recorded run back frame by frame. BeforeTick() turns one frame's entries into pending
 * input, screen size, actions and frame length, AfterTick() keeps the input still pending, and the
 * hash checks compare the game's state with the recorded one. Two cursors, one for feeding and one
 * for hashes, run over the same entries and do not go back, so frames must be played in order. The
 * first error stays and stops later actions and comparisons.
 */
#include "app/replay/replay_player.h"

#include <sstream>

// _replay is declared before _dt, so the starting length comes from the member that already holds
// the replay, not from the moved-from argument.
ReplayPlayer::ReplayPlayer(Replay replay, std::string fileName, ActionRunner actions)
    : _replay(std::move(replay)),
      _fileName(std::move(fileName)),
      _actions(std::move(actions)),
      _dt(static_cast<float>(_replay.dt)),
      _left(engine::Input::PendingFeed()) {}

long ReplayPlayer::frames() const {
    if (_replay.frames) return *_replay.frames;
    // Frames count from 0: a last entry at frame 12 means 13 frames.
    return _replay.entries.empty() ? 0 : _replay.entries.back().frame + 1;
}

float ReplayPlayer::BeforeTick(long frame) {
    // Whatever a window fed this frame is not the recording's.
    engine::FedInput fed = _left;
    // Takes entries of exactly this frame. If the caller skipped a frame that has entries, _next
    // would stay on them and nothing later would be fed.
    for (; _next < _replay.entries.size() && _replay.entries[_next].frame == frame; ++_next) {
        const ReplayEntry& entry = _replay.entries[_next];
        switch (entry.kind) {
            case ReplayEntry::Kind::Hash:
                break;  // checked after the frame ran
            case ReplayEntry::Kind::Feed: {
                // A feed entry replaces the pointer and the keys only, so the edits and lost focus
                // gathered so far are put aside and set back after the copy.
                std::vector<engine::TextEdit> edits = std::move(fed.textEdits);
                const bool focusLost = fed.focusLost;
                fed = entry.fed;
                fed.textEdits = std::move(edits);
                fed.focusLost = focusLost;
                break;
            }
            case ReplayEntry::Kind::Text:
                fed.textEdits.push_back(entry.edit);
                break;
            case ReplayEntry::Kind::FocusLost:
                fed.focusLost = true;
                break;
            case ReplayEntry::Kind::Dt:
                _dt = entry.dt;
                break;
            case ReplayEntry::Kind::Screen:
                engine::Input::SetScreen(entry.screen.width, entry.screen.height, entry.screen.dpi);
                break;
            case ReplayEntry::Kind::Action:
                if (_error.empty() && !_actions(entry.action)) {
                    _error = _fileName + ": frame " + std::to_string(frame) +
                             ": the game has no action '" + entry.action + "'";
                }
                break;
        }
    }
    // Without entries for this frame, the input the last frame left goes back as it was.
    engine::Input::RestoreFeed(fed);
    return _dt;
}

void ReplayPlayer::AfterTick() { _left = engine::Input::PendingFeed(); }

bool ReplayPlayer::HashDue(long frame) const {
    // Looks ahead without moving _nextHash, because CheckHash() has to find the same entry again.
    for (size_t i = _nextHash; i < _replay.entries.size() && _replay.entries[i].frame <= frame;
         ++i) {
        if (_replay.entries[i].kind == ReplayEntry::Kind::Hash && _replay.entries[i].frame == frame)
            return true;
    }
    return false;
}

void ReplayPlayer::CheckHash(long frame, uint64_t hash, double gameTime) {
    // BeforeTick() has already moved _next past this frame, hence a cursor of its own. It steps
    // over entries of other kinds too.
    for (; _nextHash < _replay.entries.size() && _replay.entries[_nextHash].frame <= frame;
         ++_nextHash) {
        const ReplayEntry& entry = _replay.entries[_nextHash];
        if (entry.kind != ReplayEntry::Kind::Hash || entry.frame != frame || !_error.empty()) {
            continue;
        }
        if (entry.hash != hash) {
            std::ostringstream at;
            at.precision(1);
            at << std::fixed << gameTime;
            _error = _fileName + ":" + std::to_string(entry.line) +
                     ": the game's state after frame " + std::to_string(frame) + " (" + at.str() +
                     " s of game time) is not the recorded one (" + HashText(hash) + ", recorded " +
                     HashText(entry.hash) +
                     "): the file was changed, or this build plays the run differently";
        }
    }
}

void ReplayPlayer::CheckEnd(uint64_t hash, double gameTime) {
    // A replay without an end hash is not compared; a missing end line is reported by
    // Incomplete().
    if (!_error.empty() || !_replay.endHash || *_replay.endHash == hash) return;
    std::ostringstream at;
    at.precision(1);
    at << std::fixed << gameTime;
    _error = _fileName + ":" + std::to_string(_replay.endLine) + ": the game's state at the end (" +
             at.str() + " s of game time) is not the recorded one (" + HashText(hash) +
             ", recorded " + HashText(*_replay.endHash) +
             "): the file was changed, or this build plays the run differently";
}

std::string ReplayPlayer::Incomplete() const {
    if (_replay.frames) return "";
    return _fileName + ": has no end line: the file was cut (or the recording run died) after " +
           "frame " + std::to_string(frames() - 1) + "; it played up to there";
}
