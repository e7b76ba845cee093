#pragma once
// UIPanel: the base of every screen. A panel is a UI object with a canvas group; it knows whether
// it is shown, raises OnPanelShown / OnPanelHidden after every show and hide, and lets derived
// screens add their own steps (they call the base step first). The panel manager shows the screen
// of each game state; other owners (the settings toggle, pop-ups) show and hide theirs directly.
#include "core/game_manager.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/routine/routine.h"
#include "engine/ui/canvas_group.h"

namespace UI {

class UIPanel : public engine::Component {
public:
    enum class UIMoveDirection { LeftIn = 0, RightIn = 1, LeftOut = 2, RightOut = 3 };

    static constexpr float kMoveDuration = 0.25f;

    // Position in a row of panels; decides the slide direction there.
    int order = 0;
    // The state machine the screen asks for state changes; wired by the screens' builder.
    engine::Ref<Game::GameManager> gameManager;
    engine::Event<> OnPanelShown;
    engine::Event<> OnPanelHidden;
    // Cleared by the intro and loading screens; nothing reads it.
    bool isFaded = true;
    // Length of the alpha routine.
    float fadeDuration = 0.2f;

    // Looked up on the panel's object whenever the field is empty; null without one.
    engine::CanvasGroup* canvasGroup();
    bool IsShown() const { return _isShown; }

    void ShowPanel();
    // The flag is handed to the overrides; the base ignores it.
    void HidePanel(bool faded);
    void SetInteractions();

    // Slides the panel horizontally over 0.25 s; the vertical anchored position is forced to 0.
    // Does not show, hide or activate the panel, nor cancel a slide still running.
    void MovePanel(UIMoveDirection direction);
    // Fades the canvas group to `target` over fadeDuration (after `delay` seconds of game time);
    // start it with engine::StartRoutine(panel, panel.SetAlpha(...)).
    engine::Routine SetAlpha(float target, float delay);

protected:
    virtual void OnHidePanel(bool faded);
    virtual void OnShowPanel();

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool _isShown = false;
};

}  // namespace UI
