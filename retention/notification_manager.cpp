/*
 * Reads the generic reminder's settings and keeps at most one pending reminder of each type. Awake
 * subscribes to the two "ready when" events, clears what was pending and schedules the generic
 * reminder; the event handlers then turn a time span into a fire time and replace their own
 * reminder. Update moves due reminders from the service's pending list to the screen and to
 * OnNotificationDue. The pending list lives in the notification service, so the component itself
 * only remembers whether it is subscribed.
 */
#include "retention/notification_manager.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "core/event_manager.h"
#include "core/tuning_json.h"
#include "engine/core/log.h"

namespace Retention {

using nlohmann::json;
namespace TJ = Game::TuningJson;

Game::TuningResult<NotificationSettings> ParseNotificationSettings(std::string_view text,
                                                                   const std::string& file) {
    NotificationSettings settings;
    auto error = TJ::Read(text, file, [&](const json& root) {
        TJ::RequireObject(root, "", {"notificationTitle", "notificationText", "hours"});
        settings.notificationTitle = TJ::String(root, "", "notificationTitle", 120);
        settings.notificationText = TJ::String(root, "", "notificationText", 400);
        // The upper bound is 720 hours, which is 30 days.
        settings.hours = TJ::Integer(root, "", "hours", 1, 24 * 30);
    });
    if (error) return *error;
    return settings;
}

Game::TuningResult<NotificationSettings> LoadNotificationSettings(
    const std::filesystem::path& assetsDirectory) {
    return TJ::Load(assetsDirectory / kNotificationsFile, ParseNotificationSettings);
}

// CreateChannel has to run before the generic reminder is sent, because it cancels everything
// pending and would take the new reminder with it. Without settings the channel is still
// registered and the two events still work.
void NotificationManager::Awake() {
    Game::EventManager::FreeSpinReadyWhen.Subscribe(this,
                                                    &NotificationManager::AddFreeSpinNotification);
    Game::EventManager::LoginRewardWhen.Subscribe(
        this, &NotificationManager::AddFreeLoginRewardNotification);
    _subscribed = true;
    CreateChannel();
    if (settings) {
        SendNotification(settings->notificationTitle, settings->notificationText,
                         engine::ClockService().Now() + std::chrono::hours(settings->hours),
                         NotificationType::Default);
    }
}

void NotificationManager::OnDestroy() {
    // Lets OnDestroy run without an Awake before it, or twice, without unsubscribing handlers that
    // are not there.
    if (!_subscribed) return;
    Game::EventManager::FreeSpinReadyWhen.Unsubscribe(
        this, &NotificationManager::AddFreeSpinNotification);
    Game::EventManager::LoginRewardWhen.Unsubscribe(
        this, &NotificationManager::AddFreeLoginRewardNotification);
    _subscribed = false;
}

// Clears all pending reminders as well as registering the channel, so calling it later than
// start-up would drop reminders already scheduled.
void NotificationManager::CreateChannel() const {
    engine::Notifications& service = engine::NotificationsService();
    service.CancelAll();
    service.RegisterChannel({kChannelId, kChannelName, kChannelDescription, kChannelImportance});
}

void NotificationManager::SendNotification(const std::string& title, const std::string& text,
                                           engine::LocalDateTime fireTime,
                                           NotificationType type) const {
    engine::Notification n;
    // The type's value is the id, which is how the handlers and Update can cancel a reminder
    // without keeping a handle to it.
    n.id = static_cast<int>(type);
    n.channelId = kChannelId;
    n.title = title;
    n.text = text;
    // The generic reminder's time arrives here straight from the clock sum; the times from
    // FireTime have been clamped already.
    n.fireTime = engine::ClampToTextRange(fireTime);
    n.smallIcon = kSmallIcon;
    n.largeIcon = kLargeIcon;
    engine::NotificationsService().Send(n);
}

// Reads span as x hours, y minutes and z seconds. From 10:00:00 a span of (1, 30, 15) goes to
// 10:00:15, then 10:30:15, then 11:30:15.
engine::LocalDateTime NotificationManager::FireTime(engine::LocalDateTime now, glm::vec3 span) {
    // Far beyond any wait the game sets; keeps the sum inside the clock's range.
    constexpr double kLimitSeconds = 3.0e11;
    auto add = [&](engine::LocalDateTime t, double seconds) {
        // Must come before the limits: fmin and fmax ignore a NaN and would return the limit
        // instead. A part that is not finite adds nothing, and the other parts still count.
        if (!std::isfinite(seconds)) seconds = 0.0;
        // At the limit the sum is 3.0e17 microseconds, which fits a 64-bit count, so the cast
        // below cannot overflow.
        seconds = std::fmax(-kLimitSeconds, std::fmin(kLimitSeconds, seconds));
        return engine::ClampToTextRange(t + std::chrono::duration_cast<std::chrono::microseconds>(
                                                std::chrono::duration<double>(seconds)));
    };
    engine::LocalDateTime t = add(now, span.z);
    // Widened before multiplying, so the product is not rounded to a float's precision.
    t = add(t, static_cast<double>(span.y) * 60.0);
    return add(t, static_cast<double>(span.x) * 3600.0);
}

// The pending reminder of this type is cancelled first, so a new span moves the reminder rather
// than adding a second one.
void NotificationManager::AddFreeSpinNotification(glm::vec3 timeSpan) {
    const engine::LocalDateTime at = FireTime(engine::ClockService().Now(), timeSpan);
    engine::NotificationsService().Cancel(static_cast<int>(NotificationType::FreeWheel));
    SendNotification(kFreeWheelTitle, kComeBackText, at, NotificationType::FreeWheel);
}

void NotificationManager::AddFreeLoginRewardNotification(glm::vec3 timeSpan) {
    const engine::LocalDateTime at = FireTime(engine::ClockService().Now(), timeSpan);
    engine::NotificationsService().Cancel(static_cast<int>(NotificationType::Login));
    SendNotification(kLoginTitle, kComeBackText, at, NotificationType::Login);
}

void NotificationManager::Update() {
    engine::Notifications& service = engine::NotificationsService();
    const engine::LocalDateTime now = engine::ClockService().Now();
    // Due reminders are copied out first, so that Cancel does not change the pending list while
    // the loop walks it.
    std::vector<engine::Notification> due;
    for (const auto& [id, n] : service.Pending()) {
        if (n.fireTime <= now) due.push_back(n);
    }
    for (const engine::Notification& n : due) {
        // Cancelled before it is shown and raised, so a listener that schedules a new reminder
        // with the same id does not lose it here.
        service.Cancel(n.id);
        service.Show(n);
        OnNotificationDue.Raise(n);
    }
}

json NotificationsState(const engine::Notifications& service) {
    // Starts as an array so that an empty list is written as [] and not as null.
    json pending = json::array();
    for (const auto& [id, n] : service.Pending()) {
        pending.push_back(json{{"id", id},
                               {"title", n.title},
                               {"text", n.text},
                               {"fireTime", engine::FormatDateTime(n.fireTime)}});
    }
    return json{{"pending", pending}};
}

}  // namespace Retention
