/*
 * Drives the panel manager through the game's states on a running engine, with bare panels in
 * place of the designed screens. Launch builds the scene, wires panels, fade, start button and
 * game manager together and ticks once; it has to come first, since the fixture's pointers are
 * null until then. The tests then change the state through the game manager, or raise the change
 * event directly, and read the outcome from the panels' shown flags and from a log of their shown
 * and hidden events. Plain changes show at once, while fades, slides and alpha routines need
 * further ticks.
 */
#include "ui/screens/ui_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/platform/analytics.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/reachability.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "services/extension_method.h"
#include "ui/screens/fade_panel.h"

namespace {

using Game::GameState;
using UI::UIPanel;

// Satisfies the game manager's need for a flow but does nothing, so a battle here is only a change
// of state and panels.
class StandInFlow : public Game::GameplayFlow {
public:
    void StartGameplay() override {}
    void RetryGameplay() override {}
    void NextLevel() override {}
};

// The panel manager with plain panels, a shutter fade and the state machine.
class UIManagerTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    // This order is also the order in which ShownNames reports, so expected lists must follow it:
    // "gameplay" before "currency".
    const std::vector<std::string> kNames = {"intro",   "loading", "menu",         "gameplay",
                                             "success", "fail",    "noConnection", "currency"};

    UIManagerTest() {
        // Each test gets a new store in memory, so no saved value passes from one test to the next
        // or to disk.
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        engine::SetAnalyticsService(std::make_unique<engine::RecordingAnalytics>());
        engine::SetReachabilityService(std::make_unique<engine::FakeReachability>());
    }
    ~UIManagerTest() override {
        // The engine goes first, so the scene's objects are destroyed while the services they may
        // use are still set.
        runtime.reset();
        engine::SetReachabilityService(nullptr);
        engine::SetAnalyticsService(nullptr);
    }

    // The world keeps the scene builder as a callback, so the transitions are captured by value
    // and not by a reference to the parameter. Pairs listed in them are faded; without any, every
    // change is immediate.
    void Launch(std::vector<Game::PanelTransition> fades = {}) {
        runtime = std::make_unique<engine::Engine>();
        runtime->world().RegisterScene("Main", [this, fades](engine::Scene& scene) {
            auto& go = scene.CreateGameObject("GameManager");
            auto& flow = go.AddComponent<StandInFlow>();
            gm = &go.AddComponent<Game::GameManager>();
            gm->gameplayController = &flow;
            gm->fadeTransitionList = fades;
            engine::Canvas& canvas = engine::CreateCanvas("Canvas");
            for (const std::string& name : kNames) {
                // The width of 1080 is the distance a panel slides, which the slide test below
                // checks.
                engine::RectTransform& rt =
                    engine::CreateUIObject(name, canvas.transform(), {1080.0f, 1920.0f});
                rt.gameObject().AddComponent<engine::CanvasGroup>();
                UIPanel& panel = rt.gameObject().AddComponent<UIPanel>();
                panels[name] = &panel;
                // Subscribed before the first tick, so the log also holds what happens at
                // start-up; a test interested only in later events clears it first.
                panel.OnPanelShown.Subscribe([this, name] { log.push_back("shown " + name); });
                panel.OnPanelHidden.Subscribe([this, name] { log.push_back("hidden " + name); });
            }
            engine::Canvas& fadeCanvas = engine::CreateCanvas("FadeCanvas", 100);
            engine::RectTransform& fadeRoot =
                engine::CreateUIObject("Fade", fadeCanvas.transform());
            fadeRoot.Stretch();
            auto& group = fadeRoot.gameObject().AddComponent<engine::CanvasGroup>();
            // The fade starts clear and lets taps through, as if its shutters were open.
            group.alpha = 0.0f;
            group.blocksRaycasts = false;
            fade = &fadeRoot.gameObject().AddComponent<UI::Panels::FadePanel>();
            fade->fadeType = UI::Panels::FadePanel::FadeType::HorizontalFade;
            start =
                &engine::CreateButton("startBattleButton", canvas.transform(), {200.0f, 100.0f});
            // The manager comes last because it needs all the others, and its references are set
            // before Launch ticks for the first time.
            manager = &scene.CreateGameObject("UIManager").AddComponent<UI::UIManager>();
            manager->introPanel = panels["intro"];
            manager->loadingPanel = panels["loading"];
            manager->menuPanel = panels["menu"];
            manager->gameplayPanel = panels["gameplay"];
            manager->finishSuccessPanel = panels["success"];
            manager->finishFailPanel = panels["fail"];
            manager->noConnectionPanel = panels["noConnection"];
            manager->currencyPanel = panels["currency"];
            manager->fadePanel = fade;
            manager->startBattle = start;
            manager->gameManager = gm;
        });
        runtime->world().LoadScene("Main");
        runtime->Tick(kDt);
    }

