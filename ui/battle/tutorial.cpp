#include "ui/battle/tutorial.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/level_save_data.h"
#include "core/stored_value_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/localised_text.h"
#include "engine/ui/rect_transform_utility.h"
#include "inventory/turret_placement.h"

namespace {

// Screen pixels between the fingertip and the edge of what it points at.
constexpr float kGap = 10.0f;
// The hand's picture and how far its hint sits from the fingertip, in the layer's units.
constexpr float kHandSize = 150.0f;
constexpr glm::vec2 kHintSize{760.0f, 70.0f};

glm::vec2 ScreenPointOf(const engine::RectTransform& rect, glm::vec2 local) {
    return engine::RectTransformUtility::LocalToScreenPoint(rect, local);
}

glm::vec2 CentreOf(const engine::RectTransform& rect) {
    return ScreenPointOf(rect, rect.rect().center());
}

// Just above the top edge of a button: the hand hangs over it, clear of its title and price.
glm::vec2 AboveOf(const engine::RectTransform& rect) {
    const engine::Rect r = rect.rect();
    return ScreenPointOf(rect, {r.center().x, r.yMax()}) + glm::vec2(0.0f, kGap);
}

bool Usable(const engine::RectTransform* rect) {
    if (!rect || !rect->gameObject().activeInHierarchy()) return false;
    const auto* button = rect->GetComponent<engine::Button>();
    return !button || button->interactable;
}

std::optional<glm::vec2> ScreenOfWorld(glm::vec3 world) {
    const engine::Camera* camera = TurretPlacement::GameCamera(nullptr);
    if (!camera) return std::nullopt;
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    if (p.z <= 0.0f) return std::nullopt;
    return glm::vec2(p);
}

}  // namespace

const char* ToString(Tutorial::Step step) {
    switch (step) {
        case Tutorial::Step::BuyTurret:
            return "BuyTurret";
        case Tutorial::Step::DragToBoard:
            return "DragToBoard";
        case Tutorial::Step::Merge:
            return "Merge";
        case Tutorial::Step::BuySlot:
            return "BuySlot";
        case Tutorial::Step::BuyUpgrade:
            return "BuyUpgrade";
        case Tutorial::Step::DailyRewards:
            return "DailyRewards";
        case Tutorial::Step::Finished:
            return "Finished";
    }
    return "Finished";
}

Tutorial::Step Tutorial::Next(Step step) {
    switch (step) {
        case Step::BuyTurret:
            return Step::DragToBoard;
        case Step::DragToBoard:
            return Step::Merge;
        case Step::Merge:
            return Step::BuySlot;
        case Step::BuySlot:
            return Step::BuyUpgrade;
        case Step::BuyUpgrade:
            return Step::DailyRewards;
        case Step::DailyRewards:
        case Step::Finished:
            return Step::Finished;
    }
    return Step::Finished;
}

void Tutorial::Awake() {
    _step = static_cast<Step>(Game::StoredValueReader::ReadInt(
        TutorialKeys::TutorialStep, static_cast<int>(Step::BuyTurret),
        static_cast<int>(Step::BuyTurret), static_cast<int>(Step::DailyRewards)));
    HideAllBut(nullptr);
}

void Tutorial::Start() {
    if (BattleContext* context = battleContext.Get()) {
        context->OnTurretsMerged.Subscribe(this, &Tutorial::OnTurretsMerged);
        _subscribed = true;
    }
}

void Tutorial::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    if (BattleContext* context = battleContext.Get())
        context->OnTurretsMerged.Unsubscribe(this, &Tutorial::OnTurretsMerged);
}

void Tutorial::OnTurretsMerged(TurretType /*type*/, int /*level*/, glm::vec2 /*at*/) { ++_merges; }

void Tutorial::Update() {
    // Whatever this frame does not point with goes down at the end; what stays up is not
    // switched off and on again every frame.
    _placed = nullptr;
    _showing = false;
    UpdateLesson();
    HideAllBut(_placed);
}

void Tutorial::UpdateLesson() {
    if (_step == Step::Finished || !gameManager) return;
    // The hint moves in real time: it also shows the way while the battle is paused or fast.
    _clock += engine::Time::unscaledDeltaTime();
    if (InBattleOfLevelOne()) {
        BattleLesson();
    } else if (gameManager->CurrentGameState == Game::GameState::Menu &&
               // Reading a missing level would store it; no level stored is level 1.
               engine::Prefs().HasKey(Save::LevelSaveData::Level) &&
               Save::LevelSaveData::GetLevel() >= 2) {
        MenuLesson();
    }
}

bool Tutorial::InBattleOfLevelOne() const {
    return gameManager->CurrentGameState == Game::GameState::Gameplay &&
           Save::LevelSaveData::GetLevel() == 1;
}

