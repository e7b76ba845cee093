/*
 * Reads the sounds JSON into a checked table and plays short effects from it on request.
 * ParseSoundsAsset yields a SoundsAsset of clip names, and ResolveEffects swaps those names for
 * clips in a bank, giving the kind of dictionary the controller holds in audioInfos. That
 * dictionary has to be filled before Awake, which adds one audio source per entry. Start then
 * reads the sound setting and follows its changes. From there RequestAudio decides, per request,
 * whether the effect is heard.
 */
#include "services/audio_controller.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/clip_synth.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/asset_json.h"
#include "services/extension_method.h"

namespace {

// The parser matches JSON keys against this list and prints it in its error text, so an enumerator
// left out here would be refused as an unknown effect even if AudioTypeName knows it.
constexpr AudioType kAudioTypes[] = {AudioType::ButtonClick,  AudioType::PanelOpen,
                                     AudioType::PanelClose,   AudioType::Success,
                                     AudioType::Fail,         AudioType::ShotLight,
                                     AudioType::ShotMedium,   AudioType::ShotHeavy,
                                     AudioType::BladeHit,     AudioType::ZombieDeath,
                                     AudioType::CoinArrived,  AudioType::Purchase,
                                     AudioType::Merge,        AudioType::PurchaseRefused,
                                     AudioType::SlotUnlocked, AudioType::NewTopLevel};

bool IsSynthClip(std::string_view name) {
    return std::ranges::any_of(engine::ClipSynth::Names(),
                               [name](std::string_view known) { return known == name; });
}

Game::TuningError Error(const std::string& file, std::string path, std::string message) {
    return Game::TuningError{file, std::move(path), std::move(message)};
}

std::string Found(const nlohmann::json& value) { return engine::CutValueForMessage(value); }

// A clip name that the synthesizer makes.
std::optional<Game::TuningError> ReadClip(const nlohmann::json& value, const std::string& file,
                                          const std::string& path, std::string& out) {
    if (!value.is_string()) return Error(file, path, "expected a clip name, found " + Found(value));
    // Written before the check, so after an error `out` holds the refused name; callers must drop
    // it, as the ones here do by returning the error.
    out = value.get<std::string>();
    if (!IsSynthClip(out)) {
        return Error(file, path, "expected one of the synthesized clips, found " + Found(value));
    }
    return std::nullopt;
}

// An absent key is no error: `out` keeps the value the caller put there, so an effect without
// "volume" stays at 1. A volume of 1.5 gives an error at a path such as /effects/Fail/volume, and
// `out` is again left alone.
std::optional<Game::TuningError> ReadNumber(const nlohmann::json& object, const char* key,
                                            const std::string& file, const std::string& path,
                                            float min, float max, float& out) {
    if (!object.contains(key)) return std::nullopt;
    const nlohmann::json& v = object.at(key);
    const std::string at = path + engine::PointerStep(key);
    if (!v.is_number()) return Error(file, at, "expected a number, found " + Found(v));
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
        return Error(file, at,
                     "expected a number from " + nlohmann::json(min).dump() + " to " +
                         nlohmann::json(max).dump() + ", found " + Found(v));
    }
    out = static_cast<float>(d);
    return std::nullopt;
}

// Unlike the optional numbers, the list is required and may not be empty. A bad entry is reported
// by its 0-based index, for example /music/rotation/2, and the names before it are already in
// `out` by then.
std::optional<Game::TuningError> ReadClipList(const nlohmann::json& music, const char* key,
                                              const std::string& file,
                                              std::vector<std::string>& out) {
    const std::string path = std::string("/music/") + key;
    if (!music.contains(key))
        return Error(file, path, "expected a list of clip names, found nothing");
    const nlohmann::json& list = music.at(key);
    if (!list.is_array() || list.empty()) {
        return Error(file, path, "expected a non-empty list of clip names, found " + Found(list));
    }
    for (size_t i = 0; i < list.size(); ++i) {
        std::string name;
        if (auto e = ReadClip(list[i], file, path + "/" + std::to_string(i), name)) return e;
        out.push_back(std::move(name));
    }
    return std::nullopt;
}

}  // namespace

