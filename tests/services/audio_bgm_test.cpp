/*
 * Runs a BGMController through simulated time and checks which clip sounds, and how loudly, as the
 * game state and the sound setting change. Make puts the manager, the source and the controller on
 * one object; ChangeTo and SetSound store a new value and then raise its event, and Run lets the
 * fades and the rotation proceed. The stored track index decides which track follows the theme. A
 * second fixture reuses all this with lazily made clips to show that the schedule needs only their
 * lengths.
 */
#include "services/bgm_controller.h"

#include <gtest/gtest.h>

#include "core/event_manager.h"
#include "core/game_manager.h"
#include "engine/audio/clip_synth.h"
#include "persistence/player_pref_keys.h"
#include "services/audio_controller.h"
#include "sound_services_fixture.h"

namespace {

using Game::GameState;

class BGMControllerTest : public SoundServicesTest {
protected:
    void Make() {
        Build([&](engine::Scene& s) {
            auto& go = s.CreateGameObject("Music");
            gm = &go.AddComponent<Game::GameManager>();
            source = &go.AddComponent<engine::AudioSource>();
            // Keeps the source silent until the controller starts it, so what the tests hear is
            // the controller's choice.
            source->playOnAwake = false;
            music = &go.AddComponent<BGMController>();
            music->audioSource = source;
            music->gameManager = gm;
            music->mainBGMClip = &theme;
            music->BGMClips = {&track0, &track1, &track2};
            music->ambianceClips = {&ambience};
        });
        runtime->Tick(0.05f);  // first frame: the state machine moves to Intro
    }

    // The new state is stored before the event is raised, so a listener that reads the manager
    // already sees it.
    void ChangeTo(GameState state) {
        const GameState old = gm->CurrentGameState;
        gm->CurrentGameState = state;
        Game::EventManager::OnGameStateChanged(old, state);
    }

    void SetSound(bool on) {
        Game::GameManager::SetIsAudioEnabled(on);
        AudioSettings::OnAudioSettingChanged.Raise();
    }

    // Null for a paused source as well, although its clip is still set; tests that must tell
    // paused from cleared look at source->clip.
    const engine::AudioClip* Playing() const {
        return source->isPlaying() ? source->clip : nullptr;
    }

