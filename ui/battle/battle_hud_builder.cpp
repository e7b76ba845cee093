/*
 * Builds the battle screen's controls in code and returns the finished parts. BuildBattleHud puts
 * a BattleHud on the content object, hangs the buttons, symbols and progress bar below it and
 * stores them in its fields, then builds the statistics panel on the content and the pause panel
 * on the overlay. Positions have y growing upwards. The next-level button and the inventory are
 * optional: what depends on them is left out when they are null.
 */
#include <string>

#include "engine/ui/localised_text.h"
#include "ui/battle/battle_hud.h"
#include "ui/battle/merge_burst.h"
#include "ui/widgets/widget_factory.h"

namespace {

using Content::Palette;
using engine::Transform;
using namespace UI::Widgets;

constexpr float kHudButton = 100.0f;
constexpr float kBarWidth = 320.0f;

// A square button of the battle's top row, with nothing on it yet.
engine::Button& HudButton(const std::string& name, Transform& parent, float x, engine::Color fill) {
    engine::Button& button = BigButton(name, parent, glm::vec2(kHudButton), {x, -100.0f}, {}, fill);
    // Moves the anchor to the parent's top centre; the position is then set against it, so x
    // counts from the middle and -100 lies below the top edge.
    RectOf(button).SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    RectOf(button).SetAnchoredPosition({x, -100.0f});
    return button;
}

engine::Image& Bar(const std::string& name, Transform& parent, glm::vec2 size, glm::vec2 position,
                   engine::Color color) {
    engine::Image& bar = engine::CreateImage(name, parent, size, C(color));
    // Bars are decoration on buttons, so they are left out of raycasts and a press on them reaches
    // the button.
    bar.raycastTarget = false;
    At(RectOf(bar), position);
    return bar;
}

// The pause symbol (two bars) and the statistics symbol (three rising columns), drawn in shapes
// so that no text needs translating.
void PauseSymbol(Transform& button) {
    for (const float x : {-18.0f, 18.0f}) {
        Bar("PauseBar", button, {20.0f, 60.0f}, {x, 6.0f}, Palette::TextLight);
    }
}

void StatsSymbol(Transform& button) {
    const float heights[] = {26.0f, 44.0f, 62.0f};
    for (int i = 0; i < 3; ++i) {
        const float h = heights[i];
        // Adding h / 2 to -22 stands the three columns on one baseline: heights 26, 44 and 62 get
        // centres -9, 0 and 9, so each bottom is at -22.
        Bar("StatsBar", button, {18.0f, h},
            {-26.0f + 26.0f * static_cast<float>(i), -22.0f + h / 2}, Palette::TextLight);
    }
}

// Makes a row of two texts: the label spans x from -340 to 140, the value from 160 to 340. `value`
// receives the value text and must not be null; the label is what the function returns.
engine::Text& Line(const std::string& name, Transform& parent, float y, Phrase phrase,
                   engine::Text** value) {
    engine::Text& label = ShrinkToFit(
        Label(name, parent, {480.0f, 56.0f}, {-100.0f, y}, phrase, 38, Palette::TextDark), 30);
    label.alignment = engine::TextAnchor::MiddleLeft;
    *value = &ValueLabel(name + "Value", parent, {180.0f, 56.0f}, {250.0f, y}, "0", 42,
                         Palette::TextDark);
    return label;
}

UI::Panels::PausePanel& BuildPausePanel(Transform& overlay, BattleClock& clock,
                                        UI::UIPanel* settingsPanel) {
    auto& panel = Panel<UI::Panels::PausePanel>("PausePanel", overlay);
    Backdrop("PauseBackdrop", panel.transform(), Palette::Backdrop);
    engine::Image& window = Window("PauseWindow", panel.transform(), {640.0f, 560.0f}, {0, 0});
    ShrinkToFit(Label("PauseTitle", window.transform(), {560.0f, 90.0f}, {0.0f, 215.0f},
                      {"Paused", "Paused"}, 64),
                32);
    panel.resumeButton = &BigButton("resumeButton", window.transform(), {460.0f, 130.0f},
                                    {0.0f, 40.0f}, {"Resume", "Resume"}, Palette::ButtonGreen);
    panel.settingsButton =
        &BigButton("pauseSettingsButton", window.transform(), {460.0f, 130.0f}, {0.0f, -140.0f},
                   {"Settings", "Settings"}, Palette::ButtonBlue);
    panel.battleClock = &clock;
    panel.settingsPanel = settingsPanel;
    return panel;
}

UI::Panels::StatsPanel& BuildStatsPanel(Transform& content, engine::Button& statsButton,
                                        const GameplayPanel& gameplay, BattleStats* stats) {
    engine::RectTransform& root = engine::CreateUIObject("StatsPanel", content, {760.0f, 960.0f});
    root.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // With a centred pivot the 960-high panel reaches from 220 to 1180 below the top edge, clear
    // of the top buttons, which end at 150.
    root.SetAnchoredPosition({0.0f, -700.0f});
    root.gameObject().AddComponent<engine::CanvasGroup>();
    auto& panel = root.gameObject().AddComponent<UI::Panels::StatsPanel>();
    // The rows start under the window's header band (150 high), not behind it.
    engine::Image& window = Window("StatsWindow", root.transform(), {760.0f, 960.0f}, {0, 0});
    Transform& w = window.transform();
    ShrinkToFit(
        Label("StatsTitle", w, {560.0f, 80.0f}, {-40.0f, 405.0f}, {"Statistics", "Statistics"}, 56),
        30);
    // One pointer serves the three rows: each Line call overwrites it, so it must be stored in the
    // panel before the next call. The first row's top is at 285 + 28 = 313, under the header band
    // that ends at 480 - 150 = 330.
    engine::Text* value = nullptr;
    Line("StatsRecentGold", w, 285.0f, {"GoldPerMinuteRecent", "Gold / min (last minute)"}, &value);
    panel.recentGoldText = value;
    Line("StatsBattleGold", w, 225.0f, {"GoldPerMinuteBattle", "Gold / min (battle)"}, &value);
    panel.battleGoldText = value;
    Line("StatsKills", w, 165.0f, {"Kills", "Kills"}, &value);
    panel.killsText = value;
    ShrinkToFit(Label("StatsDamageTitle", w, {680.0f, 56.0f}, {0.0f, 100.0f},
                      {"DamageByTurret", "Damage by board turret"}, 40, Palette::PanelHeader),
                26);
    panel.turretsText =
        &ValueLabel("StatsTurrets", w, {680.0f, 250.0f}, {0.0f, -40.0f}, "", 34, Palette::TextDark);
    ShrinkToFit(Label("StatsPricesTitle", w, {680.0f, 56.0f}, {0.0f, -200.0f},
                      {"NextPrices", "Next prices"}, 40, Palette::PanelHeader),
                26);
    panel.pricesText =
        &ValueLabel("StatsPrices", w, {680.0f, 210.0f}, {0.0f, -335.0f}, "", 34, Palette::TextDark);
    engine::Button& close = BigButton("statsCloseButton", w, {100.0f, 100.0f}, {320.0f, 420.0f}, {},
                                      Palette::ButtonRed);
    Icon("StatsCloseIcon", close.transform(), "close", 64.0f, {0.0f, 6.0f});
    panel.closeButton = &close;
    panel.statsButton = &statsButton;
    panel.stats = stats;
    // Copied once at build time: slots added to the gameplay panel later do not reach this list.
    for (const auto& slot : gameplay.boardSlots) panel.boardSlots.push_back(slot);
    if (InventoryController* inventory = gameplay.inventory.Get())
        panel.economy = inventory->economy;
    return panel;
}

}  // namespace

