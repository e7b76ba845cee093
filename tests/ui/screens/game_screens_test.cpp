// The game-flow screens and the settings screen on the assembled main scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "services/audio_controller.h"
#include "tests/ui/screens_fixture.h"

namespace {

using Game::GameState;

class GameScreensTest : public ScreensTest {};

// Follows the bar frame by frame through both halves and the pause between them. With halves of 1
// s and frames of 0.3 s, one frame moves the bar by 0.15.
TEST_F(GameScreensTest, LoadingHalvesEndAtFiftyOrALittleAboveAndAtExactlyAHundred) {
    assets.settings.loadingHalfSeconds = 1.0f;
    Launch();
    ASSERT_TRUE(RunUntil(GameState::Loading, 2.0f));
    UI::Panels::LoadingPanel& loading = *screens.loading;
    engine::Slider& slider = *loading.slider;
    engine::Text& percent = *loading.loadingText;
    // A tip too long for one readable line is broken into lines; its words are the tip's.
    const engine::Text& tip = *loading.loadingInfo;
    std::string firstTip = tip.text();
    // Works on a copy with the line breaks turned back into spaces, because the tips in the assets
    // are compared as whole strings.
    std::ranges::replace(firstTip, '\n', ' ');
    EXPECT_TRUE(std::ranges::any_of(
        assets.tips, [&](const UI::Panels::LoadingTip& t) { return t.text == firstTip; }));
    // The tip must fit by its line breaks, not by shrinking below the smallest allowed size. The
    // width is therefore measured at the size really drawn.
    EXPECT_GE(tip.EffectiveFontSize(), tip.bestFitMinSize);
    EXPECT_LE(engine::Text::Measure(tip.text(), tip.fontName, tip.EffectiveFontSize()).x,
              tip.rectTransform()->rect().size.x)
        << tip.text();

    // Frames of a step that does not divide the half evenly: the last one overshoots.
    const float dt = 0.3f;
    float last = 0.0f;
    // Four frames make 1.2 s, enough to end the 1 s half.
    for (int i = 0; i < 4; ++i) {
        runtime->Tick(dt);
        EXPECT_GE(slider.value(), last);
        last = slider.value();
    }
    EXPECT_GE(slider.value(), 0.5f);
    // The last step starts below 0.5 and adds at most 0.3 * 0.5 / 1.0 = 0.15, so the bar ends at
    // 0.65 or less and the label stays below 66.
    EXPECT_LE(slider.value(), 0.5f + dt * 0.5f / 1.0f + 1e-4f);
    const int firstHalfEnd = std::stoi(percent.text());
    EXPECT_GE(firstHalfEnd, 50);
    EXPECT_LT(firstHalfEnd, 66);
    // The pause holds the bar.
    runtime->Tick(0.25f);
    EXPECT_FLOAT_EQ(slider.value(), last);
    // The pause ends inside this frame, and the second half takes its first step in it.
    runtime->Tick(dt);
    EXPECT_GT(slider.value(), 0.5f) << "the second half starts just above one half";
    EXPECT_LE(slider.value(), 0.5f + dt * 0.5f + 1e-4f);
    // From 0.65 the bar goes to 0.8, 0.95 and then stops at 1.0. Four frames are enough even if
    // the second half began with a shorter step, and the loop ends as soon as the state leaves
    // Loading.
    for (int i = 0; i < 4 && gm->CurrentGameState == GameState::Loading; ++i) runtime->Tick(dt);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    EXPECT_EQ(percent.text(), "100%");
    EXPECT_EQ(gm->CurrentGameState, GameState::Menu);
}

TEST_F(GameScreensTest, WithoutTipsTheLoadingScreenShowsNoneAndStillOpensTheMenu) {
    assets.settings.loadingHalfSeconds = 1.0f;
    assets.tips.clear();
    Launch();
    ASSERT_TRUE(RunUntil(GameState::Loading, 2.0f));
    UI::Panels::LoadingPanel& loading = *screens.loading;
    // Ten frames of 0.3 s give 3 s, more than the two halves and the pause need. The text is
    // checked after each frame, so a tip that showed up late would be caught too.
    for (int i = 0; i < 10 && gm->CurrentGameState == GameState::Loading; ++i) {
        runtime->Tick(0.3f);
        EXPECT_EQ(loading.loadingInfo->text(), "");
    }
    EXPECT_EQ(loading.loadingText->text(), "100%");
    EXPECT_EQ(gm->CurrentGameState, GameState::Menu);
}

TEST_F(GameScreensTest, ALoadingScreenHiddenBeforeItsEndNeverOpensTheMenu) {
    assets.settings.loadingHalfSeconds = 1.0f;
    Launch();
    ASSERT_TRUE(RunUntil(GameState::Loading, 2.0f));
    Run(0.5f);
    // Hides the panel about halfway through its first half. The 4 s that follow would have been
    // enough to finish loading, so staying in Loading shows that hiding stopped the routine and
    // did not just cover the screen.
    screens.loading->HidePanel(false);
    Run(4.0f);
    EXPECT_EQ(gm->CurrentGameState, GameState::Loading);
    EXPECT_FALSE(runtime->routines().IsRunning(screens.loading->loadingRoutine()));
}

// Calls the tap handler directly and sets the state by hand, so the result depends on the
// handler's own check of the state and not on whether the button can be reached on screen.
TEST_F(GameScreensTest, ATapToStartOutsideTheMenuAndTheNoConnectionScreenChangesNothing) {
    assets.settings.loadingHalfSeconds = 1.0f;
    Launch();
    auto& tap = *screens.mainMenu->transform()
                     .Find("tapToStart")
                     ->gameObject()
                     .GetComponent<UI::TapToStart>();
    engine::PointerEventData data;
    for (GameState state : {GameState::Intro, GameState::Loading, GameState::Gameplay,
                            GameState::FinishSuccess, GameState::FinishFail}) {
        gm->CurrentGameState = state;
        const bool wasActive = field.gameplayController->IsActive();
        tap.OnPointerDown(data);
        EXPECT_EQ(gm->CurrentGameState, state) << Game::ToString(state);
        EXPECT_EQ(field.gameplayController->IsActive(), wasActive);
        EXPECT_FALSE(gm->HasPendingConnectionRetry());
    }
    // The same handler starts the battle from the menu, which proves that the earlier calls were
    // turned down because of the state.
    gm->CurrentGameState = GameState::Menu;
    tap.OnPointerDown(data);
    EXPECT_EQ(gm->CurrentGameState, GameState::Gameplay);
}

TEST_F(GameScreensTest, RetryKeepsTheLevelAndPassAdvancesItBeforeTheMenuOpens) {
    LaunchToMenu();
    // levelAfter is written as if the case began on level 1; the checks shift it by the real
    // starting level. For Pass from level 1 that is 1 + 2 - 1 = 2.
    struct Case {
        const char* button;
        int levelAfter;
        int failRewarded;
    };
    const Case cases[] = {{"retryButton", 1, 0}, {"failPassButton", 2, 1}};
    // Both cases run in one launched game, so each must end back in the menu for the next to start
    // a battle.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int level = Save::LevelSaveData::GetLevel();
        Tap("startBattleButton");
        ASSERT_EQ(gm->CurrentGameState, GameState::Gameplay);
        field.gameplayController->FinishGameplay(false, 0.0f);
        Step(2);
        ASSERT_EQ(gm->CurrentGameState, GameState::FinishFail);
        EXPECT_EQ(Shown(), R"(["FinishFailPanel"])");
        Run(0.3f);
        Tap(c.button);
        // Checked right after the tap and again once the menu is open: the level must already be
        // right before the menu appears, and opening the menu must not move it again.
        EXPECT_EQ(Save::LevelSaveData::GetLevel(), level + c.levelAfter - 1);
        ASSERT_TRUE(RunUntil(GameState::Menu, 1.0f));
        Run(1.0f);
        EXPECT_EQ(Shown(), R"(["MenuPanel"])");
        EXPECT_EQ(Save::LevelSaveData::GetLevel(), level + c.levelAfter - 1);
        EXPECT_EQ(DesignEvents("FailRewarded"), c.failRewarded);
    }
}

