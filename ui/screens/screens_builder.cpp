/*
 * Builds the main scene's screens and the services beside them, and returns references to the
 * results in one Screens value. BuildScreens fixes the order: each helper writes its part into the
 * shared Screens and later helpers read it, so the menu must exist before the settings screen is
 * linked to it, and the panels before BuildUIManager hands them to the panel manager. Sounds,
 * addresses and tuning values come from the caller's ScreensAssets or, without one, from
 * DefaultScreensAssets. ShownPanels later reads the finished Screens and changes nothing.
 */
#include "ui/screens/screens_builder.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "battle_flow/gameplay_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "ui/screens/screen_decorations.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

namespace {

using engine::RectTransform;
using engine::Transform;

// Above the leaderboard's canvas (20), below the save notice (40), the debug panel and the fades.
constexpr int kProfileCanvasOrder = 25;

void BuildSound(engine::Scene& scene, Game::GameManager& gameManager, const ScreensAssets& assets,
                const engine::AudioClipBank& bank, Screens& out) {
    engine::GameObject& audio = scene.CreateGameObject("AudioController");
    auto& effects = audio.AddComponent<AudioController>();
    effects.audioInfos = ResolveEffects(assets.sounds, bank);
    effects.maxBattleVoices = assets.sounds.maxBattleVoices;
    auto& test = audio.AddComponent<engine::AudioSource>();
    // Waking the object must not make a sound, so the source waits until it is played through the
    // controller that holds it.
    test.playOnAwake = false;
    effects.testAudioSource = &test;
    out.audio = &effects;

    engine::GameObject& music = scene.CreateGameObject("BGMController");
    auto& source = music.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.clock = engine::AudioClock::Real;
    auto& bgm = music.AddComponent<BGMController>();
    bgm.audioSource = &source;
    bgm.gameManager = &gameManager;
    bgm.mainBGMClip = bank.Get(assets.sounds.theme);
    bgm.BGMClips = ResolveClips(assets.sounds.rotation, bank);
    bgm.ambianceClips = ResolveClips(assets.sounds.ambience, bank);
    out.music = &bgm;
}

// The menu and the screens it opens, with the profile pop-up on a canvas of its own.
Casual::Scripts::MenuScreen BuildMenuScreens(Transform& root, Game::GameManager& gameManager,
                                             const ScreensOptions& options,
                                             const ScreensAssets& assets, Screens& out) {
    // gameSettings() is asked for the turret table only when both settings references are set.
    // Otherwise the menu is built with a null table.
    const bool hasTuning = gameManager.gameSettingslv1 && gameManager.gameSettingslv2;
    Casual::Scripts::MenuScreen menu = Casual::Scripts::BuildMenuPanel(
        root, hasTuning ? gameManager.gameSettings().turretsData : nullptr, options.upgrades);
    // Later steps and the caller read these parts from Screens. The start button and the tap area
    // have no field there, which is why the MenuScreen is also returned and passed on to
    // BuildUIManager.
    out.menu = menu.menu;
    out.menuTopBar = menu.topBar;
    out.mainMenu = menu.mainMenu;
    out.inventoryPanel = menu.inventoryPanel;
    out.upgradePanel = menu.upgradePanel;
    out.upgradeResult = menu.upgradeResult;
    out.collectionCards = menu.collectionCards;
    out.bottomMenu = menu.bottomMenu;
    out.bottomMenuController = menu.bottomMenuController;
    out.gemPanel = menu.gemPanel;
    out.menuOverlay = menu.overlay;
    out.wheel = menu.wheel;
    out.dailyMissions = menu.dailyMissions;
    out.loginRewards = menu.loginRewards;
    out.customization = menu.customization;
    // The profile pop-up opens from the menu and from the leaderboard, which has a canvas of its
    // own above the screens: the pop-up's canvas lies above both.
    if (menu.customization) {
        // A menu without a customization controller gets no profile canvas at all.
        engine::Canvas& profileCanvas = engine::CreateCanvas("ProfileCanvas", kProfileCanvasOrder);
        BuildCustomizationPopup(profileCanvas.transform(), *menu.customization);
    }
    out.miniGame = menu.miniGame;
    // Must follow the assignments above, since the decorations find the menu's parts through out.
    // The battle, result and settings panels are built later, so their fields are still unset
    // here.
    DecorateScreens(out, assets.spriteAnimations);

    return menu;
}

// Creates the battle screen and the wallet, each a panel with one stretched child. The two
// children are published as gameplayContent and currencyContent, so content can be added without
// touching the panels themselves.
void BuildBattleHolders(Transform& root, Screens& out) {
    // The battle screen and the wallet are empty holders: the inventory's builder fills them.
    auto& gameplay = Widgets::Panel<Panels::GameplayPanel>("GameplayPanel", root);
    RectTransform& content = engine::CreateUIObject("GameplayContent", gameplay.transform());
    content.Stretch();
    out.gameplay = &gameplay;
    out.gameplayContent = &content.transform();

    auto& currency = Widgets::Panel<Panels::CurrencyPanel>("CurrencyPanel", root);
    // The wallet shares a canvas with the screens, and its content stretches over the whole panel.
    // With blocking left on, it could take touches meant for the buttons of those screens.
    currency.GetComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    RectTransform& wallet = engine::CreateUIObject("CurrencyContent", currency.transform());
    wallet.Stretch();
    out.currency = &currency;
    out.currencyContent = &wallet.transform();
}

// Needs a finished menu: menu.topBar is used without a null check.
void BuildResultAndSettingsPanels(engine::Scene& scene, Transform& root,
                                  const ScreensAssets& assets,
                                  const Casual::Scripts::MenuScreen& menu, Screens& out) {
    out.finishSuccess = &Panels::BuildFinishSuccessPanel(root, assets.multipliers);
    // The multiplier is made inside the success panel's builder; this second reference lets
    // callers reach it directly.
    out.rewardMultiplier = out.finishSuccess->rewardMultiplier;
    out.finishFail = &Panels::BuildFinishFailPanel(root);
    out.noConnection = &Panels::BuildNoConnectionPanel(root);
    out.settings = &Panels::BuildSettingsPanel(root, assets.settings.privacyPolicyUrl);
    // The top bar was built before the settings screen existed, so the link between them can only
    // be made here.
    menu.topBar->settingsPanel = out.settings.Get();
    out.rateUs =
        &BuildRateUsPanel(scene, root, assets.settings.storeUrl, assets.settings.reviewLevel);
}

// Runs after the settings screen is built, because it searches that screen by object name:
// SettingsWindow first, then qualityDropdown as its child. If either name changes, the dropdown is
// left unset and no error is raised.
void BuildQualityController(engine::Scene& scene, Screens& out) {
    engine::GameObject& quality = scene.CreateGameObject("GraphicQualityController");
    auto& qualityController = quality.AddComponent<GraphicQualityController>();
    if (Transform* w = out.settings->transform().Find("SettingsWindow")) {
        if (Transform* d = w->Find("qualityDropdown"))
            qualityController.dropdown = d->gameObject().GetComponent<engine::Dropdown>();
    }
    out.quality = &qualityController;
}

void BuildOverlays(engine::Scene& scene, const ScreensOptions& options, const ScreensAssets& assets,
                   Screens& out) {
    out.fade = &Panels::BuildFadePanel(assets.settings.fadeType, assets.settings.fadeDuration);
    out.saveNotice = BuildSaveNotice(options.saveNotice);
    scene.CreateGameObject("SaveTroubleWatch").AddComponent<SaveTroubleWatch>();
    if (options.buildDebugPanel) {
        // Order 50 lies above the screens (10) and the profile pop-up (25). Without the option,
        // out.debug stays null.
        engine::Canvas& debugCanvas = engine::CreateCanvas("DebugCanvas", 50);
        out.debug = &BuildDebugPanel(debugCanvas.transform());
    }
}

// Comes after the panel builders because it reads the panel references as they are now: a field of
// Screens filled later would not reach the manager.
void BuildUIManager(engine::Scene& scene, Game::GameManager& gameManager,
                    const Casual::Scripts::MenuScreen& menu, Screens& out) {
    engine::GameObject& managerObject = scene.CreateGameObject("UIManager");
    auto& manager = managerObject.AddComponent<UIManager>();
    manager.introPanel = out.intro.Get();
    manager.loadingPanel = out.loading.Get();
    manager.menuPanel = out.menu.Get();
    manager.gameplayPanel = out.gameplay.Get();
    manager.finishSuccessPanel = out.finishSuccess.Get();
    manager.finishFailPanel = out.finishFail.Get();
    manager.fadePanel = out.fade.Get();
    manager.currencyPanel = out.currency.Get();
    manager.noConnectionPanel = out.noConnection.Get();
    manager.startBattle = menu.startBattle;
    out.uiManager = &manager;

    manager.gameManager = &gameManager;
    // Every screen asks the one state machine for its state changes.
    for (UIPanel* panel : std::initializer_list<UIPanel*>{
             out.intro.Get(), out.loading.Get(), out.menu.Get(), out.menuTopBar.Get(),
             out.gameplay.Get(), out.finishSuccess.Get(), out.finishFail.Get(),
             out.noConnection.Get(), out.currency.Get(), out.settings.Get(), out.mainMenu.Get(),
             out.inventoryPanel.Get(), out.upgradePanel.Get()}) {
        // A part the menu was built without, such as the upgrade screen when there is no upgrade
        // table, is null here and is skipped.
        if (panel) panel->gameManager = &gameManager;
    }
    if (menu.tapToStart) menu.tapToStart->gameManager = &gameManager;

    gameManager.UIManager = &manager;
    gameManager.fadeTransitionList = ShippedFadeTransitions();
    // This is a copy of the state machine's list. UIManager::Start copies the list again, so a
    // change made to the state machine's list before then still reaches the manager.
    manager.fadeTransitionList = gameManager.fadeTransitionList;
}

}  // namespace

