/*
 * Lets a tester jump between levels and clear preferences from buttons in a window toggled by F1.
 * BuildDebugPanel creates the window and stores each button in the panel's fields, and Awake then
 * subscribes the handlers to those buttons. Handlers pass the request on to DebugOptions. The
 * level number is edited locally with the minus and plus buttons and is handed over only when the
 * go-to button is pressed. Whatever changes that number must call Refresh, because the go-to
 * button's label shows it.
 */
#include "ui/screens/debug_panel.h"

#include <algorithm>

#include "content/palette.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "services/debug_options.h"

namespace UI {

namespace {

using Member = void (DebugPanel::*)();
using ConstMember = void (DebugPanel::*)() const;

// One row of the button table. `field` is a pointer to member, so the build loop can both store
// the new button in the panel and recognise a row that needs special treatment.
struct Entry {
    const char* name;
    const char* label;
    engine::Ref<engine::Button> DebugPanel::*field;
};

}  // namespace

// Subscribes just the buttons whose references are set when it runs. A pointer to a const method
// has a different type from one to a non-const method, so the handlers need two tables. A handler
// added here must also be added to OnDestroy.
void DebugPanel::Awake() {
    const struct {
        engine::Ref<engine::Button>& button;
        Member action;
    } wiring[] = {
        {levelDownButton, &DebugPanel::LevelDown},
        {levelUpButton, &DebugPanel::LevelUp},
        {clearPreferencesButton, &DebugPanel::ClearPreferences},
    };
    for (const auto& w : wiring) {
        if (engine::Button* b = w.button.Get()) b->onClick.Subscribe(this, w.action);
    }
    // The entries that act on the battle only read the panel, so they are const members.
    const struct {
        engine::Ref<engine::Button>& button;
        ConstMember action;
    } entries[] = {
        {nextLevelButton, &DebugPanel::NextLevel},
        {restartLevelButton, &DebugPanel::RestartLevel},
        {prevLevelButton, &DebugPanel::PrevLevel},
        {goToLevelButton, &DebugPanel::GoToLevel},
    };
    for (const auto& e : entries) {
        if (engine::Button* b = e.button.Get()) b->onClick.Subscribe(this, e.action);
    }
    // Comes last and also loads the level number and its label when the panel starts open.
    // showAtStart is read only here, so setting it later has no effect.
    SetOpen(showAtStart);
}

// Tries every handler on every button instead of repeating which belongs to which, so moving a
// handler to another button needs no change here. Without this the buttons could keep calling a
// destroyed panel.
void DebugPanel::OnDestroy() {
    for (engine::Button* b : {nextLevelButton.Get(), restartLevelButton.Get(),
                              prevLevelButton.Get(), levelDownButton.Get(), levelUpButton.Get(),
                              goToLevelButton.Get(), clearPreferencesButton.Get()}) {
        if (!b) continue;
        for (Member m :
             {&DebugPanel::LevelDown, &DebugPanel::LevelUp, &DebugPanel::ClearPreferences}) {
            b->onClick.Unsubscribe(this, m);
        }
        for (ConstMember m : {&DebugPanel::NextLevel, &DebugPanel::RestartLevel,
                              &DebugPanel::PrevLevel, &DebugPanel::GoToLevel}) {
            b->onClick.Unsubscribe(this, m);
        }
    }
}

void DebugPanel::Update() {
    // GetKeyDown reports just the frame of the press, so holding the key does not make the window
    // flicker.
    if (engine::Input::GetKeyDown(engine::Key::F1)) SetOpen(!IsOpen());
}

// The window's own flag is the only record of open or closed, so there is no second copy to keep
// in step. A missing window counts as closed.
bool DebugPanel::IsOpen() const {
    const engine::GameObject* w = window.Get();
    return w && w->activeSelf();
}

void DebugPanel::SetOpen(bool open) {
    if (engine::GameObject* w = window.Get()) w->SetActive(open);
    if (open) {
        // Each opening takes the number from DebugOptions again, so steps made earlier but not
        // confirmed with the go-to button are dropped.
        _goToValue = DebugOptions::GoToLevel();
        Refresh();
    }
}

void DebugPanel::Refresh() const {
    // The label is optional: without it the number still changes, just unseen.
    if (engine::Text* t = goToLevelText.Get())
        t->SetText("Go to level " + std::to_string(_goToValue));
}

void DebugPanel::NextLevel() const { options.NextLevel(); }
void DebugPanel::RestartLevel() const { options.RestartLevel(); }
void DebugPanel::PrevLevel() const { options.PrevLevel(); }

void DebugPanel::LevelDown() {
    // Stops at 1: stepping down from 1 leaves 1.
    _goToValue = std::max(1, _goToValue - 1);
    Refresh();
}

void DebugPanel::LevelUp() {
    // Stops at 9999, with no wrap back to 1.
    _goToValue = std::min(9999, _goToValue + 1);
    Refresh();
}

void DebugPanel::GoToLevel() const { options.SetGoToLevel(_goToValue); }

void DebugPanel::ClearPreferences() {
    DebugOptions::ClearPreferences();
    // Set by hand so the label shows level 1 at once, without closing and reopening the window.
    _goToValue = 1;
    Refresh();
}

DebugPanel& BuildDebugPanel(engine::Transform& parent) {
    using Content::Palette;
    engine::RectTransform& root = engine::CreateUIObject("DebugPanel", parent);
    root.Stretch();
    auto& panel = root.gameObject().AddComponent<DebugPanel>();

    // A child of the panel's object, not the object itself. Hiding the panel's own object would
    // stop Update, and F1 could then never open the window again.
    engine::Image& window = engine::CreateImage("debugWindow", root.transform(), {720.0f, 980.0f},
                                                Palette::Backdrop.WithAlpha(0.85f).ToVec4());
    window.materialName = "ui_rounded";
    window.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 80.0f});
    panel.window = &window.gameObject();

    engine::Text& title =
        engine::CreateText("debugTitle", window.transform(), {680.0f, 90.0f}, "Debug", 54);
    title.color = Palette::TextLight.ToVec4();
    title.raycastTarget = false;
    title.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 420.0f});

    const Entry entries[] = {
        {"debugNextLevel", "Next level", &DebugPanel::nextLevelButton},
        {"debugRestartLevel", "Restart level", &DebugPanel::restartLevelButton},
        {"debugPrevLevel", "Previous level", &DebugPanel::prevLevelButton},
        {"debugGoToLevel", "Go to level", &DebugPanel::goToLevelButton},
        {"debugClearPreferences", "Clear preferences", &DebugPanel::clearPreferencesButton},
    };
    // Centre of the first button, measured from the window's middle. The rows land at 290, 150, 10
    // and -130, and the last one at -410 after the wider gap.
    float y = 290.0f;
    for (const Entry& e : entries) {
        engine::Button& b =
            engine::CreateButton(e.name, window.transform(), {560.0f, 120.0f}, e.label);
        auto* image = b.GetComponent<engine::Image>();
        image->color = (e.field == &DebugPanel::clearPreferencesButton ? Palette::ButtonRed
                                                                       : Palette::ButtonBlue)
                           .ToVec4();
        image->materialName = "ui_rounded";
        // The caption is a child object made by CreateButton. It takes no touches, so the press
        // lands on the button's image.
        if (auto* label = b.GetComponentInChildren<engine::Text>()) {
            label->color = Palette::TextLight.ToVec4();
            label->fontSize = 44;
            label->raycastTarget = false;
            // Keeps the go-to button's own caption, which Refresh later rewrites with the number,
            // for example "Go to level 12".
            if (e.field == &DebugPanel::goToLevelButton) panel.goToLevelText = label;
        }
        b.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, y});
        panel.*(e.field) = &b;
        // The go-to row leaves a double step of 280 below it, which is the room for the stepper.
        y -= e.field == &DebugPanel::goToLevelButton ? 280.0f : 140.0f;
    }
    // The level stepper sits under the go-to button.
    const float stepperY = 290.0f - 3 * 140.0f - 140.0f;
    engine::Button& down =
        engine::CreateButton("debugLevelDown", window.transform(), {200.0f, 110.0f}, "-");
    engine::Button& up =
        engine::CreateButton("debugLevelUp", window.transform(), {200.0f, 110.0f}, "+");
    // 200 wide buttons centred at -140 and 140 leave a gap of 80 between them.
    for (auto [button, x] : {std::pair{&down, -140.0f}, std::pair{&up, 140.0f}}) {
        auto* image = button->GetComponent<engine::Image>();
        image->color = Palette::ButtonOrange.ToVec4();
        image->materialName = "ui_rounded";
        if (auto* label = button->GetComponentInChildren<engine::Text>()) {
            label->fontSize = 60;
            label->color = Palette::TextLight.ToVec4();
            label->raycastTarget = false;
        }
        button->GetComponent<engine::RectTransform>()->SetAnchoredPosition({x, stepperY});
    }
    panel.levelDownButton = &down;
    panel.levelUpButton = &up;
    return panel;
}

}  // namespace UI
