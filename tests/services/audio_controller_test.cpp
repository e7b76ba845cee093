/*
 * Exercises the path from a sound request to a start call on a fake audio device, and the gates
 * that can stop it on the way: the per-type window, the sound setting, device mute, a disabled
 * service and the cap on battle voices. The fixtures fill the controller's table by hand with
 * short made-up clips, advance time through the engine and count start calls by clip name. The
 * last tests leave the controller aside and check the sound type numbering and the JSON sound
 * table, from parsing to matching its names with clips in a bank.
 */
#include "services/audio_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/content.h"
#include "core/game_manager.h"
#include "engine/audio/clip_synth.h"
#include "services/extension_method.h"
#include "sound_services_fixture.h"

namespace {

class AudioControllerTest : public SoundServicesTest {
protected:
    // Gives ButtonClick the window under test, while Success has none and plays at half volume.
    // With disabledFirst the service is switched off while the scene is still being built.
    AudioController& Make(float window = 0.1f, bool disabledFirst = false) {
        AudioController* made = nullptr;
        Build([&](engine::Scene& s) {
            auto& c = s.CreateGameObject("AudioController").AddComponent<AudioController>();
            c.audioInfos[AudioType::ButtonClick] = {&click, 1.0f, 1.0f, window};
            c.audioInfos[AudioType::Success] = {&success, 0.5f, 1.0f, 0.0f};
            if (disabledFirst) c.Disable();
            made = &c;
        });
        Run(0.5f);  // past the window that follows set-up
        return *made;
    }

    // Counts start calls since the device's log was last cleared, so expected values are running
    // totals.
    int Plays(const char* clip) const { return device.CountCalls(engine::AudioCall::Start, clip); }