TEST_F(GameScreensTest, ADoubleTapOnPassSkipsOneLevelOnly) {
    LaunchToMenu();
    Tap("startBattleButton");
    field.gameplayController->FinishGameplay(false, 0.0f);
    Step(2);
    // Two direct calls with no frame between them leave no time for the screen to close, so Pass
    // itself has to ignore the second. Otherwise the level would reach 3 and the reward event
    // would be sent twice.
    screens.finishFail->Pass();
    screens.finishFail->Pass();
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
    EXPECT_EQ(DesignEvents("FailRewarded"), 1);
}

TEST_F(GameScreensTest, TheResultScreensPlayTheirSounds) {
    LaunchToMenu();
    // Drops the sounds of the launch, so the counts below cover only the two battles and the taps
    // around them.
    device.ClearCalls();
    Tap("startBattleButton");
    field.gameplayController->FinishGameplay(false, 0.0f);
    Step(2);
    EXPECT_EQ(device.CountCalls(engine::AudioCall::Start, "fail"), 1);
    Tap("retryButton");
    ASSERT_TRUE(RunUntil(GameState::Menu, 1.0f));
    Run(1.2f);
    Tap("startBattleButton");
    field.gameplayController->FinishGameplay(true, 0.0f);
    Step(2);
    EXPECT_EQ(device.CountCalls(engine::AudioCall::Start, "success"), 1);
    // Three buttons are tapped in all; the check asks only for a lower bound.
    EXPECT_GE(device.CountCalls(engine::AudioCall::Start, "click"), 2);
}

