/*
 * Decides anew each frame whether the battle is covered, from the game state and the battle's
 * activity. The one thing remembered between frames is that the battle was seen running, which
 * separates a finished battle from one that has not started. BuildFinishCover creates the layer
 * and hands it the controls to hide.
 */
#include "ui/battle/finish_cover.h"

#include "engine/core/game_object.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

void FinishCover::Awake() { Cover(false); }

void FinishCover::LateUpdate() {
    const Game::GameManager* gm = gameManager.Get();
    const GameplayController* b = battle.Get();
    if (!gm || !b || gm->CurrentGameState != Game::GameState::Gameplay) {
        // Forgotten on leaving gameplay; otherwise the next battle would open covered until it
        // becomes active.
        _battleRan = false;
        Cover(false);
        return;
    }
    if (b->IsActive()) {
        _battleRan = true;
        Cover(false);
        return;
    }
    // Only a battle seen running can have ended; the state's first frames come before its start.
    Cover(_battleRan);
}

void FinishCover::OnDisable() {
    _battleRan = false;
    Cover(false);
}

// Safe to repeat with the same value, as LateUpdate does. Groups are set to exactly 0 or 1, so
// another alpha given to them elsewhere is overwritten.
void FinishCover::Cover(bool shown) {
    _covering = shown;
    if (engine::GameObject* c = cover.Get()) c->SetActive(shown);
    for (const auto& group : hiddenWhileCovering) {
        if (engine::CanvasGroup* g = group.Get()) g->alpha = shown ? 0.0f : 1.0f;
    }
}

FinishCover& BuildFinishCover(engine::Transform& battleScreen,
                              const std::vector<engine::Transform*>& controls,
                              Game::GameManager* gameManager, GameplayController* battle) {
    engine::RectTransform& root = engine::CreateUIObject("FinishCoverRoot", battleScreen);
    root.Stretch();
    auto& finish = root.gameObject().AddComponent<FinishCover>();
    engine::Image& cover =
        Widgets::Backdrop("FinishCover", root.transform(), Content::Palette::Backdrop);
    // The cover takes the pointer itself, so presses do not pass through to the battle below.
    cover.raycastTarget = true;
    finish.gameManager = gameManager;
    finish.battle = battle;
    finish.cover = &cover.gameObject();
    for (engine::Transform* t : controls) {
        if (!t) continue;
        engine::GameObject& holder = t->gameObject();
        auto* group = holder.GetComponent<engine::CanvasGroup>();
        // An existing group is reused, and its alpha then belongs to the cover.
        if (!group) group = &holder.AddComponent<engine::CanvasGroup>();
        finish.hiddenWhileCovering.emplace_back(group);
    }
    return finish;
}

}  // namespace UI
