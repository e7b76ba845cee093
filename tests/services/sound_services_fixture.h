// A small world for the sound, haptics and quality services: in-memory preferences, a recording
// audio device and haptics, and an engine to tick.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "content/content.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/haptics.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"
#include "engine/runtime/engine.h"

class SoundServicesTest : public ::testing::Test {
protected:
    SoundServicesTest() {
        Content::RegisterAll();
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        auto haptics = std::make_unique<engine::RecordingHaptics>();
        this->haptics = haptics.get();
        engine::SetHapticsService(std::move(haptics));
        engine::AudioDevice::SetCurrent(&device);
        engine::AudioDevice::SetMuted(false);
        engine::AudioListener::Reset();
        NewEngine();
    }

    ~SoundServicesTest() override {
        runtime.reset();
        engine::AudioDevice::SetCurrent(nullptr);
        engine::AudioDevice::SetMuted(false);
        engine::AudioListener::Reset();
        engine::SetHapticsService(nullptr);
    }

    // A fresh engine and an empty scene; the preference store stays (a restart of the game).
    void NewEngine() {
        runtime.reset();
        runtime = std::make_unique<engine::Engine>();
        runtime->world().RegisterScene("Test", [](engine::Scene&) {});
        scene = runtime->world().LoadScene("Test");
    }

    // Builds objects the way a scene file would: fields are wired before any Awake.
    void Build(const std::function<void(engine::Scene&)>& builder) {
        runtime->world().BeginConstruction();
        builder(*scene);
        runtime->world().EndConstruction();
    }

    void Run(float seconds, float dt = 0.05f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) runtime->Tick(dt);
    }

    static engine::AudioClip MakeClip(const char* name, float seconds) {
        return engine::AudioClip(
            name, 1,
            std::vector<float>(static_cast<size_t>(seconds * engine::AudioClip::kSampleRate),
                               0.1f));
    }

    engine::RecordingAudioDevice device;
    engine::RecordingHaptics* haptics = nullptr;
    std::unique_ptr<engine::Engine> runtime;
    engine::Scene* scene = nullptr;
};