TEST_F(GameScreensTest, TheMultiplierOpensOnlyAfterTheLastPartHasPoppedIn) {
    LaunchToMenu();
    Tap("startBattleButton");
    field.gameplayController->FinishGameplay(true, 0.0f);
    Step(2);
    ASSERT_EQ(gm->CurrentGameState, GameState::FinishSuccess);
    UI::PanelAnimator& animator = *screens.finishSuccess->panelAnimator;
    const size_t n = animator.animatedTransforms.size();
    ASSERT_GE(n, 3u);
    // One pop plus one delay for each part. The first check comes 0.1 s before this time and the
    // second 0.05 s after it, so the multiplier has to open within that narrow window.
    const float end = animator.individualAnimationDuration +
                      animator.delayBetweenAnimations * static_cast<float>(n);
    Run(end - 0.1f);
    EXPECT_FALSE(screens.rewardMultiplier->gameObject().activeSelf());
    engine::Transform* last = animator.animatedTransforms.back().Get();
    EXPECT_TRUE(engine::tween::IsTweening(last->Id())) << "the last part is still popping in";
    Run(0.15f);
    EXPECT_TRUE(screens.rewardMultiplier->gameObject().activeSelf());
    EXPECT_NEAR(last->localScale().x, 1.0f, 1e-3f);
}

// Sound needs both the level's switch and the player's setting. The setting is turned off and on
// again here, so the silence can only come from the level's switch.
TEST_F(GameScreensTest, ALevelWithTheAudioServiceOffPlaysNoEffectWhateverTheSettingSays) {
    tuning->level1->isAudioServiceActive = false;
    LaunchToMenu();
    EXPECT_FALSE(screens.audio->CanPlay());
    Tap("settingsButton");
    Tap("soundToggle");
    Run(0.3f);
    Tap("soundToggle");
    EXPECT_TRUE(Game::GameManager::IsAudioEnabled());
    Tap("settingsBackButton");
    Tap("startBattleButton");
    field.gameplayController->FinishGameplay(true, 0.0f);
    Step(2);
    // The recorded calls are not cleared in this test, so zero covers the taps in the settings
    // screen as well as the battle.
    EXPECT_EQ(device.CountCalls(engine::AudioCall::Start, "click"), 0);
    EXPECT_EQ(device.CountCalls(engine::AudioCall::Start, "success"), 0);
}