    // Long enough for the ten-second fade-in and the ten-second fade-out to run without
    // overlapping.
    engine::AudioClip theme = MakeClip("theme", 30.0f);
    engine::AudioClip track0 = MakeClip("track0", 25.0f);
    engine::AudioClip track1 = MakeClip("track1", 25.0f);
    engine::AudioClip track2 = MakeClip("track2", 25.0f);
    engine::AudioClip ambience = MakeClip("ambience", 8.0f);
    Game::GameManager* gm = nullptr;
    engine::AudioSource* source = nullptr;
    BGMController* music = nullptr;
};

TEST_F(BGMControllerTest, TheMenuThemeFadesInThenHandsOverToTheNextRotationTrack) {
    Make();
    ChangeTo(GameState::Menu);
    Run(1.05f);  // the 1-s fade-out of the silence before it
    ASSERT_EQ(Playing(), &theme);
    EXPECT_NEAR(source->volume, 0.0f, 0.01f);
    Run(5.0f);
    // The volume is at 0.5 ten seconds after the start, so at five it must be on its way.
    EXPECT_GT(source->volume, 0.2f);
    EXPECT_LT(source->volume, 0.5f);
    Run(5.0f);
    EXPECT_NEAR(source->volume, 0.5f, 1e-3f);
    // 10 s before its end the theme starts fading out; the next track starts when it is silent.
    Run(10.5f);
    // About 20.5 s into the 30 s theme, just past the 20 s mark where the fade-out begins.
    EXPECT_EQ(Playing(), &theme);
    EXPECT_LT(source->volume, 0.5f);
    Run(9.0f);
    EXPECT_EQ(Playing(), &theme);
    // Brings the theme's time from about 29.5 s to 31 s, past its end.
    Run(1.5f);
    EXPECT_EQ(Playing(), &track1) << "the track after the stored index 0";
    EXPECT_EQ(PlayerPrefKeys::GetBGMClipIndex(), 1);
    // Accepts volumes up to 0.11, since the new track has only just begun to fade in.
    EXPECT_NEAR(source->volume, 0.05f, 0.06f);
}

TEST_F(BGMControllerTest, AStoredIndexAtOrPastTheEndWrapsToTheFirstTrack) {
    // With three tracks the last index is 2, so the next one wraps to 0. 7 and -3 lie outside the
    // list and must lead to track 0 as well, not to a read out of bounds.
    for (int stored : {2, 7, -3}) {
        SCOPED_TRACE(stored);
        NewEngine();
        PlayerPrefKeys::SetBGMClipIndex(stored);
        Make();
        ChangeTo(GameState::Menu);
        // One second of fade-out, the 30 s theme and about half a second more, so the next track
        // has just begun.
        Run(1.05f + 20.0f + 10.5f);
        EXPECT_EQ(Playing(), &track0);
        EXPECT_EQ(PlayerPrefKeys::GetBGMClipIndex(), 0);
    }
}

TEST_F(BGMControllerTest, ABattleFadesTheMusicOutAndStartsAQuietAmbience) {
    Make();
    ChangeTo(GameState::Menu);
    Run(12.0f);
    ChangeTo(GameState::Gameplay);
    // Halfway through the one-second fade-out the theme is still playing, only quieter; after 0.6
    // s more the ambience has replaced it.
    Run(0.5f);
    EXPECT_EQ(Playing(), &theme);
    EXPECT_GT(source->volume, 0.0f);
    EXPECT_LT(source->volume, 0.5f);
    Run(0.6f);
    ASSERT_EQ(Playing(), &ambience);
    Run(5.0f);
    // The ambience settles at 0.1, against 0.5 for the music.
    EXPECT_NEAR(source->volume, 0.1f, 1e-3f);
    EXPECT_TRUE(source->loop);
    // Any other state fades out to silence.
    ChangeTo(GameState::FinishSuccess);
    Run(1.1f);
    EXPECT_EQ(Playing(), nullptr);
    // Playing() would also be null for a paused source; this shows that the clip was let go.
    EXPECT_EQ(source->clip, nullptr);
}

TEST_F(BGMControllerTest, SoundSwitchedOnDuringABattleThatBeganSilentStaysSilent) {
    Make();
    SetSound(false);
    ChangeTo(GameState::Gameplay);
    Run(2.0f);
    SetSound(true);
    // Far longer than the one-second fade, so a late start of the ambience would show.
    Run(6.0f);
    EXPECT_EQ(Playing(), nullptr);
    ChangeTo(GameState::Menu);
    Run(1.1f);
    EXPECT_EQ(Playing(), &theme);
}

TEST_F(BGMControllerTest, SwitchingSoundOffPausesTheTrackAndItsRotationAndOnResumes) {
    Make();
    ChangeTo(GameState::Menu);
    Run(15.0f);
    const float at = source->time();
    SetSound(false);
    EXPECT_FALSE(source->isPlaying());
    // With the 15 s already run this passes the theme's 30 s, so a schedule that kept counting
    // would have moved to the next track.
    Run(30.0f);
    EXPECT_EQ(source->clip, &theme) << "the rotation waits while sound is off";
    SetSound(true);
    EXPECT_TRUE(source->isPlaying());
    // Playback goes on from where it paused instead of starting over.
    EXPECT_NEAR(source->time(), at, 0.2f);
}

TEST_F(BGMControllerTest, SwitchingSoundOnInTheMenuForTheFirstTimeStartsTheTheme) {
    Game::GameManager::SetIsAudioEnabled(false);
    Make();
    ChangeTo(GameState::Menu);
    Run(2.0f);
    EXPECT_EQ(Playing(), nullptr);
    SetSound(true);
    // No time passes after the switch, so the theme has to start within the event itself.
    EXPECT_EQ(Playing(), &theme);
}

// The game's own clips are lazy: the rotation schedules by their lengths, known before any
// sample is made, and a run that never hears them (this device records, it does not mix) never
// makes them.
class LazyMusicTest : public BGMControllerTest {
protected:
    // Seconds of menu until the theme gives way to the next rotation track.
    float SecondsToHandOver() {
        ChangeTo(GameState::Menu);
        float elapsed = 0.0f;
        bool started = false;
        // The started flag is needed because nothing plays during the first second; without it the
        // loop would end at once. The 300 s cap ends the loop if the theme never gives way.
        while (elapsed < 300.0f && (!started || Playing() == music->mainBGMClip)) {
            Run(0.05f);
            elapsed += 0.05f;
            started = started || Playing() == music->mainBGMClip;
        }
        return elapsed;
    }
};

TEST_F(LazyMusicTest, TheRotationFollowsTheLazyClipsLengthsWithoutMakingThem) {
    // The schedule with made clips of known length.
    Make();
    // Taking off the theme's length leaves only the fixed delay around it, which can be compared
    // between themes of different lengths.
    const float madeHandOver = SecondsToHandOver() - theme.length();
    ASSERT_EQ(Playing(), &track1);

    auto lazyTheme = *engine::ClipSynth::MakeLazy("menu_theme");
    auto bgm1 = *engine::ClipSynth::MakeLazy("bgm_1");
    auto bgm2 = *engine::ClipSynth::MakeLazy("bgm_2");
    auto bgm3 = *engine::ClipSynth::MakeLazy("bgm_3");
    auto wind = *engine::ClipSynth::MakeLazy("ambience_1");
    // The fade-out starts 10 s before the end, so a shorter theme would not follow the same
    // schedule.
    ASSERT_GT(lazyTheme.length(), 10.0f);
    NewEngine();
    // The first run stored index 1; without this reset the rotation would go on to bgm_3.
    PlayerPrefKeys::SetBGMClipIndex(0);
    Make();
    // The clips are swapped before the change to Menu, so the theme has not been started yet.
    music->mainBGMClip = &lazyTheme;
    music->BGMClips = {&bgm1, &bgm2, &bgm3};
    music->ambianceClips = {&wind};
    const float lazyHandOver = SecondsToHandOver() - lazyTheme.length();
    EXPECT_EQ(Playing(), &bgm2) << "the track after the stored index 0";
    EXPECT_EQ(PlayerPrefKeys::GetBGMClipIndex(), 1);
    // The same offset from the end of the theme, whatever its length.
    EXPECT_NEAR(lazyHandOver, madeHandOver, 0.1f);
    // bgm_2 runs its own length before bgm_3 follows.
    Run(bgm2.length() - 1.0f);
    // About a second before the track's end; the two seconds that follow carry it past.
    EXPECT_EQ(Playing(), &bgm2);
    Run(2.0f);
    EXPECT_EQ(Playing(), &bgm3);
    EXPECT_EQ(PlayerPrefKeys::GetBGMClipIndex(), 2);
    for (const engine::AudioClip* c : {&lazyTheme, &bgm1, &bgm2, &bgm3, &wind}) {
        EXPECT_FALSE(c->ready()) << c->name();
    }
}

}  // namespace
