#pragma once
// UIManager: ties the screens to the game-state machine. It shows exactly one screen panel per
// game state and hides the others, plays the full-screen fade for the faded state pairs (opening
// the new screen once the screen is covered), shows the currency panel during a battle and wires
// the start-battle button. GameManager holds it as its UIManager.
#include <vector>

#include "core/event_manager.h"
#include "core/panel_transition.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "ui/widgets/ui_panel.h"

namespace UI {

namespace Panels {
class FadePanel;
}

class UIManager : public engine::Component {
public:
    using PanelTransition = Game::PanelTransition;

    // The state machine whose changes it follows and whose start the start button asks for.
    engine::Ref<Game::GameManager> gameManager;

    // Replaced before the first frame by the state machine's list, so both read one list.
    std::vector<PanelTransition> fadeTransitionList;
    engine::Ref<UIPanel> introPanel;
    engine::Ref<UIPanel> loadingPanel;
    engine::Ref<UIPanel> menuPanel;
    engine::Ref<UIPanel> gameplayPanel;
    engine::Ref<UIPanel> finishSuccessPanel;
    engine::Ref<UIPanel> finishFailPanel;
    engine::Ref<Panels::FadePanel> fadePanel;
    // Not one of the screens: hiding all screens leaves it alone.
    engine::Ref<UIPanel> currencyPanel;
    engine::Ref<UIPanel> noConnectionPanel;
    engine::Ref<engine::Button> startBattle;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The screen panels the manager hides and shows, in its order.
    const std::vector<engine::Ref<UIPanel>>& allPanels() const { return _allPanels; }
    // The screen of a state; null for None and values outside the enumeration.
    UIPanel* PanelFor(Game::GameState state) const;

private:
    void OnGameStateChanged(Game::GameState oldGameState, Game::GameState newGameState);
    void OnGameStateFade(Game::GameState gameState, Game::EventManager::FadeCallback onComplete);
    void StartBattle() const;
    bool CheckIsFade(Game::GameState oldGameState, Game::GameState newGameState) const;
    void OpenNewPanel(Game::GameState state);
    void ShowPanel(UIPanel& panel);
    void HideAllPanels(bool forceHide);
    void AddPanel(const engine::Ref<UIPanel>& panel);

    std::vector<engine::Ref<UIPanel>> _allPanels;
};

}  // namespace UI