// Each test starts in the menu of a freshly launched game, with the settings screen still closed.
class SettingsScreenTest : public ScreensTest {
protected:
    void SetUp() override {
        LaunchToMenu();
        settings = screens.settings.Get();
    }
    // Walks down the scene by name from the settings screen. The results are used without a null
    // check, so the names must match the scene. It also works while the screen is hidden.
    engine::Image& Icon(const char* toggle) {
        return *screens.settings->transform()
                    .Find("SettingsWindow")
                    ->Find(toggle)
                    ->Find("Icon")
                    ->gameObject()
                    .GetComponent<engine::Image>();
    }
    UI::Panels::SettingsPanel* settings = nullptr;
};

TEST_F(SettingsScreenTest, TheMenusSettingsButtonShowsThenHidesTheScreen) {
    EXPECT_FALSE(settings->gameObject().activeSelf());
    Tap("settingsButton");
    EXPECT_TRUE(settings->IsShown());
    EXPECT_EQ(Shown(), R"(["MenuPanel","SettingsPanel"])");
    // The same toggle closes the screen, and it must be inactive at once, with no frames run in
    // between.
    screens.menuTopBar->ToggleSettings();
    EXPECT_FALSE(settings->IsShown());
    EXPECT_FALSE(settings->gameObject().activeSelf());
}

// The screen is not opened first: its icons and button colours must already match the stored
// settings after the launch.
TEST_F(SettingsScreenTest, AFreshInstallShowsBothTogglesOn) {
    EXPECT_EQ(Icon("vibrationToggle").color, settings->vibrationOnSprite.color);
    EXPECT_EQ(Icon("soundToggle").spriteName, settings->audioOnSprite.spriteName);
    EXPECT_EQ(settings->vibrationButton->GetComponent<engine::Image>()->color,
              settings->buttonActive.color);
    EXPECT_EQ(settings->audioButton->GetComponent<engine::Image>()->color,
              settings->buttonActive.color);
}

TEST_F(SettingsScreenTest, SwitchingVibrationOnGivesOneLightTapAndOffGivesNone) {
    Tap("settingsButton");
    // Forgets the tap of the settings button, so only the toggle's own presses are counted.
    haptics->played.clear();
    Tap("vibrationToggle");
    EXPECT_FALSE(Game::GameManager::IsVibrationEnabled());
    EXPECT_EQ(Icon("vibrationToggle").color, settings->vibrationOffSprite.color);
    EXPECT_EQ(settings->vibrationButton->GetComponent<engine::Image>()->color,
              settings->buttonDeactive.color);
    // The button's own press tap is the only one while switching off.
    const size_t pressTaps = haptics->played.size();
    Run(0.3f);
    Tap("vibrationToggle");
    EXPECT_TRUE(Game::GameManager::IsVibrationEnabled());
    // Two presses, plus one extra tap for switching on. If a press gives one tap, that makes 2 * 1
    // + 1 = 3. The extra one comes last.
    EXPECT_EQ(haptics->played.size(), 2 * pressTaps + 1);
    EXPECT_EQ(haptics->played.back(), engine::HapticType::LightImpact);
}

TEST_F(SettingsScreenTest, EachSoundToggleRaisesTheChangeOnceAndSilencesTheEffects) {
    Tap("settingsButton");
    int changes = 0;
    // The event belongs to the class and outlives this test, while the handler refers to a local
    // counter, so it must be unsubscribed before the test ends.
    auto handle = UI::Panels::SettingsPanel::OnAudioSettingChanged.Subscribe([&] { ++changes; });
    Tap("soundToggle");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Game::GameManager::IsAudioEnabled());
    EXPECT_EQ(Icon("soundToggle").spriteName, "speaker_off");
    EXPECT_FALSE(screens.audio->IsEnabled());
    device.ClearCalls();
    Run(0.3f);
    // Any button would do here; the tap only shows that a press no longer clicks once the sound is
    // off.
    Tap("privacyButton");
    EXPECT_EQ(device.CountCalls(engine::AudioCall::Start, "click"), 0);
    Run(0.3f);
    Tap("soundToggle");
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(screens.audio->IsEnabled());
    UI::Panels::SettingsPanel::OnAudioSettingChanged.Unsubscribe(handle);
}

