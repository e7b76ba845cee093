#pragma once
// The screens of the main scene, assembled in code the way a scene file would hold them: the
// canvas (1080×1920 reference, portrait), every screen panel (each from its own builder, declared
// in the panel's header), the full-screen fade, the debug panel, the panel manager, and the
// sound, music and quality services, all wired to the GameManager. Call it inside the main
// scene's builder (construction open), after the battlefield, so the battle controller is
// already wired to the GameManager, and after the language is chosen: labels are translated as
// they are built.
//
// Elements pointer scripts can find by name: tapToStart, startBattleButton, settingsButton,
// tabShop, tabInventory, tabMainMenu, tabUpgrade, tabEvent, dailyMissionsButton, missionClaim0...,
// mainRewardClaim, dailyMissionsClose, loginRewardsButton, loginClaimButton, loginRewardsClose,
// miniGameButton, miniGameTouch, miniGameClose,
// vibrationToggle, soundToggle, privacyButton, settingsBackButton, qualityDropdown, claimButton,
// noThanksButton, successPassButton, retryButton, failPassButton, retryConnectionButton, and the
// debug panel's debug... buttons.
//
// The battle screen's contents (bench, buy buttons, wallet) come from the inventory's builder:
// pass gameplayContent as its panel and currencyContent as its wallet parent.
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/panel_transition.h"
#include "engine/audio/audio_clip_bank.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "retention/reward_multiplier.h"
#include "services/audio_controller.h"
#include "services/bgm_controller.h"
#include "services/graphic_quality_controller.h"
#include "services/performance_controller.h"
#include "ui/battle/currency_panel.h"
#include "ui/battle/finish_fail_panel.h"
#include "ui/battle/finish_success_panel.h"
#include "ui/battle/gameplay_panel.h"
#include "ui/menu/bottom_menu_controller.h"
#include "ui/menu/casual_menu_panel.h"
#include "ui/menu/gem_panel.h"
#include "ui/menu/inventory_panel.h"
#include "ui/menu/inventory_panel_cards.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/menu_panel.h"
#include "ui/menu/settings_panel.h"
#include "ui/menu/upgrade_panel.h"
#include "ui/mini_games/mini_game_panel.h"
#include "ui/profile/profile_panel.h"
#include "ui/rewards/rate_us_panel.h"
#include "ui/rewards/wheel_of_fortune_panel.h"
#include "ui/screens/debug_panel.h"
#include "ui/screens/fade_panel.h"
#include "ui/screens/intro_panel.h"
#include "ui/screens/loading_panel.h"
#include "ui/screens/no_connection_panel.h"
#include "ui/screens/save_notice.h"
#include "ui/screens/screens_assets.h"
#include "ui/screens/ui_manager.h"

namespace UI {

struct ScreensOptions {
    // Null: the built-in defaults (tips, settings, multipliers and sounds of the shipped game).
    const ScreensAssets* assets = nullptr;
    // Where the clips come from; null: GameClipBank(). Must outlive the scene.
    const engine::AudioClipBank* clips = nullptr;
    bool buildSound = true;
    bool buildDebugPanel = true;
    // The upgrade table; without one the menu has no upgrade screens. Must outlive the scene.
    const UpgradeData* upgrades = nullptr;
    // What happened to the save at start, for the player's note (none when all went well).
    SaveNotice::Kind saveNotice = SaveNotice::Kind::None;
};

struct Screens {
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<UIManager> uiManager;
    engine::Ref<Panels::IntroPanel> intro;
    engine::Ref<Panels::LoadingPanel> loading;
    engine::Ref<Casual::Scripts::CasualMenuPanel> menu;
    engine::Ref<Panels::MenuPanel> menuTopBar;
    // The menu's bottom menu: its sub-screens, the object the feature switch turns off, and the
    // controller on it; the upgrade result, the gem display, the collection's cards and the
    // menu's overlay.
    engine::Ref<MainMenu> mainMenu;
    engine::Ref<InventoryPanel> inventoryPanel;
    engine::Ref<Casual::Scripts::UpgradePanel> upgradePanel;
    engine::Ref<Casual::Scripts::UpgradeResultPanel> upgradeResult;
    engine::Ref<InventoryPanelCards> collectionCards;
    engine::Ref<engine::GameObject> bottomMenu;
    engine::Ref<BottomMenuController> bottomMenuController;
    engine::Ref<GemPanel> gemPanel;
    engine::Ref<engine::Transform> menuOverlay;
    engine::Ref<WheelOfFortunePanel> wheel;
    engine::Ref<DailyMissionsPanel> dailyMissions;
    engine::Ref<LoginRewardsPanel> loginRewards;
    engine::Ref<CustomizationPanelController> customization;
    engine::Ref<RateUsPanel> rateUs;
    engine::Ref<MiniGamePanel> miniGame;
    engine::Ref<Panels::GameplayPanel> gameplay;
    engine::Ref<Panels::FinishSuccessPanel> finishSuccess;
    engine::Ref<Panels::FinishFailPanel> finishFail;
    engine::Ref<Panels::NoConnectionPanel> noConnection;
    engine::Ref<Panels::CurrencyPanel> currency;
    engine::Ref<Panels::SettingsPanel> settings;
    engine::Ref<Panels::FadePanel> fade;
    engine::Ref<RewardMultiplier> rewardMultiplier;
    engine::Ref<DebugPanel> debug;
    engine::Ref<SaveNotice> saveNotice;
    // Parents for the inventory's builder: the battle screen's contents and the wallet.
    engine::Ref<engine::Transform> gameplayContent;
    engine::Ref<engine::Transform> currencyContent;
    engine::Ref<AudioController> audio;
    engine::Ref<BGMController> music;
    engine::Ref<GraphicQualityController> quality;
    engine::Ref<PerformanceController> performance;
};

// The shipped game's faded state pairs: a fade where the whole picture changes (loading into the
// menu, and from either result screen back to the menu, which swaps the level underneath).
// Starting a battle and its end screens stay unfaded so the camera's blend to the battle shows.
std::vector<Game::PanelTransition> ShippedFadeTransitions();

// The built-in defaults behind ScreensOptions::assets == null.
ScreensAssets DefaultScreensAssets();

Screens BuildScreens(engine::Scene& scene, Game::GameManager& gameManager,
                     const ScreensOptions& options = {});

// The names of the panels shown now, screens first in the manager's order, then the currency
// panel and the settings screen when shown: the state dump's "panels".
nlohmann::json ShownPanels(const Screens& screens);

}  // namespace UI
