/*
 * Rebuilds the label from the saved level at each state change, ignoring which states are
 * involved.
 */
#include "levels/level_text_setter.h"

#include "core/level_save_data.h"

void LevelTextSetter::Awake() {
    // Taken from the scene so that shownText agrees with the label before the first event.
    if (text) _shown = text->text();
    Game::EventManager::GameStateChanged.Subscribe(this, &LevelTextSetter::UpdateLevelText);
    _subscribed = true;
}

void LevelTextSetter::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    Game::EventManager::GameStateChanged.Unsubscribe(this, &LevelTextSetter::UpdateLevelText);
}

void LevelTextSetter::UpdateLevelText(Game::GameState /*oldState*/, Game::GameState /*newState*/) {
    // Built in two steps: g++ 12 at -O3 warns falsely about `" " + std::to_string(...)`.
    _shown.assign(1, ' ');
    _shown += std::to_string(Save::LevelSaveData::GetLevel());
    // _shown is already complete here, so a missing label does not matter.
    if (engine::Text* label = text.Get()) label->SetText(_shown);
}
