/*
 * Shows a dark cover from the moment a running battle stops until the game leaves the gameplay
 * state or a battle runs again, working it out afresh in each LateUpdate.
 */
#include "ui/finish_cover.h"

#include "engine/core/game_object.h"
#include "ui/widget_factory.h"

namespace UI {

void FinishCover::Awake() { Cover(false); }

void FinishCover::LateUpdate() {
    const Game::GameManager* gm = gameManager.Get();
    const GameplayController* b = battle.Get();
    if (!gm || !b || gm->CurrentGameState != Game::GameState::Gameplay) {
        _battleRan = false;
        Cover(false);
        return;
    }
    if (b->IsActive()) {
        // Remembered so that a later inactive frame counts as an end. Inactive, active, inactive
        // gives cover off, off, on.
        _battleRan = true;
        Cover(false);
        return;
    }
    // Only a battle seen running can have ended; the state's first frames come before its start.
    Cover(_battleRan);
}

void FinishCover::Cover(bool shown) {
    _covering = shown;
    // The flag above changes even when no cover object is set, so IsCovering reports the wanted
    // state.
    if (engine::GameObject* c = cover.Get()) c->SetActive(shown);
}

FinishCover& BuildFinishCover(engine::Transform& parent, Game::GameManager* gameManager,
                              GameplayController* battle) {
    engine::RectTransform& root = engine::CreateUIObject("FinishCoverRoot", parent);
    root.Stretch();
    // The component sits on the root, not on the cover it switches off; on an inactive object its
    // LateUpdate would stop and the cover could never return.
    auto& finish = root.gameObject().AddComponent<FinishCover>();
    engine::Image& cover =
        Widgets::Backdrop("FinishCover", root.transform(), engine::Palette::Backdrop);
    // The cover also takes touches, so the battle's controls beneath it cannot be pressed.
    cover.raycastTarget = true;
    finish.gameManager = gameManager;
    finish.battle = battle;
    finish.cover = &cover.gameObject();
    return finish;
}

}  // namespace UI
