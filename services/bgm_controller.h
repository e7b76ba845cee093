#pragma once
// BGMController: the music. It follows the game state: in the menu the main theme, then a
// rotation of further tracks (each fading in over 10 s and out over the last 10 s); during a
// battle a quiet ambience picked at random; silence elsewhere. The place in the rotation survives
// restarts ("BGMClipIndex"). Switching sound off or muting the device pauses whatever plays.
#include <functional>
#include <vector>

#include "core/event_manager.h"
#include "core/game_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

class BGMController : public engine::Component {
public:
    // Whose menu state decides whether the theme plays when sound comes back; wired at build.
    engine::Ref<Game::GameManager> gameManager;
    static constexpr float kStateFadeOut = 1.0f;
    static constexpr float kTrackFade = 10.0f;
    static constexpr float kMusicVolume = 0.5f;
    static constexpr float kAmbienceVolume = 0.1f;
    static constexpr float kAmbienceFadeIn = 5.0f;

    engine::Ref<engine::AudioSource> audioSource;
    const engine::AudioClip* mainBGMClip = nullptr;
    std::vector<const engine::AudioClip*> BGMClips;
    std::vector<const engine::AudioClip*> ambianceClips;

    void Start() override;
    void OnDestroy() override;

    void CheckAudioEnabled();
    void OnGameStateChanged(Game::GameState oldGameState, Game::GameState newGameState);
    void PlayBGM(const engine::AudioClip* clip);
    void SetFollowingBGM(float delay);
    void Stop(float duration, std::function<void()> onComplete = {});
    void PlayAmbiance();

    bool IsEnabled() const { return _isEnabled; }
    int BGMClipIndex() const { return _bgmClipIndex; }

private:
    void PlayNextInRotation();

    bool _isEnabled = false;
    bool _subscribed = false;
    int _bgmClipIndex = 0;
    engine::Tween _bgmTween;
    // Once a rotation switch has been scheduled this stays set, also after it ran or was killed.
    bool _hasBGMTween = false;
};
