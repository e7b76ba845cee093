/*
 * Runs the music on one audio source through volume fades and a delayed call. A state change fades
 * out what is playing, then starts the main clip in the menu or an ambience clip in gameplay.
 * PlayBGM fades a track in and schedules PlayNextInRotation, which fades it out and calls PlayBGM
 * again, so the rotation keeps itself going. Fades are tagged with the source's id, while the
 * pending switch is held in _bgmTween.
 */
#include "services/bgm_controller.h"

#include <algorithm>

#include "core/game_manager.h"
#include "engine/audio/audio_device.h"
#include "engine/core/random.h"
#include "persistence/player_pref_keys.h"
#include "services/audio_controller.h"

namespace {

// Fades from the volume the source has now. The reference is checked on each access, so a source
// destroyed during the fade is not touched, and the target id lets Stop kill the fade.
engine::Tween FadeVolume(engine::AudioSource& source, float to, float duration) {
    engine::Ref<engine::AudioSource> ref = &source;
    return engine::tween::To<float>([ref] { return ref ? ref->volume : 0.0f; },
                                    [ref](float v) {
                                        if (ref) ref->volume = v;
                                    },
                                    to, duration)
        .SetTarget(source.Id());
}

}  // namespace

void BGMController::Start() {
    _bgmClipIndex = PlayerPrefKeys::GetBGMClipIndex();
    CheckAudioEnabled();
    Game::EventManager::GameStateChanged.Subscribe(this, &BGMController::OnGameStateChanged);
    AudioSettings::OnAudioSettingChanged.Subscribe(this, &BGMController::CheckAudioEnabled);
    engine::AudioDevice::OnMuteChanged().Subscribe(this, &BGMController::CheckAudioEnabled);
    _subscribed = true;
}

void BGMController::OnDestroy() {
    if (_subscribed) {
        Game::EventManager::GameStateChanged.Unsubscribe(this, &BGMController::OnGameStateChanged);
        AudioSettings::OnAudioSettingChanged.Unsubscribe(this, &BGMController::CheckAudioEnabled);
        engine::AudioDevice::OnMuteChanged().Unsubscribe(this, &BGMController::CheckAudioEnabled);
    }
    // The pending switch calls back into this object, so it must not outlive it.
    _bgmTween.Kill();
}

void BGMController::CheckAudioEnabled() {
    engine::AudioSource* source = audioSource.Get();
    if (!Game::GameManager::IsAudioEnabled() || engine::AudioDevice::IsMuted()) {
        if (source) source->Pause();
        // The timer is held together with the source, so a resumed track still has its remaining
        // time before the switch.
        if (_hasBGMTween) _bgmTween.Pause();
        _isEnabled = false;
        return;
    }
    const Game::GameManager* gm = gameManager.Get();
    const bool inMenu = gm && gm->CurrentGameState == Game::GameState::Menu;
    // The main clip starts here only in the menu with no switch scheduled yet; otherwise whatever
    // was paused carries on.
    if (_hasBGMTween || !inMenu) {
        if (source) source->UnPause();
        if (_hasBGMTween) _bgmTween.Play();
    } else {
        PlayBGM(mainBGMClip);
    }
    _isEnabled = true;
}

void BGMController::OnGameStateChanged(Game::GameState, Game::GameState newGameState) {
    // Whether music follows is decided now: sound switched on later, during the fade or the
    // battle, stays silent until the next change.
    std::function<void()> followUp;
    if (_isEnabled && newGameState == Game::GameState::Gameplay) {
        followUp = [this] { PlayAmbiance(); };
    } else if (_isEnabled && newGameState == Game::GameState::Menu) {
        followUp = [this] { PlayBGM(mainBGMClip); };
    }
    Stop(kStateFadeOut, std::move(followUp));
}

void BGMController::Stop(float duration, std::function<void()> onComplete) {
    engine::AudioSource* source = audioSource.Get();
    // Without a source onComplete is dropped, not called.
    if (!source) return;
    // Ends a fade still running, so two fades never write the volume at once; the next line keeps
    // a pending switch from cutting into the fade-out.
    engine::tween::Kill(source->Id());
    _bgmTween.Kill();
    engine::Ref<engine::AudioSource> ref = source;
    FadeVolume(*source, 0.0f, duration).OnComplete([ref, onComplete = std::move(onComplete)] {
        if (!ref) return;
        ref->Stop();
        ref->clip = nullptr;
        ref->loop = false;
        // Runs last because the follow-up sets its own clip and loop, which the lines above would
        // otherwise wipe.
        if (onComplete) onComplete();
    });
}

void BGMController::PlayBGM(const engine::AudioClip* clip) {
    engine::AudioSource* source = audioSource.Get();
    if (!source || !clip) return;
    source->volume = 0.0f;
    source->clip = clip;
    source->loop = true;
    source->Play();
    FadeVolume(*source, kMusicVolume, kTrackFade);
    // The switch is due one fade before the end, so the fade-out finishes with the track: 60
    // seconds with a fade of 2 would switch at 58.
    SetFollowingBGM(clip->length() - kTrackFade);
}

void BGMController::SetFollowingBGM(float delay) {
    _bgmTween.Kill();
    // A track shorter than its fade gets a negative delay: the switch is due at once.
    _bgmTween = engine::tween::DelayedCall(std::max(delay, 0.0f), [this] {
                    PlayNextInRotation();
                }).SetTarget(Id());
    _hasBGMTween = true;
}

void BGMController::PlayNextInRotation() {
    // The callback reads the index when the fade ends, after the step below: with three clips and
    // index 2, it becomes 0 and clip 0 plays. The range check there covers an empty rotation.
    Stop(kTrackFade, [this] {
        if (_bgmClipIndex >= 0 && _bgmClipIndex < static_cast<int>(BGMClips.size())) {
            PlayBGM(BGMClips[static_cast<size_t>(_bgmClipIndex)]);
        }
    });
    // A stored index past the end (a shorter rotation, a damaged save) starts again at 0.
    ++_bgmClipIndex;
    if (_bgmClipIndex < 0 || _bgmClipIndex >= static_cast<int>(BGMClips.size())) _bgmClipIndex = 0;
    // Stored as the track now due, so a later run steps on from it.
    PlayerPrefKeys::SetBGMClipIndex(_bgmClipIndex);
}

void BGMController::PlayAmbiance() {
    engine::AudioSource* source = audioSource.Get();
    if (!source || ambianceClips.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(ambianceClips.size()));
    source->volume = 0.0f;
    source->clip = ambianceClips[static_cast<size_t>(pick)];
    source->loop = true;
    source->Play();
    // No switch is scheduled, so the picked clip loops until the next Stop.
    FadeVolume(*source, kAmbienceVolume, kAmbienceFadeIn);
}