    engine::AudioClip click = MakeClip("click", 0.05f);
    engine::AudioClip success = MakeClip("success", 0.3f);
};

TEST_F(AudioControllerTest, RequestsInsideTheWindowAreDroppedAndTheOneAfterPlays) {
    AudioController& audio = Make(0.1f);
    struct Step {
        float after;  // seconds since the previous request
        int playsAfter;
    };
    // 0.00 plays; 0.05 and exactly 0.10 after the first play are dropped; 0.11 plays again.
    const Step steps[] = {{0.0f, 1}, {0.05f, 1}, {0.05f, 1}, {0.01f, 2}};
    // The window runs from the last play, not from the last request: the request at 0.10 is
    // dropped, yet the one only 0.01 later goes through.
    for (const Step& s : steps) {
        if (s.after > 0.0f) runtime->Tick(s.after);
        audio.RequestAudio(AudioType::ButtonClick);
        EXPECT_EQ(Plays("click"), s.playsAfter) << "at +" << s.after;
    }
}

TEST_F(AudioControllerTest, SetUpStartsTheWindowSoTheFirstMomentsStaySilent) {
    // Builds its own controller because Make already runs past the opening window.
    AudioController* made = nullptr;
    Build([&](engine::Scene& s) {
        made = &s.CreateGameObject("A").AddComponent<AudioController>();
        made->audioInfos[AudioType::ButtonClick] = {&click, 1.0f, 1.0f, 0.5f};
    });
    // Only 0.1 of the 0.5 second window has passed here; the later Run brings the total to 0.6.
    runtime->Tick(0.1f);
    made->RequestAudio(AudioType::ButtonClick);
    EXPECT_EQ(Plays("click"), 0);
    Run(0.5f);
    made->RequestAudio(AudioType::ButtonClick);
    EXPECT_EQ(Plays("click"), 1);
}

TEST_F(AudioControllerTest, AZeroWindowLetsPlaysOverlapAtTheTypesVolume) {
    AudioController& audio = Make();
    // Both requests fall in the same frame with no time between them, so a window of 0 must mean
    // no limit at all.
    audio.RequestAudio(AudioType::Success);
    audio.RequestAudio(AudioType::Success);
    EXPECT_EQ(Plays("success"), 2);
    // The source's volume and the one-shot scale are both the type's volume: they multiply.
    for (const auto& call : device.calls()) {
        if (call.call == engine::AudioCall::Start) {
            // 0.5 from the source times 0.5 from the one-shot scale gives 0.25.
            EXPECT_NEAR(call.volume, 0.25f, 1e-5f);
        }
    }
}

TEST_F(AudioControllerTest, RequestsWhileSoundIsOffAreNotRememberedWhenItComesBack) {
    AudioController& audio = Make(0.0f);
    Game::GameManager::SetIsAudioEnabled(false);
    // The event follows each change of the flag, so a controller that acts on the event finds the
    // new value already set.
    AudioSettings::OnAudioSettingChanged.Raise();
    audio.RequestAudio(AudioType::ButtonClick);
    audio.RequestAudio(AudioType::Success);
    Game::GameManager::SetIsAudioEnabled(true);
    AudioSettings::OnAudioSettingChanged.Raise();
    // Gives a request that had been kept time to surface before the counts are read.
    Run(0.2f);
    EXPECT_EQ(Plays("click"), 0);
    EXPECT_EQ(Plays("success"), 0);
    // Shows that the gate is open again, so the zeros above mean dropped requests and not a
    // setting that stayed off.
    audio.RequestAudio(AudioType::ButtonClick);
    EXPECT_EQ(Plays("click"), 1);
}

TEST_F(AudioControllerTest, AMutedDeviceSilencesEffectsUntilItIsUnmuted) {
    AudioController& audio = Make(0.0f);
    // No event is raised for the mute, and the very next request must already be silent.
    engine::AudioDevice::SetMuted(true);
    audio.RequestAudio(AudioType::ButtonClick);
    EXPECT_EQ(Plays("click"), 0);
    engine::AudioDevice::SetMuted(false);
    audio.RequestAudio(AudioType::ButtonClick);
    EXPECT_EQ(Plays("click"), 1);
}

TEST_F(AudioControllerTest, AServiceSwitchedOffNeverPlaysWhateverTheSettingSays) {
    // Covers both orders, since switching off before set-up and after it can take different paths
    // through the component.
    for (bool beforeCreation : {true, false}) {
        SCOPED_TRACE(beforeCreation ? "switched off before creation" : "switched off afterwards");
        // A fresh engine and an empty call log per pass, so the count at the end belongs to this
        // pass alone.
        NewEngine();
        device.ClearCalls();
        AudioController& audio = Make(0.0f, beforeCreation);
        if (!beforeCreation) audio.Disable();
        Game::GameManager::SetIsAudioEnabled(true);
        AudioSettings::OnAudioSettingChanged.Raise();
        audio.RequestAudio(AudioType::Success);
        // Tries the button route as well as the direct request. The count below names no clip, so
        // a start by either route would show.
        ExtensionMethod::ClickButton();
        EXPECT_EQ(device.CountCalls(engine::AudioCall::Start), 0);
    }
}

TEST_F(AudioControllerTest, ARegisteredButtonClickPlaysTheClickSound) {
    // The returned reference is not needed: the click goes through a static call that has to find
    // the controller by itself.
    Make(0.0f);
    ExtensionMethod::ClickButton();
    EXPECT_EQ(Plays("click"), 1);
}

TEST_F(AudioControllerTest, TypesWithoutAnEntryAndATestPlayIgnoreTheGate) {
    AudioController& audio = Make(0.0f);
    // PanelOpen has no entry in Make's table, so the request must end quietly without starting
    // anything.
    audio.RequestAudio(AudioType::PanelOpen);
    EXPECT_EQ(device.CountCalls(engine::AudioCall::Start), 0);
    Game::GameManager::SetIsAudioEnabled(false);
    AudioSettings::OnAudioSettingChanged.Raise();
    // AudioTest plays even though the setting is off, unlike RequestAudio; the test hands it a
    // source of its own first.
    audio.testAudioSource = &audio.gameObject().AddComponent<engine::AudioSource>();
    audio.AudioTest(AudioType::Success);
    EXPECT_EQ(Plays("success"), 1);
}

// Lets the battle types share one clip, so "shot" counts their plays together and the cap can be
// measured across types. Success keeps its own clip and serves as the sound outside the cap.
class BattleSoundLimitsTest : public AudioControllerTest {
protected:
    // Every battle sound type on one short clip, with the given window, at most `voices` at once.
    AudioController& MakeBattle(float window, int voices) {
        AudioController* made = nullptr;
        Build([&](engine::Scene& s) {
            auto& c = s.CreateGameObject("AudioController").AddComponent<AudioController>();
            // Relies on the battle types being one unbroken run of enum values from ShotLight to
            // NewTopLevel. A type added after NewTopLevel would get no entry here.
            for (int t = static_cast<int>(AudioType::ShotLight);
                 t <= static_cast<int>(AudioType::NewTopLevel); ++t) {
                c.audioInfos[static_cast<AudioType>(t)] = {&shot, 1.0f, 1.0f, window};
            }
            c.audioInfos[AudioType::Success] = {&success, 1.0f, 1.0f, 0.0f};
            c.maxBattleVoices = voices;
            made = &c;
        });
        Run(0.5f);
        return *made;
    }

