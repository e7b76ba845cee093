/*
 * Plays recorded entries into the shared state of engine::Input. Around each frame, BeforeTick
 * lays that frame's entries over what the last frame left and makes the result the pending feed,
 * and AfterTick picks up what remains.
 */
#include "app/replay/replay_player.h"

ReplayPlayer::ReplayPlayer(Replay replay, std::string fileName, ActionRunner actions)
    : _replay(std::move(replay)),
      _fileName(std::move(fileName)),
      _actions(std::move(actions)),
      _dt(static_cast<float>(_replay.dt)),
      _left(engine::Input::PendingFeed()) {}

long ReplayPlayer::frames() const {
    if (_replay.frames) return *_replay.frames;
    // Frames count from 0, so a last entry at frame 90 means 91 frames.
    return _replay.entries.empty() ? 0 : _replay.entries.back().frame + 1;
}

float ReplayPlayer::BeforeTick(long frame) {
    // Whatever a window fed this frame is not the recording's.
    engine::FedInput fed = _left;
    // Frames must be played without gaps: an entry whose frame was passed over would hold _next
    // there for good.
    for (; _next < _replay.entries.size() && _replay.entries[_next].frame == frame; ++_next) {
        const ReplayEntry& entry = _replay.entries[_next];
        switch (entry.kind) {
            case ReplayEntry::Kind::Feed: {
                // A feed entry lacks edits and focus, so those gathered so far are carried across.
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
                // After one unknown action no further ones run.
                if (_error.empty() && !_actions(entry.action)) {
                    _error = _fileName + ": frame " + std::to_string(frame) +
                             ": the game has no action '" + entry.action + "'";
                }
                break;
        }
    }
    engine::Input::RestoreFeed(fed);
    return _dt;
}

void ReplayPlayer::AfterTick() { _left = engine::Input::PendingFeed(); }
