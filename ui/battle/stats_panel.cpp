/*
 * StatsState gathers the battle's numbers into one JSON object, and Refresh turns that object into
 * the panel's texts, so the window and the state dump share one source. Both buttons lead to
 * Toggle, which refreshes on opening; Update then repeats the refresh on a timer while the panel
 * is shown. A new number has to be added in StatsState first and then read back in Refresh under
 * the same key.
 */
#include "ui/battle/stats_panel.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/platform/localisation.h"
#include "inventory/big_number_converter.h"
#include "services/extension_method.h"

namespace UI::Panels {

namespace {

using Value = GameEconomyManager::ValueType;

// Rounds down while still a double, then narrows to the float the converter is given.
std::string Money(double amount) {
    return BigNumberConverter::ConvertBigNumber(static_cast<float>(std::floor(amount)), 1, "");
}

std::string Translated(std::string_view name, std::string_view english) {
    return engine::LocalisationService().Translate(name, english);
}

}  // namespace

void StatsPanel::Awake() {
    if (engine::Button* b = statsButton.Get()) {
        b->onClick.Subscribe(this, &StatsPanel::Toggle);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    if (engine::Button* b = closeButton.Get()) {
        b->onClick.Subscribe(this, &StatsPanel::Toggle);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    // Built shown so that it wakes and listens; it waits hidden for its button.
    gameObject().SetActive(false);
}

void StatsPanel::Update() {
    if (!IsShown()) return;
    // Counts real time since the last refresh from either path, so after opening a full interval
    // passes before the first timed one.
    _sinceRefresh += engine::Time::unscaledDeltaTime();
    if (_sinceRefresh < kRefreshSeconds) return;
    Refresh();
}

void StatsPanel::Toggle() {
    if (IsShown()) {
        HidePanel(false);
        return;
    }
    ShowPanel();
    // Fills the texts at once; otherwise the numbers of the last opening would stand until the
    // timer ran out.
    Refresh();
}

void StatsPanel::Refresh() {
    _sinceRefresh = 0.0f;
    const nlohmann::json state = StatsState(this);
    if (engine::Text* t = recentGoldText.Get())
        t->SetText(Money(state.value("goldPerMinuteRecent", 0.0)));
    if (engine::Text* t = battleGoldText.Get())
        t->SetText(Money(state.value("goldPerMinuteBattle", 0.0)));
    if (engine::Text* t = killsText.Get()) t->SetText(std::to_string(state.value("kills", 0L)));
    if (engine::Text* t = turretsText.Get()) {
        std::string lines;
        // The state is const, and reading a missing key with [] on const JSON is undefined, so
        // StatsState must write "turrets" and "nextPrices" even when they hold nothing of use.
        for (const auto& row : state["turrets"]) {
            if (!lines.empty()) lines += "\n";
            // Slots are stored from 0 and shown from 1, while the level was already raised by one
            // in StatsState. Board index 2 with turretData.level 0 and damage 150.7 gives slot 3,
            // level 1 and a damage of 150.
            lines += Translated("StatsSlot", "Slot") + " " +
                     std::to_string(row.value("slot", 0) + 1) + "  " +
                     Translated("StatsLevel", "Lv") + " " + std::to_string(row.value("level", 0)) +
                     "  " + Money(row.value("damage", 0.0));
        }
        t->SetText(lines.empty() ? Translated("StatsNoTurrets", "No turret on the board yet")
                                 : lines);
    }
    if (engine::Text* t = pricesText.Get()) {
        const nlohmann::json& prices = state["nextPrices"];
        t->SetText(Translated("Turret", "Turret") + "  " + Money(prices.value("turret", 0.0)) +
                   "\n" + Translated("StatsSlotPrice", "Board slot") + "  " +
                   Money(prices.value("slot", 0.0)) + "\n" + Translated("Earning", "Earning") +
                   "  " + Money(prices.value("earning", 0.0)) + "\n" +
                   Translated("SpawnRate", "Spawn rate") + "  " +
                   Money(prices.value("spawnRate", 0.0)));
    }
}

// Accepts a null panel and missing references: the keys stay the same, with zeros for numbers,
// false for "shown" and an empty turret list.
nlohmann::json StatsState(const StatsPanel* panel) {
    nlohmann::json out = nlohmann::json::object();
    const BattleStats* stats = panel ? panel->stats.Get() : nullptr;
    out["shown"] = panel && panel->IsShown();
    out["kills"] = stats ? stats->battleKills() : 0L;
    out["goldPerMinuteRecent"] = stats ? stats->GoldPerMinuteRecent() : 0.0;
    out["goldPerMinuteBattle"] = stats ? stats->GoldPerMinuteBattle() : 0.0;
    nlohmann::json turrets = nlohmann::json::array();
    if (panel) {
        for (size_t i = 0; i < panel->boardSlots.size(); ++i) {
            const TurretSlot* slot = panel->boardSlots[i].Get();
            const TurretController* turret = slot ? slot->GetPlacedTurret() : nullptr;
            // Empty slots leave no entry, so a position in the list is not a board index; that is
            // why each entry carries its own "slot".
            if (!turret) continue;
            // A braced list of pairs that start with a string becomes a JSON object, so this adds
            // one object per turret. Damage is looked up by the turret's object id, not by its
            // slot.
            turrets.push_back(
                {{"slot", static_cast<int>(i)},
                 {"level", turret->turretData.level + 1},
                 {"damage", stats ? stats->DamageBy(turret->gameObject().Id()) : 0.0}});
        }
    }
    out["turrets"] = turrets;
    const GameEconomyManager* economy = panel ? panel->economy.Get() : nullptr;
    // With no economy the price is 0, which looks the same as a free item to a reader of the dump.
    auto price = [economy](Value v) { return economy ? economy->GetRawValue(v) : 0.0f; };
    out["nextPrices"] = {{"turret", price(Value::TurretCost)},
                         {"slot", price(Value::TurretSlotCost)},
                         {"earning", price(Value::ZombieValueUpgradeCost)},
                         {"spawnRate", price(Value::SpawnRateCost)}};
    return out;
}

}  // namespace UI::Panels