    // Longer than the 0.1 second window, so plays of one type overlap and voices pile up until the
    // cap matters.
    engine::AudioClip shot = MakeClip("shot", 0.5f);
};

TEST_F(BattleSoundLimitsTest, AThousandKillsASecondStayWithinEachWindowAndTheVoiceCap) {
    AudioController& audio = MakeBattle(0.1f, 16);
    // One second of a huge crowd: every battle sound asked for every frame.
    int most = 0;
    for (int frame = 0; frame < 60; ++frame) {
        for (int t = static_cast<int>(AudioType::ShotLight);
             t <= static_cast<int>(AudioType::NewTopLevel); ++t) {
            // One request more than the cap for each type, though the window lets at most one of
            // the 17 through in a frame.
            for (int i = 0; i < 17; ++i) audio.RequestAudio(static_cast<AudioType>(t));
        }
        // Read after the requests and before the tick, when the frame's count is at its highest.
        most = std::max(most, audio.BattleVoices());
        runtime->Tick(1.0f / 60.0f);
    }
    EXPECT_LE(most, 16) << "never more than the cap at once";
    // The 11 types start 11 voices in the first frame. Those last 0.5 seconds, so the next round,
    // a little after 0.1 seconds, runs into the cap of 16.
    EXPECT_EQ(most, 16) << "a crowd that loud fills the cap";
    // Each type plays at most once per window: 11 types, a play every 0.1 s (+ a frame) for a
    // second, and the cap cuts that further.
    const int plays = Plays("shot");
    EXPECT_LE(plays, 11 * 10);
    // More plays than the cap has places proves that ended voices free them again within the
    // second.
    EXPECT_GT(plays, 16);
}

TEST_F(BattleSoundLimitsTest, TheCapLeavesTheScreensSoundsAloneAndFreesAsVoicesEnd) {
    AudioController& audio = MakeBattle(0.0f, 4);
    // With no window only the cap can refuse: four of the ten requests start and six are dropped.
    for (int i = 0; i < 10; ++i) audio.RequestAudio(AudioType::ZombieDeath);
    EXPECT_EQ(Plays("shot"), 4);
    EXPECT_EQ(audio.BattleVoices(), 4);
    audio.RequestAudio(AudioType::Success);
    EXPECT_EQ(Plays("success"), 1) << "the end screens' sounds are not battle voices";
    // 0.6 seconds outlasts the 0.5 second clip, so all four places are free again.
    Run(0.6f);  // the clips end
    EXPECT_EQ(audio.BattleVoices(), 0);
    audio.RequestAudio(AudioType::Merge);
    // Four earlier plays plus this one. The six refused requests were not queued, or the count
    // would be higher.
    EXPECT_EQ(Plays("shot"), 5);
}

TEST_F(BattleSoundLimitsTest, TheSoundSettingSwitchesTheBattleSoundsOff) {
    AudioController& audio = MakeBattle(0.0f, 16);
    Game::GameManager::SetIsAudioEnabled(false);
    AudioSettings::OnAudioSettingChanged.Raise();
    audio.RequestAudio(AudioType::ShotHeavy);
    audio.RequestAudio(AudioType::Merge);
    EXPECT_EQ(Plays("shot"), 0);
    Game::GameManager::SetIsAudioEnabled(true);
    AudioSettings::OnAudioSettingChanged.Raise();
    // The total of 1 also shows that the Merge asked for while sound was off did not come back.
    audio.RequestAudio(AudioType::Merge);
    EXPECT_EQ(Plays("shot"), 1);
}

TEST(BattleSoundTypes, TheNewTypesFollowTheFirstFiveAndGunsSoundByTheirLevel) {
    // Stored and asset names keep their numbers: the first five are the screens' sounds.
    EXPECT_EQ(static_cast<int>(AudioType::Fail), 4);
    // Fail and ShotLight stand on either side of the line between screen sounds and battle sounds.
    EXPECT_FALSE(IsBattleSound(AudioType::Fail));
    EXPECT_TRUE(IsBattleSound(AudioType::ShotLight));
    struct Case {
        int level;
        AudioType shot;
    };
    // Tests the edges of each band: up to 2 is light, 3 to 5 medium, 6 and above heavy. Level 40
    // checks that a high level stays in the last band.
    const Case cases[] = {{0, AudioType::ShotLight},  {2, AudioType::ShotLight},
                          {3, AudioType::ShotMedium}, {5, AudioType::ShotMedium},
                          {6, AudioType::ShotHeavy},  {40, AudioType::ShotHeavy}};
    for (const Case& c : cases) EXPECT_EQ(ShotSoundOfLevel(c.level), c.shot) << c.level;
}

TEST(SoundsAssetTest, TheShippedTableLoadsAndNamesOnlySynthesizedClips) {
    Content::RegisterAll();
    // Without the variable the path starts at ".", so the test then has to run from the source
    // root.
    const char* root = std::getenv("MD_SOURCE_DIR");
    auto loaded = LoadSoundsAsset(std::string(root ? root : ".") + "/assets/sounds.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    // Every sound type has its clip, and every battle sound its own window (a crowd of a
    // thousand kills a second must not retrigger one sound every frame).
    EXPECT_EQ(loaded.value().effects.size(), 16u);
    // Checked by itself because ButtonClick is not a battle sound and the loop below passes over
    // it.
    EXPECT_GT(loaded.value().effects.at(AudioType::ButtonClick).window, 0.0f);
    for (const auto& [type, entry] : loaded.value().effects) {
        if (IsBattleSound(type)) {
            EXPECT_GT(entry.window, 0.0f) << AudioTypeName(type);
        }
    }
    EXPECT_EQ(loaded.value().maxBattleVoices, 16);
    EXPECT_FALSE(loaded.value().rotation.empty());
}

TEST(SoundsAssetTest, BadTablesNameTheFileThePathAndWhatWasExpected) {
    Content::RegisterAll();
    struct Case {
        const char* json;
        const char* path;
    };
    // Errors point at the deepest place that can be named: a missing key where it belongs, a bad
    // value at its field, an array element by its index. Rows with an empty music object still
    // expect a path in effects or battleVoices, so those must be reported ahead of anything music
    // may lack. The voice cap must be a whole number above 0.
    const Case cases[] = {
        {"not json", ""},
        {R"({"music":{}})", "/effects"},
        {R"({"effects":{"Boom":{"clip":"click"}},"music":{}})", "/effects/Boom"},
        {R"({"effects":{"ButtonClick":{"clip":"kazoo"}},"music":{}})", "/effects/ButtonClick/clip"},
        {R"({"effects":{"ButtonClick":{"clip":"click","volume":3}},"music":{}})",
         "/effects/ButtonClick/volume"},
        {R"({"effects":{"ButtonClick":{"clip":"click","window":-1}},"music":{}})",
         "/effects/ButtonClick/window"},
        {R"({"effects":{},"music":{"theme":"menu_theme","rotation":[],"ambience":["ambience_1"]}})",
         "/music/rotation"},
        {R"({"effects":{},"music":{"theme":"menu_theme","rotation":["bgm_1"],"ambience":[7]}})",
         "/music/ambience/0"},
        {R"({"effects":{},"battleVoices":0,"music":{}})", "/battleVoices"},
        {R"({"effects":{},"battleVoices":2.5,"music":{}})", "/battleVoices"},
        {R"({"effects":{"Merge":{"clip":"merge","window":"soon"}},"music":{}})",
         "/effects/Merge/window"},
    };
    for (const Case& c : cases) {
        // The second argument is only a label that comes back in the error; the text parsed is the
        // first one.
        auto parsed = ParseSoundsAsset(c.json, "assets/sounds.json");
        ASSERT_FALSE(parsed.ok()) << c.json;
        EXPECT_EQ(parsed.error().file, "assets/sounds.json");
        EXPECT_EQ(parsed.error().path, c.path) << c.json << ": " << parsed.error().ToString();
    }
}

TEST(SoundsAssetTest, ResolvingLeavesOutClipsTheBankLacks) {
    Content::RegisterAll();
    engine::AudioClipBank bank;
    // The bank gets "click" alone, so the "fail" entry below has nothing to resolve to.
    bank.Add(*engine::ClipSynth::Make("click"));
    SoundsAsset asset;
    asset.effects[AudioType::ButtonClick] = {"click", 0.5f, 1.0f, 0.1f};
    asset.effects[AudioType::Fail] = {"fail", 1.0f, 1.0f, 0.0f};
    const AudioDictionary table = ResolveEffects(asset, bank);
    // The entry without a clip is left out altogether rather than kept with a null clip, so users
    // of the table need not test for one.
    ASSERT_EQ(table.size(), 1u);
    // The same pointer, not an equal copy: the table refers to the bank's clip, so the bank must
    // outlive it.
    EXPECT_EQ(table.at(AudioType::ButtonClick).audioClip, bank.Get("click"));
    EXPECT_EQ(ResolveClips({"click", "bgm_9"}, bank).size(), 1u);
}

}  // namespace