// These strings are the keys under "effects" in the JSON, so changing one makes existing sound
// files fail to parse. A value outside the enumeration gives an empty string, not null.
const char* AudioTypeName(AudioType type) {
    switch (type) {
        case AudioType::ButtonClick:
            return "ButtonClick";
        case AudioType::PanelOpen:
            return "PanelOpen";
        case AudioType::PanelClose:
            return "PanelClose";
        case AudioType::Success:
            return "Success";
        case AudioType::Fail:
            return "Fail";
        case AudioType::ShotLight:
            return "ShotLight";
        case AudioType::ShotMedium:
            return "ShotMedium";
        case AudioType::ShotHeavy:
            return "ShotHeavy";
        case AudioType::BladeHit:
            return "BladeHit";
        case AudioType::ZombieDeath:
            return "ZombieDeath";
        case AudioType::CoinArrived:
            return "CoinArrived";
        case AudioType::Purchase:
            return "Purchase";
        case AudioType::Merge:
            return "Merge";
        case AudioType::PurchaseRefused:
            return "PurchaseRefused";
        case AudioType::SlotUnlocked:
            return "SlotUnlocked";
        case AudioType::NewTopLevel:
            return "NewTopLevel";
    }
    return "";
}

// Goes by enumerator order: 5 (ShotLight) and everything after it counts, including Purchase and
// Merge. A type appended to the enumeration therefore falls under the voice cap without any change
// here.
bool IsBattleSound(AudioType type) {
    return static_cast<int>(type) >= static_cast<int>(AudioType::ShotLight);
}

// Levels 0 to 2 are light, 3 to 5 medium, 6 and up heavy; a negative level also sounds light.
AudioType ShotSoundOfLevel(int level) {
    if (level < 3) return AudioType::ShotLight;
    if (level < 6) return AudioType::ShotMedium;
    return AudioType::ShotHeavy;
}

// Recounted from the sources at every call, so voices that have ended free their place without any
// bookkeeping here.
int AudioController::BattleVoices() const {
    int voices = 0;
    for (const auto& [type, source] : _audioSources) {
        if (IsBattleSound(type) && source) voices += source->oneShotCount();
    }
    return voices;
}

void AudioController::Awake() {
    // Registered before the check below, so Instance() still finds a controller that is switched
    // off; OnDestroy takes the entry back.
    engine::WorldInstance<AudioController>::Set(*this);
    // Disable() has to come before Awake to keep the sources from being made; called later, it
    // works through the test in RequestAudio.
    if (!_canPlay) {
        gameObject().SetActive(false);
        return;
    }
    for (const auto& [type, info] : audioInfos) {
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.volume = info.volume;
        // Pitch is set on the source and is not passed to PlayOneShot, which is why types with
        // different pitches need a source of their own.
        source.pitch = info.pitch;
        _audioSources[type] = &source;
        // Counts as a play at this moment, so a type with a window of 0.5 s stays silent for the
        // first half second after Awake.
        _lastPlayedTimes[type] = engine::Time::time();
    }
    ExtensionMethod::OnButtonClicked.Subscribe(this, &AudioController::OnButtonClicked);
}

void AudioController::Start() {
    // _enabled starts out false, so without this first read nothing would sound until the setting
    // or the mute state changed.
    CheckAudioEnabled();
    AudioSettings::OnAudioSettingChanged.Subscribe(this, &AudioController::CheckAudioEnabled);
    engine::AudioDevice::OnMuteChanged().Subscribe(this, &AudioController::CheckAudioEnabled);
    // Tells OnDestroy that Start ran; a controller destroyed before that has no setting or mute
    // subscription to remove.
    _subscribed = true;
}