BattleHudParts BuildBattleHud(engine::Transform& content, engine::Transform& overlay,
                              BattleClock& clock, const GameplayPanel& gameplay, BattleStats* stats,
                              UI::UIPanel* settingsPanel) {
    BattleHudParts out;
    auto& hud = content.gameObject().AddComponent<BattleHud>();
    // The fields are filled after AddComponent, and BattleHud::Awake subscribes only to buttons it
    // finds set, so Awake has to run after this function has stored them.
    hud.battleClock = &clock;

    // The three buttons sit at -125, -15 and 95: 110 apart and 100 wide, so 10 units stay free
    // between them.
    engine::Button& pause = HudButton("pauseButton", content, -125.0f, Palette::ButtonBlue);
    PauseSymbol(pause.transform());
    hud.pauseButton = &pause;

    engine::Button& speed = HudButton("speedButton", content, -15.0f, Palette::ButtonGreen);
    engine::Text& speedText =
        ValueLabel("SpeedText", speed.transform(), glm::vec2(kHudButton), {0.0f, 6.0f}, "x1", 54);
    // BattleHud::Update writes "x1" or "x2" here, which is no phrase to translate.
    engine::KeepUnlocalised(speedText);
    hud.speedButton = &speed;
    hud.speedText = &speedText;

    engine::Button& statsButton = HudButton("statsButton", content, 95.0f, Palette::PanelHeader);
    StatsSymbol(statsButton.transform());

    // The progress bar hangs under the next-level button and hides with it after level 1.
    if (NextLevelButton* next = gameplay.nextLevelButton.Get()) {
        if (engine::Button* nextButton = next->button.Get()) {
            Transform& b = nextButton->transform();
            Bar("ProgressBack", b, {kBarWidth, 34.0f}, {0.0f, -100.0f}, Palette::TextDark);
            engine::Image& fill =
                Bar("ProgressFill", b, {kBarWidth - 8.0f, 26.0f}, {0.0f, -100.0f}, Palette::Gold);
            // BattleHud scales the fill on x, and scaling works about the pivot. With the pivot on
            // the left edge at -312 / 2 = -156, half progress covers -156 to 0; a centred pivot
            // would shrink the bar towards its middle.
            RectOf(fill).SetPivot({0.0f, 0.5f});
            RectOf(fill).SetAnchoredPosition({-(kBarWidth - 8.0f) / 2.0f, -100.0f});
            hud.progressFill = &RectOf(fill);
            hud.progressText =
                &ValueLabel("ProgressText", b, {kBarWidth, 34.0f}, {0.0f, -100.0f}, "0%", 30);
        }
        // Set even when the button itself is missing, since BattleHud::Progress takes its goal
        // from this context.
        hud.battleContext = next->battleContext;
    }

    if (InventoryController* inventory = gameplay.inventory.Get())
        BuildMergeBurst(content, inventory->battleContext.Get());
    out.hud = &hud;
    out.statsPanel = &BuildStatsPanel(content, statsButton, gameplay, stats);
    out.pausePanel = &BuildPausePanel(overlay, clock, settingsPanel);
    return out;
}
