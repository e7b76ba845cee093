/*
 * Guides the player through buying a turret and dragging it onto the board, with a moving hand and
 * a hint text. Update does the work in order: it checks that the tutorial applies, moves the step
 * on when the player has acted, then works out where the hand belongs. The hand is shown only when
 * PointAt could place it. Awake reads the step from the preferences and Advance writes it there,
 * so progress outlives the session.
 */
#include "ui/tutorial.h"

#include <cmath>

#include "core/level_save_data.h"
#include "core/stored_value_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/ui/localised_text.h"
#include "engine/ui/rect_transform_utility.h"
#include "inventory/turret_placement.h"

namespace {

glm::vec2 ScreenPointOf(const engine::RectTransform& rect) {
    return engine::RectTransformUtility::LocalToScreenPoint(rect, rect.rect().center());
}

}  // namespace

const char* ToString(Tutorial::Step step) {
    switch (step) {
        case Tutorial::Step::BuyTurret:
            return "BuyTurret";
        case Tutorial::Step::DragToBoard:
            return "DragToBoard";
        case Tutorial::Step::Finished:
            return "Finished";
    }
    return "Finished";
}

void Tutorial::Awake() {
    _step = static_cast<Step>(Game::StoredValueReader::ReadInt(
        TutorialKeys::TutorialStep, static_cast<int>(Step::BuyTurret),
        static_cast<int>(Step::BuyTurret), static_cast<int>(Step::Finished)));
    Show(false);
}

void Tutorial::Update() {
    if (!Applies()) {
        Show(false);
        return;
    }
    // The step checks are separate ifs, so one frame can pass through several. Any earlier
    // purchase counts too, not just one made while the hand was showing.
    if (_step == Step::BuyTurret && economy && economy->turretsPurchased > 0.0f) {
        Advance(Step::DragToBoard);
    }
    if (_step == Step::DragToBoard) {
        const int onBoard = BoardTurrets();
        // A negative value means not counted yet. The first frame of this step records the turrets
        // already on the board, and only a higher count finishes it: starting from 1, the player
        // must reach 2.
        if (_boardTurretsAtStep < 0) _boardTurretsAtStep = onBoard;
        if (onBoard > _boardTurretsAtStep) Advance(Step::Finished);
    }
    // Applies ran before the step could change, so a tutorial that finished in this very frame has
    // to be caught here.
    if (_step == Step::Finished) {
        Show(false);
        return;
    }
    // The hint moves in real time: it also shows the way while the battle is paused or fast.
    _clock += engine::Time::unscaledDeltaTime();
    bool placed = false;
    if (_step == Step::BuyTurret) {
        if (const engine::RectTransform* target = buyButton.Get()) {
            // A tap: the fingertip comes down onto the button's centre and lifts off below it,
            // never past it onto the title.
            const float bob = -9.0f * (1.0f - std::cos(_clock * 6.0f));
            placed = PointAt(ScreenPointOf(*target) + glm::vec2(0.0f, bob));
        }
        if (engine::Text* text = hint.Get()) engine::Localise(*text, "TutorialBuy", "Buy a turret");
    } else {
        // The hand goes from the first filled bench slot to the first board slot that is both
        // empty and unlocked. If either is missing, placed stays false and the hand is hidden,
        // while the hint text is still set.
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
        const engine::Camera* camera = TurretPlacement::GameCamera(nullptr);
        const auto* fromRect = from ? from->GetComponent<engine::RectTransform>() : nullptr;
        if (fromRect && to && camera) {
            const glm::vec3 end = camera->WorldToScreenPoint(to->transform().position());
            const float t = std::fmod(_clock, kDragSeconds) / kDragSeconds;
            // The hand travels for the first 80 percent of each cycle and rests for the remainder:
            // at t = 0.4 it is halfway, and from 0.8 on it stays at the target.
            const float eased = t < 0.8f ? t / 0.8f : 1.0f;  // a short rest at the end
            const glm::vec2 start = ScreenPointOf(*fromRect);
            // A depth of zero or less means the slot is not in front of the camera, where its
            // screen point would mislead, so the hand is not moved.
            placed = end.z > 0.0f && PointAt(start + (glm::vec2(end) - start) * eased);
        }
        if (engine::Text* text = hint.Get())
            engine::Localise(*text, "TutorialDrag", "Drag the turret onto the board");
    }
    Show(placed);
}

// Outside gameplay, or on a level other than 1, the tutorial waits without losing its step.
bool Tutorial::Applies() const {
    return _step != Step::Finished && gameManager &&
           gameManager->CurrentGameState == Game::GameState::Gameplay &&
           Save::LevelSaveData::GetLevel() == 1;
}

int Tutorial::BoardTurrets() const {
    int count = 0;
    for (const auto& slot : boardSlots) {
        if (slot && !slot->IsSlotEmpty()) ++count;
    }
    return count;
}

// Clearing the clock starts the new step's motion from its beginning, and -1 makes the board be
// counted afresh.
void Tutorial::Advance(Step next) {
    _step = next;
    _clock = 0.0f;
    _boardTurretsAtStep = -1;
    engine::Prefs().SetInt(TutorialKeys::TutorialStep, static_cast<int>(next));
}

void Tutorial::Show(bool shown) {
    _showing = shown;
    if (engine::RectTransform* h = hand.Get()) h->gameObject().SetActive(shown);
}

// Returns false without moving the hand if the layer or the hand is missing or the point cannot be
// converted.
bool Tutorial::PointAt(glm::vec2 screen) {
    engine::RectTransform* l = layer.Get();
    engine::RectTransform* h = hand.Get();
    if (!l || !h) return false;
    glm::vec2 local{0.0f};
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*l, screen, nullptr,
                                                                          local)) {
        return false;
    }
    // The hand's pivot is its fingertip (near the top middle of its picture).
    h->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The local point is measured from the layer's pivot, but the hand is anchored to its middle,
    // so the centre is subtracted. With the centre at x = 500, a point at 700 becomes 200.
    h->SetAnchoredPosition(local - l->rect().center());
    return true;
}