void Tutorial::BattleLesson() {
    AdvanceBattleLesson();
    for (const auto& window : battleWindows) {
        if (window && window->IsShown()) return;
    }
    engine::Text* hint = battle.hint.Get();
    switch (_step) {
        case Step::BuyTurret:
            HintBuyTurret(hint);
            break;
        case Step::DragToBoard:
            HintDragToBoard(hint);
            break;
        case Step::Merge:
            HintMerge(hint);
            break;
        case Step::BuySlot:
            HintBuySlot(hint);
            break;
        case Step::BuyUpgrade:
            HintBuyUpgrade(hint);
            break;
        case Step::DailyRewards:
        case Step::Finished:
            break;
    }
}

void Tutorial::AdvanceBattleLesson() {
    const GameEconomyManager* counters = economy.Get();
    if (_step == Step::BuyTurret && counters && counters->turretsPurchased > 0.0f)
        Advance(Step::DragToBoard);
    if (_step == Step::DragToBoard) {
        const int onBoard = BoardTurrets();
        if (_boardTurretsAtStep < 0) _boardTurretsAtStep = onBoard;
        if (onBoard > _boardTurretsAtStep) Advance(Step::Merge);
    }
    if (_step == Step::Merge && _merges > 0) Advance(Step::BuySlot);
    if (_step == Step::BuySlot && counters && counters->turretSlotsPurchased > 0.0f)
        Advance(Step::BuyUpgrade);
    if (_step == Step::BuyUpgrade && counters &&
        counters->zombieValueUpgradesPurchased + counters->spawnRateUpgradesPurchased > 0.0f)
        Advance(Step::DailyRewards);
}

void Tutorial::HintBuyTurret(engine::Text* hint) {
    if (const engine::RectTransform* target = buyButton.Get();
        target && PointAt(battle, AboveOf(*target), Side::Above) && hint)
        engine::Localise(*hint, "TutorialBuy", "Buy a turret");
}

void Tutorial::HintDragToBoard(engine::Text* hint) {
    const InventorySlot* from = nullptr;
    for (const auto& slot : benchSlots) {
        if (slot && !slot->IsSlotEmpty()) {
            from = slot.Get();
            break;
        }
    }
    const TurretSlot* to = nullptr;
    for (const auto& slot : boardSlots) {
        if (slot && slot->IsSlotEmpty() && slot->IsSlotUnlocked()) {
            to = slot.Get();
            break;
        }
    }
    const auto* fromRect = from ? from->GetComponent<engine::RectTransform>() : nullptr;
    const auto end = to ? ScreenOfWorld(to->transform().position()) : std::nullopt;
    if (fromRect && end && ShowDrag(CentreOf(*fromRect), *end) && hint)
        engine::Localise(*hint, "TutorialDrag", "Drag the turret onto the board");
}

void Tutorial::HintMerge(engine::Text* hint) {
    // Two equal turrets, wherever they stand: drag one onto the other.
    struct Spot {
        const TurretController* turret;
        glm::vec2 screen;
    };
    std::vector<Spot> spots;
    for (const auto& slot : benchSlots) {
        const TurretController* t = slot ? slot->GetPlacedTurret() : nullptr;
        const auto* rect = slot ? slot->GetComponent<engine::RectTransform>() : nullptr;
        if (t && rect) spots.push_back({t, CentreOf(*rect)});
    }
    for (const auto& slot : boardSlots) {
        const TurretController* t = slot ? slot->GetPlacedTurret() : nullptr;
        if (!t) continue;
        if (const auto p = ScreenOfWorld(slot->transform().position())) spots.push_back({t, *p});
    }
    for (size_t i = 0; i < spots.size() && !_showing; ++i) {
        for (size_t j = i + 1; j < spots.size(); ++j) {
            if (!TurretPlacement::CanMergeWith(*spots[i].turret, *spots[j].turret)) continue;
            if (ShowDrag(spots[i].screen, spots[j].screen) && hint)
                engine::Localise(*hint, "TutorialMerge",
                                 "Drop a turret on an equal one to merge them");
            break;
        }
    }
    // No pair yet: a second turret of the same kind makes one.
    if (!_showing && Usable(buyButton.Get()) && PointAt(battle, AboveOf(*buyButton), Side::Above) &&
        hint)
        engine::Localise(*hint, "TutorialBuyPair", "Buy another turret");
}

void Tutorial::HintBuySlot(engine::Text* hint) {
    // The right-most slot the player can pay for, pointed at from the right: the hand
    // lies on the wall beside the board, over no other slot's price.
    std::optional<glm::vec2> best;
    for (const auto& slot : boardSlots) {
        if (!slot || slot->IsSlotUnlocked() || !slot->HasEnoughMoneyToUnlock()) continue;
        const glm::vec3 edge = slot->transform().position() + glm::vec3(0.75f, 0.0f, 0.0f);
        const auto p = ScreenOfWorld(edge);
        if (p && (!best || p->x > best->x + 1.0f ||
                  (std::abs(p->x - best->x) <= 1.0f && p->y > best->y)))
            best = p;
    }
    // The hint under the board's rows, clear of their prices.
    if (best &&
        PointAt(battle, *best + glm::vec2(kGap, 0.0f), Side::Right, glm::vec2(0.0f, -260.0f)) &&
        hint)
        engine::Localise(*hint, "TutorialBuySlot", "Tap a locked slot to buy it");
}

