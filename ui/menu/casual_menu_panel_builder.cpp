#include <cstdio>
#include <initializer_list>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "levels/level_text_setter.h"
#include "ui/animation/shine_effect.h"
#include "ui/menu/bottom_menu_button.h"
#include "ui/menu/bottom_menu_controller.h"
#include "ui/menu/bottom_menu_toast.h"
#include "ui/menu/casual_menu_panel.h"
#include "ui/menu/tap_to_start.h"
#include "ui/widgets/widget_factory.h"

namespace Casual::Scripts {

using namespace UI::Widgets;
using Content::Palette;
using engine::RectTransform;
using engine::Transform;

namespace {

// The tab row along the bottom edge of the 1080-wide layout: four tabs at their resting width
// and the selected one at the button's preferred width fill it exactly.
constexpr float kTabHeight = 180.0f;
constexpr float kSelectedTabWidth = 300.0f;
constexpr float kTabWidth = (1080.0f - kSelectedTabWidth) / 4.0f;

// The sub-screens' positions in the row; they decide the slide direction.
constexpr int kInventoryOrder = 1;
constexpr int kMainMenuOrder = 2;
constexpr int kUpgradeOrder = 3;

// The collection's grid: four columns between the top bar and the tab row.
constexpr int kCardColumns = 4;
constexpr glm::vec2 kCardSize{240.0f, 280.0f};
constexpr float kCardGap = 16.0f;

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

struct Tab {
    const char* name;
    const char* sprite;
    Phrase caption;
};

UI::BottomMenuButton& BuildTab(Transform& row, const Tab& tab) {
    engine::Button& button = engine::CreateButton(tab.name, row, {kTabWidth, kTabHeight});
    button.GetComponent<engine::Image>()->color = glm::vec4(0.0f);
    auto& layout = button.gameObject().AddComponent<engine::LayoutElement>();
    layout.preferredWidth = kTabWidth;
    RectTransform& maskRect = engine::CreateUIObject("TabMask", button.transform());
    maskRect.Stretch();
    auto& mask = maskRect.gameObject().AddComponent<engine::LayoutElement>();
    mask.preferredWidth = kTabWidth;
    engine::Image& icon = Icon("Icon", button.transform(), tab.sprite, 112.0f, {0.0f, 0.0f});
    engine::Text& caption =
        ShrinkToFit(Label("Caption", button.transform(), {kSelectedTabWidth - 24.0f, 56.0f},
                          {0.0f, -38.0f}, tab.caption, 40, Palette::TextLight),
                    22);
    caption.transform().SetLocalScale(glm::vec3(0.0f));

    auto& tabButton = button.gameObject().AddComponent<UI::BottomMenuButton>();
    tabButton.button = &button;
    tabButton.mask = &mask;
    tabButton.rectTransform = &RectOf(button);
    tabButton.layoutElement = &layout;
    tabButton.infoText = &caption;
    tabButton.icon = &icon;
    tabButton.preferredWidth = kSelectedTabWidth;
    return tabButton;
}

// The tab row, its dark bar and the highlight, plus the note for tabs without a screen. The
// sub-screens stay outside: with the bottom menu off, the main menu is still shown.
UI::BottomMenuController& BuildBottomMenu(Transform& parent, MenuScreen& out) {
    RectTransform& root = engine::CreateUIObject("BottomMenu", parent);
    root.Stretch();
    out.bottomMenu = &root.gameObject();

    engine::Image& bar = engine::CreateImage("TabBar", root.transform(), {0.0f, kTabHeight},
                                             C(Palette::TextOutline));
    RectOf(bar).SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    RectOf(bar).SetPivot({0.5f, 0.0f});
    RectOf(bar).SetAnchoredPosition({0.0f, 0.0f});
    engine::Image& edge =
        engine::CreateImage("TabBarEdge", bar.transform(), {0.0f, 8.0f}, C(Palette::PanelHeader));
    edge.raycastTarget = false;
    RectOf(edge).SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    RectOf(edge).SetAnchoredPosition({0.0f, 0.0f});

    RectTransform& row = engine::CreateUIObject("TabRow", root.transform());
    row.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    row.SetPivot({0.5f, 0.0f});
    row.SetSizeDelta({0.0f, kTabHeight});
    row.SetAnchoredPosition({0.0f, 0.0f});
    auto& group = row.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    group.childControlWidth = true;
    group.childControlHeight = false;
    group.childAlignment = engine::TextAnchor::MiddleCenter;

    auto& controller = root.gameObject().AddComponent<UI::BottomMenuController>();
    controller.shopButton = &BuildTab(row.transform(), {"tabShop", "gift", {"TabShop", "SHOP"}});
    controller.inventoryButton =
        &BuildTab(row.transform(), {"tabInventory", kTurretTabSprite, {"TabInventory", "TURRETS"}});
    controller.menuButton =
        &BuildTab(row.transform(), {"tabMainMenu", kHomeSprite, {"TabMainMenu", "HOME"}});
    controller.upgradeButton =
        &BuildTab(row.transform(), {"tabUpgrade", "arrow_up", {"TabUpgrade", "UPGRADE"}});
    controller.eventButton =
        &BuildTab(row.transform(), {"tabEvent", "trophy", {"TabEvent", "EVENT"}});
    // The highlight fills the tab it sits in; it starts under the main menu's, which the set-up
    // selects, and behind the tab's icon and caption.
    engine::Image& highlight = engine::CreateImage("pivot", controller.menuButton->transform(),
                                                   {0.0f, 0.0f}, C(Palette::PanelHeader));
    highlight.materialName = kRounded;
    highlight.raycastTarget = false;
    RectOf(highlight).Stretch();
    highlight.transform().SetAsFirstSibling();
    controller.pivot = &RectOf(highlight);

    engine::Image& note = engine::CreateImage("comingSoonToast", root.transform(), {560.0f, 110.0f},
                                              C(Palette::TextOutline.Lighter(0.15f)));
    note.materialName = kRounded;
    note.raycastTarget = false;
    // Over the tower, clear of the start button and its hint.
    At(RectOf(note), {0.0f, 760.0f}, {0.5f, 0.0f});
    ShrinkToFit(Label("ComingSoonText", note.transform(), {520.0f, 90.0f}, {0.0f, 0.0f},
                      {"ComingSoon", "COMING SOON"}, 52, Palette::GoldLight),
                28);
    auto& toast = root.gameObject().AddComponent<UI::BottomMenuToast>();
    toast.controller = &controller;
    toast.toast = &note.gameObject();
    return controller;
}

// PLAY, its hint and the tap-to-start area: the battle starts from the main menu sub-screen.
UI::MainMenu& BuildMainMenu(Transform& parent, MenuScreen& out) {
    auto& mainMenu = Panel<UI::MainMenu>("MainMenu", parent);
    mainMenu.order = kMainMenuOrder;
    Transform& t = mainMenu.transform();
    // The whole screen starts a battle; the buttons above it take their own touches first.
    engine::Image& area = engine::CreateImage("tapToStart", t, {0.0f, 0.0f}, glm::vec4(0.0f));
    RectOf(area).Stretch();
    out.tapToStart = &area.gameObject().AddComponent<UI::TapToStart>();
    GameTitle(t, 640.0f, 130);
    out.wheel = &UI::BuildWheelOfFortune(t, *out.overlay);
    out.miniGame = &UI::BuildMiniGame(t, *out.overlay);

    engine::Button& start = BigButton("startBattleButton", t, {620.0f, 200.0f}, {0.0f, -560.0f},
                                      {"Play", "PLAY"}, Palette::ButtonGreen, 96);
    Icon("PlayIcon", start.transform(), "play", 110.0f, {-220.0f, 4.0f});
    if (engine::Text* label = LabelOf(start)) {
        At(RectOf(*label), {65.0f, 4.0f});
        // Beside the icon, not over it: the label keeps to the right of the play sign.
        RectOf(*label).SetSizeDelta({390.0f, 180.0f});
    }
    auto& shine = start.gameObject().AddComponent<UI::ShineEffect>();
    shine.shineAnimationType = UI::ShineEffect::ShineAnimationType::OnEnableLoop;
    shine.shineSpeed = 0.5f;
    out.startBattle = &start;
    // Above the button: the tab row and its lifted icon take the space below it.
    ShrinkToFit(Label("tapHint", t, {900.0f, 70.0f}, {0.0f, -405.0f},
                      {"TapAnywhereToStart", "TAP ANYWHERE TO START"}, 44, Palette::TextLight),
                28);
    out.dailyMissions = &UI::BuildDailyMissionsButton(t);
    out.loginRewards = &UI::BuildLoginRewardsButton(t);
    out.customization = &UI::BuildCustomizationButton(t);
    return mainMenu;
}

// The collection: a legend line over each section says once what the cards' icons mean, so a
// card carries only its picture, its level and its numbers, each at a size a phone can read.
constexpr float kFirstCardTop = 575.0f;
constexpr float kLegendHeight = 60.0f;

float CardRowsHeight(size_t cards) {
    const auto columns = static_cast<size_t>(kCardColumns);
    const size_t rowCount =
        (cards + columns - 1) / columns;  // whole rows, the last one partly full
    const auto rows = static_cast<float>(rowCount);
    return rows * kCardSize.y + std::max(0.0f, rows - 1.0f) * kCardGap;
}

void BuildLegendEntry(Transform& grid, const std::string& name, const char* sprite, Phrase text,
                      glm::vec2 at) {
    Icon(name + "Icon", grid, sprite, 52.0f, at - glm::vec2{215.0f, 0.0f});
    engine::Text& caption =
        ShrinkToFit(Label(name, grid, {400.0f, kLegendHeight}, at + glm::vec2{30.0f, 0.0f}, text,
                          38, Palette::TextLight),
                    30);
    caption.alignment = engine::TextAnchor::MiddleLeft;
}

// One line of a section's legend, centred on `y`: two entries side by side.
void BuildLegend(Transform& grid, float y, const char* names[2], const char* sprites[2],
                 const Phrase texts[2]) {
    for (int i = 0; i < 2; ++i) {
        BuildLegendEntry(grid, names[i], sprites[i], texts[i], {i == 0 ? -250.0f : 260.0f, y});
    }
}

// A stat of a gun card: the legend's icon and the number.
void CardStat(Transform& card, const char* name, const char* sprite, const std::string& value,
              float y, engine::Color colour) {
    Icon(std::string(name) + "Icon", card, sprite, 42.0f, {-62.0f, y});
    ValueLabel(name, card, {130.0f, 44.0f}, {30.0f, y}, value, 36, colour);
}

void BuildCard(Transform& grid, const TurretData& row, int index, float top,
               UI::InventoryPanelCards& cards) {
    const int column = index % kCardColumns;
    const int line = index / kCardColumns;
    const float left = -(kCardColumns - 1) * (kCardSize.x + kCardGap) * 0.5f;
    const glm::vec2 at{
        left + static_cast<float>(column) * (kCardSize.x + kCardGap),
        top - kCardSize.y * 0.5f - static_cast<float>(line) * (kCardSize.y + kCardGap)};
    const bool blade = row.type == TurretType::Blade;
    const std::string name =
        std::string(blade ? "bladeCard" : "gunCard") + std::to_string(row.level);
    engine::Image& card = engine::CreateImage(name, grid, kCardSize, C(Palette::PanelFill));
    card.materialName = kRounded;
    card.raycastTarget = false;
    At(RectOf(card), at);
    Transform& c = card.transform();

    engine::Image& well =
        engine::CreateImage("Well", c, {210.0f, 120.0f}, C(Palette::PanelFillDark));
    well.materialName = kRounded;
    well.raycastTarget = false;
    At(RectOf(well), {0.0f, 72.0f});
    engine::Image& sprite = Icon("Turret", c, row.sprite, 112.0f, {0.0f, 72.0f});
    engine::Image& lock = Icon("Lock", c, "lock", 64.0f, {0.0f, 72.0f});

    ShrinkToFit(Label("LevelCaption", c, {110.0f, 44.0f}, {-40.0f, -18.0f}, {"CardLevel", "LV"}, 34,
                      Palette::TextDark),
                30);
    ValueLabel("LevelValue", c, {70.0f, 44.0f}, {55.0f, -18.0f}, std::to_string(row.level + 1), 38,
               Palette::PanelHeader);
    if (blade) {
        // Every blade kills on touch (the legend says so); the card shows whether it grows and
        // spins: the legend's icon lit, or faded.
        Icon("Skill", c, "upgrade_turn", 72.0f, {0.0f, -84.0f},
             row.hasScaleSkill ? Palette::ButtonGreen : engine::Color::White(0.25f));
    } else {
        CardStat(c, "Damage", "upgrade_damage", Number(row.stats.attackDamage), -62.0f,
                 Palette::ButtonRedDark);
        CardStat(c, "Rate", "upgrade_attack_speed", Number(row.stats.attackSpeed), -106.0f,
                 Palette::ButtonBlueDark);
    }
    cards.cards.push_back({row.type, row.level, &sprite, &lock.gameObject()});
}

UI::InventoryPanel& BuildInventorySubScreen(Transform& parent, const TurretsData* turrets,
                                            MenuScreen& out) {
    auto& inventory = Panel<UI::InventoryPanel>("InventoryPanel", parent);
    inventory.order = kInventoryOrder;
    Transform& t = inventory.transform();
    Backdrop("InventoryBackdrop", t, Palette::TextOutline.Lighter(0.08f));
    Title(t, {"TurretCollectionTitle", "MY TURRETS"}, 700.0f, 96);
    RectTransform& grid = engine::CreateUIObject("CollectionGrid", t);
    grid.Stretch();
    auto& cards = inventory.gameObject().AddComponent<UI::InventoryPanelCards>();
    cards.panel = &inventory;
    if (turrets) {
        Transform& g = grid.transform();
        float top = kFirstCardTop;
        const char* gunNames[2] = {"DamageLegend", "RateLegend"};
        const char* gunSprites[2] = {"upgrade_damage", "upgrade_attack_speed"};
        const Phrase gunTexts[2] = {{"CardDamage", "DAMAGE"}, {"CardRate", "SHOTS/S"}};
        BuildLegend(g, top + kLegendHeight * 0.5f + 4.0f, gunNames, gunSprites, gunTexts);
        int index = 0;
        for (const TurretData& row : turrets->gunTurrets) BuildCard(g, row, index++, top, cards);
        top -= CardRowsHeight(turrets->gunTurrets.size()) + kCardGap;

        const char* bladeNames[2] = {"KillsOnTouchLegend", "SkillLegend"};
        const char* bladeSprites[2] = {"upgrade_blade_reach", "upgrade_turn"};
        const Phrase bladeTexts[2] = {{"CardKillsOnTouch", "KILLS ON TOUCH"},
                                      {"CardSpinSkill", "GROW & SPIN"}};
        BuildLegend(g, top - kLegendHeight * 0.5f, bladeNames, bladeSprites, bladeTexts);
        top -= kLegendHeight + kCardGap;
        index = 0;
        for (const TurretData& row : turrets->bladeTurrets) BuildCard(g, row, index++, top, cards);
    }
    out.collectionCards = &cards;
    return inventory;
}

void BuildTopBar(Transform& parent, MenuScreen& out) {
    RectTransform& bar = engine::CreateUIObject("MenuTopBar", parent, {0.0f, 0.0f});
    bar.Stretch();
    auto& topBar = bar.gameObject().AddComponent<UI::Panels::MenuPanel>();
    engine::Button& settings = BigButton("settingsButton", bar.transform(), {150.0f, 150.0f},
                                         {-110.0f, -110.0f}, {}, Palette::ButtonBlue);
    At(RectOf(settings), {-110.0f, -110.0f}, {1.0f, 1.0f});
    Icon("Gear", settings.transform(), "gear", 100.0f, {0.0f, 4.0f});
    topBar.settingsButton = &settings;
    out.topBar = &topBar;

    // The level the next battle is on, in the top-left corner.
    engine::Image& badge = engine::CreateImage("levelBadge", bar.transform(), {330.0f, 120.0f},
                                               C(Palette::PanelHeader));
    badge.materialName = "ui_rounded";
    badge.raycastTarget = false;
    At(RectOf(badge), {195.0f, -110.0f}, {0.0f, 1.0f});
    ShrinkToFit(Label("levelCaption", badge.transform(), {180.0f, 100.0f}, {-60.0f, 0.0f},
                      {"LevelCaption", "LEVEL"}, 52),
                30);
    engine::Text& level =
        ValueLabel("levelText", badge.transform(), {130.0f, 100.0f}, {95.0f, 0.0f}, " 1", 64);
    badge.gameObject().AddComponent<LevelTextSetter>().text = &level;

    // The gem balance beside the level.
    engine::Image& gems =
        engine::CreateImage("gemPanel", bar.transform(), {250.0f, 120.0f}, C(Palette::GemDark));
    gems.materialName = kRounded;
    gems.raycastTarget = false;
    At(RectOf(gems), {515.0f, -110.0f}, {0.0f, 1.0f});
    Icon("GemIcon", gems.transform(), "gem", 90.0f, {-75.0f, 0.0f});
    engine::Text& balance = ShrinkToFit(
        ValueLabel("gemText", gems.transform(), {150.0f, 100.0f}, {40.0f, 0.0f}, "0", 60), 30);
    auto& view = gems.gameObject().AddComponent<UI::GemPanel>();
    view.gemText = &balance;
    out.gemPanel = &view;
}

}  // namespace

MenuScreen BuildMenuPanel(Transform& canvas, const TurretsData* turrets,
                          const UpgradeData* upgrades) {
    MenuScreen out;
    auto& panel = Panel<CasualMenuPanel>("MenuPanel", canvas);
    Transform& t = panel.transform();
    out.menu = &panel;

    // Back to front: the sub-screens, the button row (top bar and tabs), the overlay.
    // The overlay is made first, for the pop-ups the sub-screens open, and moved in front of
    // everything below.
    RectTransform& overlay = engine::CreateUIObject("overlay", t, {0.0f, 0.0f});
    overlay.Stretch();
    out.overlay = &overlay.transform();
    out.mainMenu = &BuildMainMenu(t, out);
    out.inventoryPanel = &BuildInventorySubScreen(t, turrets, out);
    UI::BuildDailyMissionsPopup(overlay.transform(), *out.dailyMissions);
    UI::BuildLoginRewardsPopup(overlay.transform(), *out.loginRewards);
    if (upgrades) {
        const UpgradeScreen screen = BuildUpgradePanel(t, overlay.transform(), *upgrades);
        screen.panel->order = kUpgradeOrder;
        out.upgradePanel = screen.panel;
        out.upgradeResult = screen.result;
        panel.upgradeResultStateChanged = &screen.result->OnPanelStateChanged;
    }

    RectTransform& layout = engine::CreateUIObject("menuButtonLayout", t, {0.0f, 0.0f});
    layout.Stretch();
    panel.menuButtonLayout = &layout.gameObject();
    BuildTopBar(layout.transform(), out);
    UI::BottomMenuController& bottom = BuildBottomMenu(layout.transform(), out);
    bottom.mainMenu = out.mainMenu;
    bottom.inventoryPanel = out.inventoryPanel;
    bottom.upgradePanel = out.upgradePanel;
    out.bottomMenuController = &bottom;
    overlay.transform().SetAsLastSibling();
    // Only the main menu is up when the menu first shows: the others would take its touches in
    // the frame before the bottom menu's set-up hides them.
    for (UI::UIPanel* hidden :
         std::initializer_list<UI::UIPanel*>{out.inventoryPanel, out.upgradePanel}) {
        if (hidden) hidden->gameObject().SetActive(false);
    }
    return out;
}

}  // namespace Casual::Scripts