// Each pair has a direction, old state first: Loading to Menu fades, while Menu to Loading would
// not.
std::vector<Game::PanelTransition> ShippedFadeTransitions() {
    using Game::GameState;
    return {
        {GameState::Loading, GameState::Menu},
        {GameState::FinishSuccess, GameState::Menu},
        {GameState::FinishFail, GameState::Menu},
    };
}

// Gives a complete set for running without asset files. Fields not assigned here, such as the
// settings, keep the defaults of their own types.
ScreensAssets DefaultScreensAssets() {
    ScreensAssets assets;
    assets.tips = {
        {"TipMerge", "Drop a turret on an equal one to merge them into a stronger turret."}};
    assets.multipliers.rewardMultipliers = {2.0f, 3.0f, 5.0f, 3.0f, 2.0f};
    assets.multipliers.rotateAngle = {50.0f, -50.0f};
    assets.sounds.effects[AudioType::ButtonClick] = {"click", 0.8f, 1.0f, 0.1f};
    assets.sounds.effects[AudioType::PanelOpen] = {"panel_open", 0.7f, 1.0f, 0.2f};
    assets.sounds.effects[AudioType::PanelClose] = {"panel_close", 0.7f, 1.0f, 0.2f};
    assets.sounds.effects[AudioType::Success] = {"success", 1.0f, 1.0f, 1.0f};
    assets.sounds.effects[AudioType::Fail] = {"fail", 1.0f, 1.0f, 1.0f};
    assets.sounds.theme = "menu_theme";
    assets.sounds.rotation = {"bgm_1", "bgm_2", "bgm_3"};
    assets.sounds.ambience = {"ambience_1", "ambience_2"};
    return assets;
}