    void Run(float seconds) {
        // Adding a half rounds to the nearest tick, so 0.2 seconds gives 12 ticks even if the
        // division falls just short of 12.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) runtime->Tick(kDt);
    }

    // Also checks that a panel calling itself shown has an active object, so each test using this
    // covers that rule too.
    std::vector<std::string> ShownNames() const {
        std::vector<std::string> out;
        for (const std::string& name : kNames) {
            const UIPanel* p = panels.at(name);
            if (p->IsShown()) {
                EXPECT_TRUE(p->gameObject().activeSelf()) << name << " is shown but inactive";
                out.push_back(name);
            }
        }
        return out;
    }

    void Go(GameState state) { gm->ChangeCurrentGameState(state); }

    std::unique_ptr<engine::Engine> runtime;
    // The pointers from here to the panels belong to the scene and are valid only while the
    // runtime lives.
    Game::GameManager* gm = nullptr;
    UI::UIManager* manager = nullptr;
    UI::Panels::FadePanel* fade = nullptr;
    engine::Button* start = nullptr;
    std::map<std::string, UIPanel*> panels;
    // Entries read "shown menu" or "hidden menu", in the order in which the events came.
    std::vector<std::string> log;
};

using Names = std::vector<std::string>;

TEST_F(UIManagerTest, StartUpHidesEveryListedScreenOnceButLeavesTheIntroUp) {
    Launch();
    EXPECT_EQ(gm->CurrentGameState, GameState::Intro);
    EXPECT_EQ(ShownNames(), Names{"intro"});
    std::map<std::string, int> hidden;
    for (const std::string& entry : log) {
        // rfind from position 0 tests for a prefix, and 7 is the length of "hidden ", so "hidden
        // loading" counts for "loading".
        if (entry.rfind("hidden ", 0) == 0) ++hidden[entry.substr(7)];
    }
    // count leaves the map as it is, whereas indexing would add the intro with a zero.
    EXPECT_EQ(hidden.count("intro"), 0u);
    for (const char* screen : {"loading", "menu", "gameplay", "success", "fail", "noConnection"}) {
        EXPECT_EQ(hidden[screen], 1) << screen;
    }
    EXPECT_GE(hidden["currency"], 1)
        << "hidden at start-up and by every change that is not a battle";
    EXPECT_EQ(manager->allPanels().size(), 7u);
}

TEST_F(UIManagerTest, EachStateShowsItsOneScreen) {
    Launch();
    // Gameplay is missing because it shows two panels and has its own test below. Intro comes
    // last, so it is reached by a real change and not just left over from the launch.
    const std::pair<GameState, const char*> cases[] = {
        {GameState::Loading, "loading"},           {GameState::Menu, "menu"},
        {GameState::FinishSuccess, "success"},     {GameState::FinishFail, "fail"},
        {GameState::NoConnection, "noConnection"}, {GameState::Intro, "intro"},
    };
    for (const auto& [state, name] : cases) {
        Go(state);
        EXPECT_EQ(ShownNames(), Names{name}) << Game::ToString(state);
    }
}

TEST_F(UIManagerTest, TheCurrencyPanelComesWithTheBattleAndGoesAfterIt) {
    Launch();
    Go(GameState::Menu);
    Go(GameState::Gameplay);
    EXPECT_EQ(ShownNames(), (Names{"gameplay", "currency"}));
    Go(GameState::FinishSuccess);
    EXPECT_EQ(ShownNames(), Names{"success"});
}

TEST_F(UIManagerTest, NoneHidesEveryScreenAndTheCurrencyPanel) {
    Launch();
    Go(GameState::Gameplay);
    Go(GameState::None);
    EXPECT_TRUE(ShownNames().empty());
}

TEST_F(UIManagerTest, AFadedPairKeepsTheOldScreenUntilTheShuttersHaveClosed) {
    Launch({{GameState::Loading, GameState::Menu}});
    Go(GameState::Loading);
    // Subscribed after the change to Loading, so only the faded change can be recorded.
    std::vector<std::pair<GameState, GameState>> announced;
    auto handle = Game::EventManager::GameStateChanged.Subscribe(
        [&](GameState from, GameState to) { announced.emplace_back(from, to); });
    Go(GameState::Menu);
    // The state itself changes at once; the swap of screens and the announcement wait for the
    // shutters, so during the fade the current state is ahead of what the player sees.
    EXPECT_EQ(gm->CurrentGameState, GameState::Menu);
    Run(0.2f);
    EXPECT_EQ(ShownNames(), Names{"loading"});
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(fade->IsCovering());
    // Between 0.2 and 0.3 seconds the shutters have met, and the swap and the single announcement
    // have both happened behind them.
    Run(0.1f);
    EXPECT_EQ(ShownNames(), Names{"menu"});
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::make_pair(GameState::Loading, GameState::Menu));
    Run(0.4f);
    EXPECT_FALSE(fade->IsCovering());
    // The event is static and outlives the test, while the handler refers to a local list, so it
    // must be removed.
    Game::EventManager::GameStateChanged.Unsubscribe(handle);
}

