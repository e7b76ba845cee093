/*
 * Switches a note on and off in answer to the menu's tab announcements. Each announcement first
 * cancels the pending hide and then decides afresh, so the timer belongs to the latest selection.
 */
#include "ui/menu/bottom_menu_toast.h"

namespace UI {

void BottomMenuToast::Awake() {
    if (BottomMenuController* menu = controller.Get()) {
        menu->OnPanelActivated.Subscribe(this, &BottomMenuToast::OnPanelActivated);
        _subscribed = true;
    }
    if (engine::GameObject* note = toast.Get()) note->SetActive(false);
}

void BottomMenuToast::OnDestroy() {
    _hide.Kill();
    if (!_subscribed) return;
    _subscribed = false;
    if (BottomMenuController* menu = controller.Get())
        menu->OnPanelActivated.Unsubscribe(this, &BottomMenuToast::OnPanelActivated);
}

bool BottomMenuToast::IsShowing() const {
    const engine::GameObject* note = toast.Get();
    return note && note->activeSelf();
}

void BottomMenuToast::OnPanelActivated(BottomMenuController::PanelType tab) {
    using Type = BottomMenuController::PanelType;
    engine::GameObject* note = toast.Get();
    if (!note) return;
    // Selecting shop at 0 s and again at 1 s hides the note at 2.5 s, not at 1.5 s.
    _hide.Kill();
    const bool comingSoon = tab == Type::Shop || tab == Type::Event;
    note->SetActive(comingSoon);
    if (!comingSoon) return;
    // The delayed call may outlive the note, so it tests a Ref.
    engine::Ref<engine::GameObject> ref = note;
    _hide = engine::tween::DelayedCall(
                showSeconds,
                [ref] {
                    if (ref) ref->SetActive(false);
                },
                true)
                .SetTarget(Id());
}

}  // namespace UI