void AudioController::OnDestroy() {
    ExtensionMethod::OnButtonClicked.Unsubscribe(this, &AudioController::OnButtonClicked);
    if (_subscribed) {
        AudioSettings::OnAudioSettingChanged.Unsubscribe(this, &AudioController::CheckAudioEnabled);
        engine::AudioDevice::OnMuteChanged().Unsubscribe(this, &AudioController::CheckAudioEnabled);
    }
    engine::WorldInstance<AudioController>::Clear(*this);
}

// Handles both signals by reading both states afresh, so it doesn't matter which one changed or in
// what order: unmuting the device does not bring sound back while the setting is off.
void AudioController::CheckAudioEnabled() {
    _enabled = Game::GameManager::IsAudioEnabled() && !engine::AudioDevice::IsMuted();
}

void AudioController::RequestAudio(AudioType audioType) {
    if (!_enabled || !_canPlay) return;
    const auto info = audioInfos.find(audioType);
    if (info == audioInfos.end()) return;
    const double now = engine::Time::time();
    const float window = info->second.window;
    // With a window of 0.1 s and a last play at 2.0, a request at 2.1 is still dropped and one at
    // 2.101 passes. Dropped requests do not move the stored time, so steady requests cannot hold a
    // type silent.
    if (window > 0.0f && now - _lastPlayedTimes[audioType] <= window + kWindowSlack) return;
    // At a cap of 16, a request made while 16 battle voices sound is dropped, not queued. It
    // returns before the time is stored, so the type can be asked for again at once. Screen sounds
    // skip this test.
    if (IsBattleSound(audioType) && BattleVoices() >= maxBattleVoices) return;
    _lastPlayedTimes[audioType] = now;
    engine::AudioSource* source = _audioSources[audioType].Get();
    if (!source || !info->second.audioClip) return;
    source->PlayOneShot(*info->second.audioClip, info->second.volume);
}

void AudioController::AudioTest(AudioType audioType) {
    const auto info = audioInfos.find(audioType);
    engine::AudioSource* source = testAudioSource.Get();
    if (info == audioInfos.end() || !source || !info->second.audioClip) return;
    // The one test source serves every type, so volume and pitch are set at each call; otherwise
    // the previous type's values would remain.
    source->volume = info->second.volume;
    source->pitch = info->second.pitch;
    source->clip = info->second.audioClip;
    source->PlayOneShot(*info->second.audioClip, info->second.volume);
}

