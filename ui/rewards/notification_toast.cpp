/*
 * Puts a due notification's title and text on a card and takes the card away again after
 * showSeconds. The component listens to the notification manager from Awake to OnDestroy, and
 * switches the card, a child object, on and off while its own object stays active.
 * BuildNotificationToast creates both and fills in the references that Awake reads.
 */
#include "ui/rewards/notification_toast.h"

#include "content/palette.h"
#include "engine/tween/tween.h"
#include "engine/ui/localised_text.h"
#include "engine/ui/ui_factory.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

using namespace UI::Widgets;
using Content::Palette;

void NotificationToast::Awake() {
    if (engine::GameObject* t = toast.Get()) t->SetActive(false);
    if (Retention::NotificationManager* source = notifications.Get()) {
        source->OnNotificationDue.Subscribe(this, &NotificationToast::OnNotificationDue);
        _subscribed = true;
    }
}

void NotificationToast::OnDestroy() {
    // Awake may have found no manager, and the manager may be gone by now, so both are checked
    // before unsubscribing.
    if (_subscribed) {
        if (Retention::NotificationManager* source = notifications.Get())
            source->OnNotificationDue.Unsubscribe(this, &NotificationToast::OnNotificationDue);
        _subscribed = false;
    }
    _hide.Kill();
}

// Looks at the card's own switch, not at whether its parents are active.
bool NotificationToast::IsShowing() const {
    const engine::GameObject* t = toast.Get();
    return t && t->activeSelf();
}

// The event passes its listeners their arguments as it holds them, by value.
void NotificationToast::OnNotificationDue(
    engine::Notification notification) {  // NOLINT(performance-unnecessary-value-param)
    if (engine::Text* t = title.Get()) t->SetText(notification.title);
    if (engine::Text* t = text.Get()) t->SetText(notification.text);
    if (engine::GameObject* t = toast.Get()) t->SetActive(true);
    // The timer of an earlier reminder must go first. With 4 seconds each, a reminder that comes 3
    // seconds after another would otherwise be hidden after 1 second by the older call.
    _hide.Kill();
    // The delayed call holds a Ref and not a bare this, so it can check that the component and the
    // card still exist when it fires.
    engine::Ref<NotificationToast> self = this;
    _hide = engine::tween::DelayedCall(
        showSeconds,
        [self] {
            if (NotificationToast* me = self.Get()) {
                if (engine::GameObject* t = me->toast.Get()) t->SetActive(false);
            }
        },
        true);
}

NotificationToast& BuildNotificationToast(engine::Transform& canvas,
                                          Retention::NotificationManager* notifications) {
    engine::RectTransform& root = engine::CreateUIObject("NotificationToast", canvas);
    root.Stretch();
    auto& component = root.gameObject().AddComponent<NotificationToast>();
    engine::Image& card = engine::CreateImage("notificationToast", root.transform(),
                                              {900.0f, 190.0f}, C(Palette::PanelHeader));
    card.materialName = kRounded;
    card.raycastTarget = false;
    At(RectOf(card), {0.0f, -260.0f}, {0.5f, 1.0f});
    // The reminder's texts vary in length: they shrink to fit the card rather than spill out.
    component.title =
        &engine::KeepUnlocalised(ShrinkToFit(ValueLabel("Title", card.transform(), {840.0f, 70.0f},
                                                        {0.0f, 40.0f}, "", 46, Palette::GoldLight),
                                             24));
    component.text =
        &engine::KeepUnlocalised(ShrinkToFit(ValueLabel("Text", card.transform(), {840.0f, 60.0f},
                                                        {0.0f, -40.0f}, "", 34, Palette::TextLight),
                                             16));
    component.toast = &card.gameObject();
    // Awake subscribes through this reference, so it has to be set before Awake runs.
    component.notifications = notifications;
    return component;
}

}  // namespace UI
