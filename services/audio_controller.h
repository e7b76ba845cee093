#pragma once
// AudioController: plays the short sound effects by type (button click, panel open and close,
// success, failure) and keeps each type from repeating within its window. Silent while the player
// has switched sound off or the device is muted, and for good once the audio service is switched
// off by the level's feature switches. One in the main scene, reached through Instance().
//
// The clips come from the synthesized clip bank; which clip, volume, pitch and window each type
// uses is the designers' data in assets/sounds.json (ParseSoundsAsset below).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/tuning.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_bank.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world_registry.h"
#include "engine/events/event.h"
#include "engine/events/world_event.h"

// The battle's sounds follow the screens' first five; stored and asset names never renumber.
enum class AudioType {
    ButtonClick = 0,
    PanelOpen = 1,
    PanelClose = 2,
    Success = 3,
    Fail = 4,
    ShotLight = 5,
    ShotMedium = 6,
    ShotHeavy = 7,
    BladeHit = 8,
    ZombieDeath = 9,
    CoinArrived = 10,
    Purchase = 11,
    Merge = 12,
    PurchaseRefused = 13,
    SlotUnlocked = 14,
    NewTopLevel = 15,
};

// The sounds of the battle itself, which share one cap on voices playing at once.
bool IsBattleSound(AudioType type);
// The shot of a gun of this level (0-based): light, medium and heavy guns sound apart.
AudioType ShotSoundOfLevel(int level);

const char* AudioTypeName(AudioType type);

struct AudioClipInfo {
    const engine::AudioClip* audioClip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    // Shortest time between two plays of the type, in seconds; 0 or less: no limit.
    float window = 0.0f;
};

using AudioDictionary = std::map<AudioType, AudioClipInfo>;

// The sound setting's change signal. The settings screen raises it after every sound toggle
// (SettingsPanel::OnAudioSettingChanged names this list); the effect and music controllers re-read
// the setting.
struct AudioSettings {
    static inline engine::WorldEvent<struct AudioSettingOnAudioSettingChangedList>
        OnAudioSettingChanged;
};

class AudioController : public engine::Component {
public:
    static AudioController* Instance() { return engine::WorldInstance<AudioController>::Get(); }

    engine::Ref<engine::AudioSource> testAudioSource;
    AudioDictionary audioInfos;
    // How many battle sounds may play at once; a request over it is dropped, so a crowd dying
    // at once stays a sound and not noise.
    int maxBattleVoices = 16;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckAudioEnabled();
    void RequestAudio(AudioType audioType);
    // Called by the feature switches when the level's audio service is off; nothing plays after.
    void Disable() { _canPlay = false; }
    // A developer aid: plays the type's clip once on the test source, with no gate and no window.
    void AudioTest(AudioType audioType);

    bool IsEnabled() const { return _enabled; }
    // Battle sounds playing now.
    int BattleVoices() const;
    bool CanPlay() const { return _canPlay; }

    // Frame times carry rounding, so "exactly the window later" is judged with this slack.
    static constexpr float kWindowSlack = 1e-4f;

private:
    void OnButtonClicked() { RequestAudio(AudioType::ButtonClick); }

    bool _enabled = false;
    bool _canPlay = true;
    bool _subscribed = false;
    std::map<AudioType, engine::Ref<engine::AudioSource>> _audioSources;
    std::map<AudioType, double> _lastPlayedTimes;
};

// assets/sounds.json as written: clip names of the synthesized bank.
struct SoundEffectEntry {
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    float window = 0.0f;
};

struct SoundsAsset {
    std::map<AudioType, SoundEffectEntry> effects;
    int maxBattleVoices = 16;
    std::string theme;
    std::vector<std::string> rotation;
    std::vector<std::string> ambience;
};

// Every clip name must be one the synthesizer makes; errors name the file and the JSON path.
Game::TuningResult<SoundsAsset> ParseSoundsAsset(std::string_view json, const std::string& file);
Game::TuningResult<SoundsAsset> LoadSoundsAsset(const std::string& path);

// The effect table with the clips looked up in the bank (names the bank lacks are left out).
AudioDictionary ResolveEffects(const SoundsAsset& asset, const engine::AudioClipBank& bank);
// Clips by name in order, leaving out names the bank lacks.
std::vector<const engine::AudioClip*> ResolveClips(const std::vector<std::string>& names,
                                                   const engine::AudioClipBank& bank);

// The bank of every synthesized clip, made on first use and kept for the whole run.
engine::AudioClipBank& GameClipBank();