// Stops at the first problem and returns either that error or a complete asset, so a caller
// doesn't see a half-filled one. Unknown keys are refused at each level: a misspelt optional key
// such as "volum" would otherwise pass unnoticed and leave the default in force.
Game::TuningResult<SoundsAsset> ParseSoundsAsset(std::string_view json, const std::string& file) {
    engine::AssetJsonResult parsed = engine::ParseAssetJson(json);
    if (!parsed.value) return Error(file, "", parsed.error);
    const nlohmann::json& root = *parsed.value;
    if (!root.is_object()) return Error(file, "", "expected an object, found " + Found(root));
    if (auto key = engine::UnknownKey(root, {"effects", "music", "battleVoices"})) {
        return Error(file, engine::PointerStep(*key), "unknown key");
    }
    SoundsAsset asset;
    if (!root.contains("effects") || !root.at("effects").is_object()) {
        return Error(file, "/effects", "expected an object of effects by sound type");
    }
    // A type missing from the file is accepted; it gets no entry, and RequestAudio later ignores
    // requests for it.
    for (const auto& [key, value] : root.at("effects").items()) {
        const std::string path = "/effects" + engine::PointerStep(key);
        std::optional<AudioType> type;
        for (AudioType t : kAudioTypes) {
            if (key == AudioTypeName(t)) type = t;
        }
        if (!type) {
            std::string known;
            for (AudioType t : kAudioTypes)
                known += std::string(known.empty() ? "" : ", ") + AudioTypeName(t);
            return Error(file, path,
                         "expected one of " + known + ", found " + Found(nlohmann::json(key)));
        }
        if (!value.is_object())
            return Error(file, path, "expected an object, found " + Found(value));
        if (auto unknown = engine::UnknownKey(value, {"clip", "volume", "pitch", "window"})) {
            return Error(file, path + engine::PointerStep(*unknown), "unknown key");
        }
        SoundEffectEntry entry;
        if (!value.contains("clip"))
            return Error(file, path + "/clip", "expected a clip name, found nothing");
        if (auto e = ReadClip(value.at("clip"), file, path + "/clip", entry.clip)) return *e;
        if (auto e = ReadNumber(value, "volume", file, path, 0.0f, 1.0f, entry.volume)) return *e;
        if (auto e = ReadNumber(value, "pitch", file, path, 0.1f, 4.0f, entry.pitch)) return *e;
        if (auto e = ReadNumber(value, "window", file, path, 0.0f, 60.0f, entry.window)) return *e;
        asset.effects[*type] = std::move(entry);
    }
    // A float because ReadNumber writes floats; 16 stands when the key is absent.
    float voices = 16.0f;
    if (auto e = ReadNumber(root, "battleVoices", file, "", 1.0f, 64.0f, voices)) return *e;
    // 12.5 passes the range check and is caught here. The lookup of the key in the message cannot
    // miss, since the default is whole and a fraction must have come from the file.
    if (voices != std::floor(voices))
        return Error(file, "/battleVoices",
                     "expected a whole number, found " + Found(root.at("battleVoices")));
    asset.maxBattleVoices = static_cast<int>(voices);
    if (!root.contains("music") || !root.at("music").is_object()) {
        return Error(file, "/music", "expected an object with theme, rotation and ambience");
    }
    const nlohmann::json& music = root.at("music");
    if (auto unknown = engine::UnknownKey(music, {"theme", "rotation", "ambience"})) {
        return Error(file, "/music" + engine::PointerStep(*unknown), "unknown key");
    }
    if (!music.contains("theme"))
        return Error(file, "/music/theme", "expected a clip name, found nothing");
    if (auto e = ReadClip(music.at("theme"), file, "/music/theme", asset.theme)) return *e;
    if (auto e = ReadClipList(music, "rotation", file, asset.rotation)) return *e;
    if (auto e = ReadClipList(music, "ambience", file, asset.ambience)) return *e;
    return asset;
}

Game::TuningResult<SoundsAsset> LoadSoundsAsset(const std::string& path) {
    engine::AssetTextResult text =
        engine::ReadAssetText(path, engine::AssetJsonLimits{}.maxFileBytes);
    if (!text.text) return Error(path, "", text.error);
    return ParseSoundsAsset(*text.text, path);
}

// The entries point to clips and do not own them, so the clips must outlive the dictionary and any
// controller using it.
AudioDictionary ResolveEffects(const SoundsAsset& asset, const engine::AudioClipBank& bank) {
    AudioDictionary out;
    for (const auto& [type, entry] : asset.effects) {
        const engine::AudioClip* clip = bank.Get(entry.clip);
        if (!clip) continue;
        out[type] = AudioClipInfo{clip, entry.volume, entry.pitch, entry.window};
    }
    return out;
}

// Skipped names close up the list, so an index into the result may not match the same index in
// `names`.
std::vector<const engine::AudioClip*> ResolveClips(const std::vector<std::string>& names,
                                                   const engine::AudioClipBank& bank) {
    std::vector<const engine::AudioClip*> out;
    for (const std::string& name : names) {
        if (const engine::AudioClip* clip = bank.Get(name)) out.push_back(clip);
    }
    return out;
}

engine::AudioClipBank& GameClipBank() {
    // Filled inside the static's initializer, so the clips are registered once, on the first call,
    // and no caller can get the bank before that is done.
    static engine::AudioClipBank bank = [] {
        engine::AudioClipBank made;
        engine::ClipSynth::AddAllLazy(made);
        return made;
    }();
    return bank;
}