TEST_F(UIManagerTest, ReopeningTheShownScreenHidesItFirst) {
    Launch();
    Go(GameState::Menu);
    log.clear();
    // Raised directly, with the same state on both sides, so the manager's handling is tested
    // without the game manager. The log must show the menu hidden before it is shown again.
    Game::EventManager::OnGameStateChanged(GameState::Menu, GameState::Menu);
    EXPECT_EQ(log, (Names{"hidden currency", "hidden menu", "shown menu"}));
    EXPECT_EQ(ShownNames(), Names{"menu"});
}

TEST_F(UIManagerTest, AStateOutsideTheEnumerationHidesEveryScreen) {
    Launch();
    Go(GameState::Menu);
    // The cast makes a value that no enumerator has; the manager must still clear the old screen
    // and not leave the menu up.
    Game::EventManager::OnGameStateChanged(GameState::Menu, static_cast<GameState>(42));
    EXPECT_TRUE(ShownNames().empty());
}

TEST_F(UIManagerTest, TheStartButtonStartsABattleFromTheMenuWithOneClickSound) {
    Launch();
    int clicks = 0;
    auto handle = ExtensionMethod::OnButtonClicked.Subscribe([&] { ++clicks; });
    Go(GameState::Menu);
    // Raises the button's event without a pointer. The manager has wired both the battle start and
    // the click sound to it, and the count of 1 shows the sound was registered once.
    start->onClick.Raise();
    EXPECT_EQ(gm->CurrentGameState, GameState::Gameplay);
    EXPECT_EQ(clicks, 1);
    ExtensionMethod::OnButtonClicked.Unsubscribe(handle);
}

// Registering does not look for an earlier registration, so code that sets up a button must do it
// once or the player hears two clicks.
TEST_F(UIManagerTest, AButtonRegisteredTwiceRaisesTheClickTwice) {
    Launch();
    engine::Button& button =
        engine::CreateButton("twice", panels["menu"]->transform(), {10.0f, 10.0f});
    ExtensionMethod::PlayButtonClickSound(button);
    ExtensionMethod::PlayButtonClickSound(button);
    int clicks = 0;
    auto handle = ExtensionMethod::OnButtonClicked.Subscribe([&] { ++clicks; });
    button.onClick.Raise();
    EXPECT_EQ(clicks, 2);
    ExtensionMethod::OnButtonClicked.Unsubscribe(handle);
}

TEST_F(UIManagerTest, APanelSlidesInFromTheRightOverAQuarterSecond) {
    Launch();
    UIPanel& panel = *panels["menu"];
    auto* rect = panel.GetComponent<engine::RectTransform>();
    // The height of 300 is there to be lost: the move must put y back to 0 as well as slide x.
    rect->SetAnchoredPosition({0.0f, 300.0f});
    panel.MovePanel(UIPanel::UIMoveDirection::LeftIn);
    // A tick of a millisecond shows the starting point, one width to the right, before the slide
    // has gone more than 10 units.
    runtime->Tick(0.001f);
    EXPECT_NEAR(rect->anchoredPosition().x, 1080.0f, 10.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0.0f);
    Run(0.1f);
    EXPECT_GT(rect->anchoredPosition().x, 0.0f);
    EXPECT_LT(rect->anchoredPosition().x, 1080.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 0.0f);

    struct Case {
        UIPanel::UIMoveDirection direction;
        float end;
    };
    // Both moves in end at 0; LeftOut ends one width to the right and RightOut one width to the
    // left. Each case starts from where the one before left the panel.
    for (const Case& c : {Case{UIPanel::UIMoveDirection::LeftOut, 1080.0f},
                          Case{UIPanel::UIMoveDirection::RightOut, -1080.0f},
                          Case{UIPanel::UIMoveDirection::RightIn, 0.0f}}) {
        panel.MovePanel(c.direction);
        // 18 ticks are longer than the quarter second, so the end must be met exactly.
        Run(0.3f);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().x, c.end) << static_cast<int>(c.direction);
    }
}

TEST_F(UIManagerTest, TheAlphaRoutineFadesTheGroupAndRestoresInteractionAtFull) {
    Launch();
    UIPanel& panel = *panels["menu"];
    // The launch leaves the menu hidden, so it is shown first; alpha and interaction are then set
    // by hand to start from a clear, dead group.
    panel.ShowPanel();
    auto* group = panel.canvasGroup();
    group->alpha = 0.0f;
    group->interactable = false;
    engine::StartRoutine(panel, panel.SetAlpha(1.0f, 0.1f));
    // With 0.1 passed to the routine, the group is still clear after 0.05 seconds, part way after
    // 0.2, and full and interactable after 0.4.
    Run(0.05f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    Run(0.15f);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
}

}  // namespace
