/*
 * Assembles the main scene's object graph while its construction is still open. The registered
 * builder runs BuildMain, which goes through the stages in turn, and the stages communicate
 * through the MainScene record: an earlier one stores handles there, a later one reads them and
 * links the components to each other. The order of the stages therefore matters. Optional handles
 * are tested before use, so an absent screen leaves its links unset. Data pointers are passed on
 * as they are, and their targets must stay alive.
 */
#include "app/scenes/main_scene.h"

#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/platform/localisation.h"
#include "persistence/save_manager.h"
#include "ui/battle/battle_sounds.h"
#include "ui/battle/finish_cover.h"
#include "ui/rewards/notification_toast.h"
#include "ui/screens/screen_decorations.h"
#include "ui/widgets/hand_controller.h"

namespace {

// What the screens act on, handed to them while the scene is built (before any Awake).
void WireScreens(MainScene& out, const SceneData& data) {
    GameplayController* battle = out.battlefield.gameplayController.Get();
    if (UI::DebugPanel* debug = out.screens.debug.Get()) {
        debug->options.battle = battle;
        debug->showAtStart = data.showDebugPanel;
    }
    // Its gameplayController is not set here: WireLeaderboard does that, and skips it when the
    // scene gets no leaderboard.
    if (RewardMultiplier* multiplier = out.screens.rewardMultiplier.Get()) {
        multiplier->wallet = out.battlefield.wallet;
        multiplier->gameManager = out.gameManager;
    }
    if (PerformanceController* performance = out.screens.performance.Get()) {
        if (CameraController* rig = out.battlefield.cameraController.Get()) {
            performance->mainCamera = rig->gameCamera;
        }
    }
    if (UI::Panels::FinishFailPanel* fail = out.screens.finishFail.Get()) {
        fail->gameplayController = battle;
    }
}

// The menu's views and the feature switches' objects (those of features the scene has).
void WireMenu(const SceneData& data, MainScene& out, UI::GameSettingsHandler& switches) {
    const UI::Screens& screens = out.screens;
    if (UI::WheelOfFortunePanel* wheel = screens.wheel.Get()) {
        wheel->data = data.wheel;
        wheel->wallet = out.battlefield.wallet;
        wheel->mainMenu = screens.mainMenu;
        switches.wheelOfFortune = &wheel->gameObject();
        if (engine::Button* button = wheel->wheelButton.Get())
            switches.wheelOfFortuneButton = &button->gameObject();
    }
    if (Retention::NotificationManager* notifications = out.notificationManager.Get())
        switches.notificationManager = &notifications->gameObject();
    if (UI::GemPanel* gems = screens.gemPanel.Get()) {
        gems->wallet = out.battlefield.wallet;
        switches.gemPanel = &gems->gameObject();
    }
    if (UI::InventoryPanelCards* cards = screens.collectionCards.Get())
        cards->collection = out.turretCollection;
    if (UI::DailyMissionsPanel* missions = screens.dailyMissions.Get()) {
        missions->missions = out.dailyMissions;
        missions->mainMenu = screens.mainMenu;
        // The component sits on the menu button's object and the pop-up is a separate reference,
        // so the switch gets both. The wheel above is the other way round: there the component's
        // own object is the panel.
        switches.dailyReward = missions->panel;
        switches.dailyRewardButton = &missions->gameObject();
    }
    if (UI::LoginRewardsPanel* login = screens.loginRewards.Get()) {
        login->loginRewards = out.loginRewards;
        login->mainMenu = screens.mainMenu;
        switches.loginReward = login->panel;
        switches.loginRewardButton = &login->gameObject();
        // The login track sits on an object of its own, made in BuildBattle, so switching the menu
        // button off does not reach it through the hierarchy. This link tells it which object it
        // is switched by.
        if (LoginRewards* track = out.loginRewards.Get()) track->switchedBy = &login->gameObject();
    }
    if (UI::RateUsPanel* rateUs = screens.rateUs.Get())
        switches.rateUsPanel = &rateUs->gameObject();
    if (UI::MiniGamePanel* miniGame = screens.miniGame.Get()) miniGame->data = data.miniGame;
    switches.audioController = screens.audio;
    switches.bottomMenu = screens.bottomMenu;
}

// The board over the success screen, its button on the main menu, and the climb after a win: the
// multiplier's exits go through the battle controller's ShowLeaderboard.
void WireLeaderboard(engine::Scene& scene, const SceneData& data, MainScene& out,
                     UI::GameSettingsHandler& switches) {
    UI::MainMenu* mainMenu = out.screens.mainMenu.Get();
    // The board needs both tunings and a main menu to hang from. If one is missing the whole step
    // is skipped, including the multiplier's battle controller, the profile links and the rating
    // prompt's showAfter.
    if (!data.leaderboard || !data.leagues || !mainMenu) return;
    out.leaderboard =
        UI::BuildLeaderboard(scene, mainMenu->transform(), *data.leaderboard, *data.leagues);
    GameplayController* battle = out.battlefield.gameplayController.Get();
    if (battle) battle->playerRankSystem = out.leaderboard.rankSystem.Get();
    if (RewardMultiplier* multiplier = out.screens.rewardMultiplier.Get())
        multiplier->gameplayController = battle;
    if (UI::PlayerRankSystem* ranks = out.leaderboard.rankSystem.Get())
        switches.leaderboard = &ranks->gameObject();
    if (engine::Button* button = out.leaderboard.button.Get())
        switches.leaderboardButton = &button->gameObject();
    UI::LeaderboardPanel* board = out.leaderboard.panel.Get();
    if (!board) return;
    // The profile pop-up opens from the board too, and every change reaches the player's row.
    if (UI::CustomizationPanelController* profile = out.screens.customization.Get()) {
        board->customizationPanel = profile->panel;
        if (UI::ProfileNamePanel* name = profile->nameSelectionPanel.Get())
            name->leaderboardItemFake = board->player;
        // The icon and flag lists share a type, so one loop serves both; either may be null.
        for (UI::ProfileChoicePanel* list :
             {profile->iconSelectionPanel.Get(), profile->flagSelectionPanel.Get()}) {
            if (list) list->leaderboardItemFake = board->player;
        }
    }
    // A climb at the menu that follows the success screen comes before the rating prompt.
    if (UI::RateUsPanel* rateUs = out.screens.rateUs.Get()) rateUs->showAfter = board;
}

// The saved upgrade levels, read by the upgrade screens and by every battle's start. The save
// manager comes first: it loads the saveable components created after it.
void WireUpgrades(engine::Scene& scene, const SceneData& data, MainScene& out) {
    scene.CreateGameObject("SaveManager").AddComponent<Save::SaveManager>();
    auto& levels = scene.CreateGameObject(Save::UpgradeSaveData::kObjectName)
                       .AddComponent<Save::UpgradeSaveData>();
    levels.upgradeData = data.upgrades;
    if (Casual::Scripts::UpgradeResultPanel* result = out.screens.upgradeResult.Get()) {
        // OnItemUpgraded is a member of the result panel, so this address is good only as long as
        // the panel is. The owner is stored beside it to name the component it depends on.
        levels.upgradePanel = &result->OnItemUpgraded;
        levels.upgradePanelOwner = result;
        result->upgradeSaveData = &levels;
    }
    // The upgrade screens and the battle controller get the same component, so there is one set of
    // levels and no copy to keep in step.
    if (Casual::Scripts::UpgradePanel* panel = out.screens.upgradePanel.Get())
        panel->upgradeSaveData = &levels;
    if (GameplayController* battle = out.battlefield.gameplayController.Get())
        battle->upgradeSaveData = &levels;
    out.upgradeSaveData = &levels;
}

// The state machine first; right after it the feature switches, so they act before the screens
// wake (their references are set once the screens exist; they read the level-1 asset: a later
// level's asset never switches a feature back on); then the notifications, before the features
// that raise their events wake, so the start-up reminders are not lost.
UI::GameSettingsHandler& BuildStateMachine(engine::Scene& scene, const SceneData& data,
                                           const MainSceneOptions& options, MainScene& out) {
    auto& gm = scene.CreateGameObject("GameManager").AddComponent<Game::GameManager>();
    // data.tuning must be set, and so must its level1, which ApplyLocalisation takes by reference
    // further down. The tuning keeps ownership; the state machine gets plain pointers.
    gm.gameSettingslv1 = data.tuning->level1.get();
    gm.gameSettingslv2 = data.tuning->laterLevels.get();
    gm.fadeTransitionList = UI::ShippedFadeTransitions();
    gm.handActive = options.showHand;
    out.gameManager = &gm;
    auto& switches =
        scene.CreateGameObject("GameSettingsHandler").AddComponent<UI::GameSettingsHandler>();
    switches.gameSettings = data.tuning->level1.get();
    out.featureSwitches = &switches;
    auto& notifications = scene.CreateGameObject("NotificationManager")
                              .AddComponent<Retention::NotificationManager>();
    notifications.settings = data.notifications;
    out.notificationManager = &notifications;
    // Labels are translated as they are built: the language is decided first.
    UI::GameSettingsHandler::ApplyLocalisation(*data.tuning->level1);
    return switches;
}

// The battle controller must be wired to the state machine before the screens are built.
void BuildBattle(engine::Scene& scene, const SceneData& data, const MainSceneOptions& options,
                 Game::GameManager& gm, MainScene& out) {
    // Copied because the options are const and the wallet is replaced: a wallet the caller put in
    // options.battlefield is not used, and BuildBattlefield gets the one made here.
    BattlefieldOptions battlefield = options.battlefield;
    battlefield.wallet = &scene.CreateGameObject("Wallet").AddComponent<Wallet>();
    out.battlefield = BuildBattlefield(scene, *data.tuning, battlefield);
    ConnectBattlefield(gm, out.battlefield);
    if (const engine::Transform* wall = out.battlefield.wall.Get()) {
        engine::Transform& decorations = scene.CreateGameObject("Decorations").transform();
        UI::DecorateTower(decorations, *wall,
                          data.screens ? data.screens->spriteAnimations : UI::SpriteAnimationSet{});
        UI::DecorateSky(decorations);
    }
    // Runner levels are laid over a finished battlefield: BuildRunnerLevels changes its
    // controller, cameras and tower objects, so it needs the handles BuildBattlefield returned.
    if (data.runner) out.runner = BuildRunnerLevels(scene, out.battlefield, *data.runner);
    // They live as long as the game: the battle feeds the missions while the menu is away.
    auto& missions = scene.CreateGameObject("DailyMissions").AddComponent<DailyMissions>();
    missions.missionsData = data.dailyMissions;
    out.dailyMissions = &missions;
    auto& login = scene.CreateGameObject("LoginRewards").AddComponent<LoginRewards>();
    login.loginRewardsData = data.loginRewards;
    out.loginRewards = &login;
    auto& collection = scene.CreateGameObject("TurretCollection").AddComponent<TurretCollection>();
    collection.battleContext = out.battlefield.context;
    out.turretCollection = &collection;
}

// Translates the scene options into the screens' options, builds the screens, then completes two
// parts that need more: the settings' display mode and the notification toast. BuildStateMachine
// must have run, since gm and the notification manager come from it.
void BuildAllScreens(engine::Scene& scene, const SceneData& data, const MainSceneOptions& options,
                     Game::GameManager& gm, MainScene& out) {
    UI::ScreensOptions screens;
    screens.assets = data.screens;
    screens.clips = options.clips;
    screens.buildSound = options.buildSound;
    screens.buildDebugPanel = options.buildDebugPanel;
    screens.upgrades = data.upgrades;
    screens.saveNotice = options.saveNotice;
    out.screens = UI::BuildScreens(scene, gm, screens);
    if (UI::Panels::SettingsPanel* settings = out.screens.settings.Get())
        settings->SetDisplayMode(options.displayMode);
    if (engine::Canvas* canvas = out.screens.canvas.Get())
        UI::BuildNotificationToast(canvas->transform(), out.notificationManager.Get());
}

// The bench and shop, the battle's clock, its HUD and the tutorial over them.
void BuildBattleScreen(engine::Scene& scene, const MainSceneOptions& options, Game::GameManager& gm,
                       MainScene& out) {
    // gameplayContent is dereferenced without a test, so the screens must be built before this.
    out.gameplay = BuildGameplayPanel(
        *out.screens.gameplayContent, out.battlefield.gameplayController.Get(),
        out.battlefield.boardAnchors, out.screens.currencyContent.Get(), options.gameplayPanel);
    auto& clock = scene.CreateGameObject("BattleClock").AddComponent<BattleClock>();
    clock.gameManager = &gm;
    out.battleClock = &clock;
    engine::Canvas* canvas = out.screens.canvas.Get();
    // Without a canvas the panel and the clock exist but the HUD and the tutorial do not. Their
    // handles in `out` stay empty, and BuildMain tests for that.
    if (!canvas) return;
    out.battleHud =
        BuildBattleHud(*out.screens.gameplayContent, canvas->transform(), clock, out.gameplay,
                       out.battlefield.stats.Get(), out.screens.settings.Get());
    UI::MainMenu* menuScreen = out.screens.mainMenu.Get();
    out.tutorial = &BuildTutorial(scene, *out.screens.gameplayContent,
                                  menuScreen ? &menuScreen->transform() : nullptr, out.gameplay,
                                  &gm, out.screens.loginRewards.Get());
    // The battle's windows and the menu's go into separate lists. The leaderboard panel comes from
    // WireLeaderboard, which has to run earlier, or the list would get an empty handle even in a
    // scene that has a leaderboard.
    out.tutorial->battleWindows.emplace_back(out.battleHud.statsPanel.Get());
    out.tutorial->menuWindows.emplace_back(out.screens.rateUs.Get());
    out.tutorial->menuWindows.emplace_back(out.leaderboard.panel.Get());
}

// Takes the battle context, the economy and the purchase buttons from the inventory, so
// BuildBattleScreen must have run. Without an inventory no BattleSounds object is made.
void AddBattleSounds(engine::Scene& scene, Game::GameManager& gm, MainScene& out) {
    InventoryController* inventory = out.gameplay.inventory.Get();
    if (!inventory) return;
    auto& sounds = scene.CreateGameObject("BattleSounds").AddComponent<BattleSounds>();
    sounds.audio = out.screens.audio;
    sounds.battleContext = inventory->battleContext;
    sounds.economy = inventory->economy;
    sounds.gameManager = &gm;
    sounds.collection = out.turretCollection;
    sounds.purchaseButtons = {inventory->buyButton, inventory->earningUpgradeButton,
                              inventory->spawnRateUpgradeButton};
}

// Runs the stages in dependency order; one moved up would read handles that are still empty.
// WireLeaderboard, for example, needs the main menu from BuildAllScreens, and BuildBattleScreen
// then reads its panel. The first stage sets gameManager, so it is dereferenced here without a
// test.
void BuildMain(engine::Scene& scene, SceneData data, const MainSceneOptions& options,
               MainScene& out) {
    UI::GameSettingsHandler& switches = BuildStateMachine(scene, data, options, out);
    Game::GameManager& gm = *out.gameManager;
    BuildBattle(scene, data, options, gm, out);
    BuildAllScreens(scene, data, options, gm, out);
    WireScreens(out, data);
    WireMenu(data, out, switches);
    WireLeaderboard(scene, data, out, switches);
    BuildBattleScreen(scene, options, gm, out);
    AddBattleSounds(scene, gm, out);
    if (UI::UIPanel* battleScreen = out.screens.gameplay.Get()) {
        UI::BuildFinishCover(battleScreen->transform(),
                             {out.screens.gameplayContent.Get(), out.screens.currencyContent.Get()},
                             &gm, out.battlefield.gameplayController.Get());
    }
    WireUpgrades(scene, data, out);
    // Runner levels reuse the battle screen: the bench and shop controls are built as usual and
    // then switched off. This has to follow BuildBattleScreen, which makes both the controls and
    // the tutorial.
    if (data.runner && out.gameplay.root)
        HideDefenceControls(*out.gameplay.root, out.tutorial.Get());
    if (data.runner && out.battleHud.statsPanel) {
        // The lambda holds a reference to out.runner and reads it at each call, so the page
        // follows the current level. `out` must therefore outlive the statistics panel.
        out.runnerStats = &UI::Panels::AddRunnerStats(
            *out.battleHud.statsPanel, [&runner = out.runner] { return RunnerFiguresOf(runner); });
    }
    // Last, so that it is drawn over every screen and panel.
    if (engine::Canvas* canvas = out.screens.canvas.Get()) UI::BuildHand(*canvas, gm);
}

}  // namespace

// Nothing of the main scene is built here; its builder runs when the world loads it. The builder
// keeps copies of data and options, because the arguments may be gone by then, but a reference to
// `out`, which must stay in place. The copies are shallow: the pointers inside still need their
// targets.
void RegisterScenes(engine::World& world, SceneData data, MainScene& out,
                    const MainSceneOptions& options) {
    Content::RegisterAll();
    RegisterLevelScenes(world);
    world.RegisterScene(kMainSceneName, [data, options, &out](engine::Scene& scene) {
        BuildMain(scene, data, options, out);
    });
}
