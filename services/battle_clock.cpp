/*
 * Turns the pause flag, the chosen speed and the game state into one time scale and writes it to
 * the engine. Update handles the P key and lost focus and then applies the result, so a state
 * change made elsewhere takes effect at the next Update.
 */
#include "services/battle_clock.h"

#include "core/stored_value_reader.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"

void BattleClock::Awake() {
    _speed = Game::StoredValueReader::ReadInt(BattleClockKeys::BattleSpeed, kNormalSpeed,
                                              kNormalSpeed, kFastSpeed);
}

void BattleClock::Update() {
    if (!InGameplay()) {
        // The battle ended (or never ran) while paused: the next screen runs at its own speed.
        if (_paused) Resume();
    } else if (engine::Input::GetKeyDown(engine::Key::P)) {
        if (_paused) {
            Resume();
        } else {
            Pause();
        }
    } else if (engine::Input::focusLost()) {
        Pause();
    }
    Apply();
}

void BattleClock::OnDestroy() {
    // At scale 1 the clock has nothing of its own to undo, and another's time scale is left alone.
    if (_appliedScale == 1.0f) return;
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetStepsPerFrame(1);
}

void BattleClock::Pause() {
    if (_paused || !InGameplay()) return;
    _paused = true;
    engine::AudioListener::SetPause(true);
    Apply();
    OnChanged.Raise();
}

void BattleClock::Resume() {
    // Unlike Pause, this has no state check: Update relies on it to lift a pause after the battle
    // has ended.
    if (!_paused) return;
    _paused = false;
    // The pause never switches sound on that the player switched off.
    engine::AudioListener::SetPause(!Game::GameManager::IsAudioEnabled());
    Apply();
    OnChanged.Raise();
}

void BattleClock::ToggleSpeed() {
    _speed = _speed == kFastSpeed ? kNormalSpeed : kFastSpeed;
    engine::Prefs().SetInt(BattleClockKeys::BattleSpeed, _speed);
    Apply();
    OnChanged.Raise();
}

float BattleClock::TimeScaleInForce() const {
    if (_paused) return 0.0f;
    return InGameplay() ? static_cast<float>(_speed) : 1.0f;
}

bool BattleClock::InGameplay() const {
    return gameManager && gameManager->CurrentGameState == Game::GameState::Gameplay;
}

void BattleClock::Apply() {
    const float scale = TimeScaleInForce();
    // Exact comparison works here because the scale is only ever 0, 1 or 2.
    if (scale == _appliedScale) return;
    _appliedScale = scale;
    engine::Time::SetTimeScale(scale);
    // Paused, one step of nothing; fast, two whole steps.
    engine::Time::SetStepsPerFrame(scale >= 1.0f ? static_cast<int>(scale) : 1);
}
