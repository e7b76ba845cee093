#pragma once
// DebugPanel: the in-game panel of the five debug entries (next level, restart level, previous
// level, go to a level, clear preferences). F1 opens and closes it; the --debug switch shows it
// from the start (the main scene sets showAtStart). The component sits on an object that stays
// active; the window below it is what opens and closes.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/debug_options.h"

namespace UI {

class DebugPanel : public engine::Component {
public:
    bool showAtStart = false;
    // What the entries act on; the main scene wires its battle controller.
    DebugOptions options;

    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::Text> goToLevelText;
    engine::Ref<engine::Button> nextLevelButton;
    engine::Ref<engine::Button> restartLevelButton;
    engine::Ref<engine::Button> prevLevelButton;
    engine::Ref<engine::Button> levelDownButton;
    engine::Ref<engine::Button> levelUpButton;
    engine::Ref<engine::Button> goToLevelButton;
    engine::Ref<engine::Button> clearPreferencesButton;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool IsOpen() const;
    void SetOpen(bool open);
    int goToValue() const { return _goToValue; }

private:
    void NextLevel() const;
    void RestartLevel() const;
    void PrevLevel() const;
    void LevelDown();
    void LevelUp();
    void GoToLevel() const;
    void ClearPreferences();
    void Refresh() const;

    int _goToValue = 1;
};

// Builds the panel's window (hidden unless showAtStart) under `parent`, a full-screen UI object
// above the screens. Buttons are named debugNextLevel, debugRestartLevel, debugPrevLevel,
// debugLevelDown, debugLevelUp, debugGoToLevel and debugClearPreferences.
DebugPanel& BuildDebugPanel(engine::Transform& parent);

}  // namespace UI