TEST_F(SettingsScreenTest, ThePrivacyButtonOpensTheConfiguredAddressOnlyIfItIsAWebAddress) {
    Tap("settingsButton");
    Tap("privacyButton");
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_EQ(urls->opened[0], assets.settings.privacyPolicyUrl);
    // Set directly on the panel, past the parser that reads the settings file, so this tests the
    // check made at the press itself. The count stays at one because nothing further is opened.
    settings->privacyPolicyUrl = "file:///etc/passwd";
    Run(0.3f);
    Tap("privacyButton");
    EXPECT_EQ(urls->opened.size(), 1u);
}

TEST_F(SettingsScreenTest, TheBackButtonHidesTheScreenAndRaisesItsHiddenEvent) {
    Tap("settingsButton");
    int hidden = 0;
    auto handle = settings->OnPanelHidden.Subscribe([&] { ++hidden; });
    Tap("settingsBackButton");
    // The event is raised during the tap itself, exactly once, without waiting for a hiding
    // animation.
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(settings->IsShown());
    EXPECT_FALSE(settings->gameObject().activeSelf());
    settings->OnPanelHidden.Unsubscribe(handle);
}

// Needs no scene: it calls the two parsers directly and checks that bad input comes back as an
// error.
TEST(ScreensAssetsTest, BadScreenSettingsAndTipsNameThePath) {
    struct Case {
        const char* json;
        const char* path;
    };
    // The path names the offending key, also for an unknown one such as a misspelling. It is empty
    // when the text is refused as a whole: broken JSON, a number too large for a double, or
    // nesting so deep that it is turned down before fadeType is looked at.
    const Case settingsCases[] = {
        {R"({"privacyPolicyUrl":"javascript:void"})", "/privacyPolicyUrl"},
        {R"({"privacyPolicyUrl":7})", "/privacyPolicyUrl"},
        {R"({"loadingHalfSeconds":-1})", "/loadingHalfSeconds"},
        {R"({"fadeType":"Spin"})", "/fadeType"},
        {"{", ""},
        {R"({"fadeTyp":"Grow"})", "/fadeTyp"},
        {R"({"loadingHalfSeconds":1e400})", ""},
        {R"({"fadeType":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["Grow"]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
         ""},
    };
    for (const Case& c : settingsCases) {
        auto parsed = UI::ParseScreensSettings(c.json, "assets/ui.json");
        ASSERT_FALSE(parsed.ok()) << c.json;
        EXPECT_EQ(parsed.error().path, c.path) << parsed.error().ToString();
    }
    // Covers empty texts, a wrong or extra top-level key, an unknown key inside a tip and a tip
    // without its phrase. Only the failure is checked here, not the path.
    for (const char* tips :
         {R"({"tips":["ok",""]})", R"({"tip":["x"]})", R"({"tips":[],"extra":1})",
          R"({"tips":[{"phrase":"TipA","text":"x","colour":"red"}]})", R"({"tips":[{"text":"x"}]})",
          R"({"tips":[{"phrase":"TipA","text":""}]})"}) {
        EXPECT_FALSE(UI::ParseTips(tips, "assets/tips.json").ok()) << tips;
    }
    // No tips at all is allowed: the loading screen then shows none.
    auto none = UI::ParseTips(R"({"tips":[]})", "assets/tips.json");
    ASSERT_TRUE(none.ok()) << none.error().ToString();
    EXPECT_TRUE(none.value().empty());
    // A file may leave keys out: the privacy address is missing here and the settings are still
    // accepted.
    auto ok =
        UI::ParseScreensSettings(R"({"loadingHalfSeconds":2,"fadeType":"Grow"})", "assets/ui.json");
    ASSERT_TRUE(ok.ok());
    EXPECT_FLOAT_EQ(ok.value().loadingHalfSeconds, 2.0f);
    // No tips is allowed: the loading screen then shows none.
    auto noTips = UI::ParseTips(R"({"tips":[]})", "assets/tips.json");
    ASSERT_TRUE(noTips.ok()) << noTips.error().ToString();
    EXPECT_TRUE(noTips.value().empty());
    EXPECT_EQ(ok.value().fadeType, UI::Panels::FadePanel::FadeType::Grow);
}

}  // namespace
