#pragma once
// NotificationToast: a reminder whose time came while the game runs, shown at the top of the
// screen for showSeconds of real time over whatever screen is up. Its texts are the reminder's
// own, as the notification carries them.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "retention/notification_manager.h"

namespace UI {

class NotificationToast : public engine::Component {
public:
    engine::Ref<Retention::NotificationManager> notifications;
    // Starts hidden; a child of this component's object, which stays active.
    engine::Ref<engine::GameObject> toast;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> text;
    float showSeconds = 4.0f;

    void Awake() override;
    void OnDestroy() override;

    bool IsShowing() const;

private:
    void OnNotificationDue(engine::Notification notification);

    engine::Tween _hide;
    bool _subscribed = false;
};

// On the screens' canvas, in front of the screens built so far.
NotificationToast& BuildNotificationToast(engine::Transform& canvas,
                                          Retention::NotificationManager* notifications);

}  // namespace UI
