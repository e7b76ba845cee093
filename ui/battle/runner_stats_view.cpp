/*
 * AddRunnerStats puts a view on the statistics panel's own object, gathers the rows to hide and
 * builds the runner's rows in the same window. From then on the view pulls its numbers through the
 * figures callback, both when the panel reports being shown and on a timer while it stays up.
 * RunnerStatsState calls the same callback for the dump, so it does not depend on when the texts
 * were last written.
 */
#include "ui/battle/runner_stats_view.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/ui/localised_text.h"
#include "inventory/big_number_converter.h"
#include "ui/widgets/widget_factory.h"

namespace UI::Panels {

namespace {

using Content::Palette;
using engine::Transform;
using namespace UI::Widgets;

// The defence's rows of the panel's window, by object name.
constexpr const char* kDefenceRows[] = {"StatsKills",   "StatsKillsValue",  "StatsDamageTitle",
                                        "StatsTurrets", "StatsPricesTitle", "StatsPrices"};

// Builds a title and its number side by side at height y and returns the number's text, the part
// Refresh rewrites. The title takes its wording from the phrase, while the number is kept out of
// localisation.
engine::Text& Row(const std::string& name, Transform& window, float y, Phrase phrase) {
    engine::Text& label = ShrinkToFit(
        Label(name, window, {480.0f, 56.0f}, {-100.0f, y}, phrase, 38, Palette::TextDark), 30);
    label.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text& value = ValueLabel(name + "Value", window, {180.0f, 56.0f}, {250.0f, y}, "0", 42,
                                     Palette::TextDark);
    return engine::KeepUnlocalised(value);
}

// Rounds down before formatting, so 12.9 counts as 12 and the gold is not overstated.
std::string Money(float amount) {
    return BigNumberConverter::ConvertBigNumber(std::floor(amount), 1, "");
}

}  // namespace

void RunnerStatsView::Awake() {
    if (StatsPanel* stats = panel.Get())
        stats->OnPanelShown.Subscribe(this, &RunnerStatsView::Refresh);
}

void RunnerStatsView::OnDestroy() {
    if (StatsPanel* stats = panel.Get())
        stats->OnPanelShown.Unsubscribe(this, &RunnerStatsView::Refresh);
}

void RunnerStatsView::Start() {
    for (const auto& row : defenceRows) {
        if (engine::GameObject* go = row.Get()) go->SetActive(false);
    }
}

void RunnerStatsView::Update() {
    const StatsPanel* stats = panel.Get();
    if (!stats || !stats->IsShown()) return;
    // Unscaled time keeps the figures moving whatever the game's time scale is. Refresh sets the
    // sum back to zero, so any excess is dropped: with frames of 0.1 s the texts change after 0.3
    // s, not 0.25 s.
    _sinceRefresh += engine::Time::unscaledDeltaTime();
    if (_sinceRefresh < StatsPanel::kRefreshSeconds) return;
    Refresh();
}

void RunnerStatsView::Refresh() {
    _sinceRefresh = 0.0f;
    // Without a callback the page reads as zeros, "0 m" and "0 / 0" among them.
    const RunnerFigures f = figures ? figures() : RunnerFigures{};
    if (engine::Text* t = distanceText.Get())
        t->SetText(std::to_string(static_cast<int>(std::floor(f.distance))) + " m");
    if (engine::Text* t = coinsText.Get())
        t->SetText(std::to_string(f.coinsTaken) + " / " + std::to_string(f.coinsOnRoad));
    if (engine::Text* t = obstaclesText.Get()) t->SetText(std::to_string(f.obstaclesHit));
    if (engine::Text* t = goldText.Get()) t->SetText(Money(f.gold));
}

RunnerStatsView& AddRunnerStats(StatsPanel& panel, std::function<RunnerFigures()> figures) {
    auto& view = panel.gameObject().AddComponent<RunnerStatsView>();
    view.panel = &panel;
    view.figures = std::move(figures);
    Transform* window = panel.transform().Find("StatsWindow");
    // Without the window the view is returned with its text references unset, which Refresh
    // tolerates by testing each one.
    if (!window) return view;
    // The rows are just gathered here; Start switches them off. A name not found in the window is
    // skipped.
    for (const char* name : kDefenceRows) {
        if (Transform* row = window->Find(name)) view.defenceRows.emplace_back(&row->gameObject());
    }
    ShrinkToFit(Label("StatsRunnerTitle", *window, {680.0f, 56.0f}, {0.0f, 105.0f},
                      {"StatsRunnerTitle", "On the road"}, 40, Palette::PanelHeader),
                26);
    // The four rows step down by 70 from 30 to -180; at a height of 56 that leaves 14 between
    // neighbours.
    view.distanceText =
        &Row("StatsRunnerDistance", *window, 30.0f, {"StatsRunnerDistance", "Distance"});
    view.coinsText = &Row("StatsRunnerCoins", *window, -40.0f, {"StatsRunnerCoins", "Coins taken"});
    view.obstaclesText =
        &Row("StatsRunnerObstacles", *window, -110.0f, {"StatsRunnerObstacles", "Obstacles hit"});
    view.goldText =
        &Row("StatsRunnerGold", *window, -180.0f, {"StatsRunnerGold", "Gold from the road"});
    return view;
}

nlohmann::json RunnerStatsState(const RunnerStatsView* view) {
    // No view gives JSON null, whereas a view without a callback gives the full object with zeros.
    if (!view) return nullptr;
    const RunnerFigures f = view->figures ? view->figures() : RunnerFigures{};
    return {{"distance", f.distance},
            {"coinsTaken", f.coinsTaken},
            {"coinsOnRoad", f.coinsOnRoad},
            {"obstaclesHit", f.obstaclesHit},
            {"gold", f.gold}};
}

}  // namespace UI::Panels