Screens BuildScreens(engine::Scene& scene, Game::GameManager& gameManager,
                     const ScreensOptions& options) {
    // Sprites are registered before the panel builders run, so that widgets can refer to them by
    // name.
    Widgets::RegisterSprites();
    // The built-in set is put together only when the caller brings no assets; otherwise this is an
    // unused empty object.
    const ScreensAssets defaults = options.assets ? ScreensAssets{} : DefaultScreensAssets();
    // A reference to the caller's object or to the local one above, which ends with this function.
    // Nothing built here may keep a pointer into it.
    const ScreensAssets& assets = options.assets ? *options.assets : defaults;
    Screens out;

    // Quality first: the performance controller must hear the level announced at creation.
    engine::GameObject& services = scene.CreateGameObject("PerformanceController");
    auto& performance = services.AddComponent<PerformanceController>();
    // Takes the first light of the scene. With no light the field stays unset, so lights have to
    // be created before the screens.
    if (!engine::Light::All().empty()) performance.light = engine::Light::All().front();
    out.performance = &performance;

    // With sound switched off, out.audio and out.music stay null, and users of Screens must allow
    // for that.
    if (options.buildSound) {
        BuildSound(scene, gameManager, assets, options.clips ? *options.clips : GameClipBank(),
                   out);
    }

    engine::Canvas& canvas = engine::CreateCanvas("ScreensCanvas", 10);
    out.canvas = &canvas;
    Transform& root = canvas.transform();

    out.intro = &Panels::BuildIntroPanel(root);
    out.loading = &Panels::BuildLoadingPanel(root, assets.tips, assets.settings.loadingHalfSeconds);
    const Casual::Scripts::MenuScreen menu =
        BuildMenuScreens(root, gameManager, options, assets, out);
    BuildBattleHolders(root, out);
    BuildResultAndSettingsPanels(scene, root, assets, menu, out);
    BuildQualityController(scene, out);
    BuildOverlays(scene, options, assets, out);
    BuildUIManager(scene, gameManager, menu, out);
    return out;
}

// Without a manager the list holds at most the currency and settings panels; with nothing shown it
// is an empty array, not null. During a battle with the wallet up it reads GameplayPanel,
// CurrencyPanel.
nlohmann::json ShownPanels(const Screens& screens) {
    nlohmann::json names = nlohmann::json::array();
    if (const UIManager* manager = screens.uiManager.Get()) {
        for (const auto& ref : manager->allPanels()) {
            if (ref && ref->IsShown()) names.push_back(ref->gameObject().name());
        }
    }
    // The casts give both pointers the common base type, which the braced list needs to have a
    // single element type.
    for (const UIPanel* extra : {static_cast<const UIPanel*>(screens.currency.Get()),
                                 static_cast<const UIPanel*>(screens.settings.Get())}) {
        if (extra && extra->IsShown()) names.push_back(extra->gameObject().name());
    }
    return names;
}

}  // namespace UI