void Tutorial::HintBuyUpgrade(engine::Text* hint) {
    engine::RectTransform* target = Usable(earningButton.Get())     ? earningButton.Get()
                                    : Usable(spawnRateButton.Get()) ? spawnRateButton.Get()
                                                                    : nullptr;
    if (target && PointAt(battle, AboveOf(*target), Side::Above) && hint)
        engine::Localise(*hint, "TutorialUpgrade", "Buy an upgrade: Earning or Spawn rate");
}

void Tutorial::MenuLesson() {
    // The first win ends the battle's lessons, done or not: the menu's is next.
    if (_step != Step::DailyRewards) Advance(Step::DailyRewards);
    const UI::PopupPanel* rewards = dailyRewards.Get();
    if (!rewards) return;
    if (rewards->IsOpen()) {
        Advance(Step::Finished);
        return;
    }
    for (const auto& window : menuWindows) {
        if (window && window->IsShown()) return;
    }
    const engine::Button* open = rewards->openButton.Get();
    const auto* rect = open ? open->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !rect->gameObject().activeInHierarchy()) return;
    // From the right of the round button, clear of its caption under it.
    const engine::Rect r = rect->rect();
    const glm::vec2 edge = ScreenPointOf(*rect, {r.xMax(), r.center().y}) + glm::vec2(kGap, 0.0f);
    // The hint in two lines under the board, on the tower between the menu's button columns.
    if (PointAt(menu, edge, Side::Right, glm::vec2(0.0f, -260.0f), true)) {
        if (engine::Text* hint = menu.hint.Get())
            engine::Localise(*hint, "TutorialDailyRewards", "A gift every day:\nopen it here");
    }
}

int Tutorial::BoardTurrets() const {
    int count = 0;
    for (const auto& slot : boardSlots) {
        if (slot && !slot->IsSlotEmpty()) ++count;
    }
    return count;
}

void Tutorial::Advance(Step next) {
    _step = next;
    _clock = 0.0f;
    _boardTurretsAtStep = -1;
    engine::Prefs().SetInt(TutorialKeys::TutorialStep, static_cast<int>(next));
}

void Tutorial::HideAllBut(const Pointer* shown) {
    _showing = shown != nullptr;
    for (Pointer* p : {&battle, &menu}) {
        if (p == shown) continue;
        if (engine::RectTransform* h = p->hand.Get()) h->gameObject().SetActive(false);
        if (engine::Text* t = p->hint.Get()) t->gameObject().SetActive(false);
    }
}

float Tutorial::Bob() const { return 9.0f * (1.0f - std::cos(_clock * 6.0f)); }

bool Tutorial::ShowDrag(glm::vec2 from, glm::vec2 to) {
    const float t = std::fmod(_clock, kDragSeconds) / kDragSeconds;
    const float eased = t < 0.8f ? t / 0.8f : 1.0f;  // a short rest at the end
    return PointAt(battle, from + (to - from) * eased, Side::Below);
}

bool Tutorial::PointAt(Pointer& pointer, glm::vec2 screen, Side side,
                       std::optional<glm::vec2> hintOffset, bool hintCentred) {
    engine::RectTransform* l = pointer.layer.Get();
    engine::RectTransform* h = pointer.hand.Get();
    if (!l || !h) return false;
    // The fingertip comes towards the target and goes back, never past the gap onto it.
    const float bob = side == Side::Below ? 0.0f : Bob();
    const glm::vec2 away = side == Side::Above   ? glm::vec2(0.0f, 1.0f)
                           : side == Side::Right ? glm::vec2(1.0f, 0.0f)
                                                 : glm::vec2(0.0f, -1.0f);
    glm::vec2 local{0.0f};
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*l, screen + away * bob,
                                                                          nullptr, local)) {
        return false;
    }
    const glm::vec2 tip = local - l->rect().center();
    // The picture points up with its pivot at the fingertip: turned, the hand lies on `side`.
    const float degrees = side == Side::Above ? 180.0f : side == Side::Right ? 90.0f : 0.0f;
    h->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    h->SetAnchoredPosition(tip);
    h->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    h->gameObject().SetActive(true);
    if (engine::Text* hint = pointer.hint.Get()) {
        auto* rect = hint->rectTransform();
        // Beyond the hand, on the far side from the target, kept inside the layer.
        const glm::vec2 size = rect ? rect->rect().size : kHintSize;
        glm::vec2 at = tip + hintOffset.value_or(away * (kHandSize + size.y * 0.5f + 10.0f));
        if (hintCentred) at.x = 0.0f;
        const glm::vec2 half = glm::max(l->rect().size * 0.5f - size * 0.5f, glm::vec2(0.0f));
        at = glm::clamp(at, -half, half);
        if (rect) {
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect->SetAnchoredPosition(at);
        }
        hint->gameObject().SetActive(true);
    }
    _placed = &pointer;
    _showing = true;
    return true;
}
