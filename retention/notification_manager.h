#pragma once
// NotificationManager: the reminders that call the player back. Each start cancels everything
// pending and schedules the generic reminder `hours` ahead; the wheel's and the login rewards'
// "ready again" events schedule their own reminder, replacing the pending one of that kind. While
// the game runs, a reminder whose time has come is shown (the desktop where it can, and the
// game's toast through OnNotificationDue) and leaves the pending list.
#include <filesystem>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "core/tuning.h"
#include "engine/core/component.h"
#include "engine/events/event.h"
#include "engine/platform/clock.h"
#include "engine/platform/notifications.h"

namespace Retention {

// The generic reminder as the designers word it (assets/notifications.json).
struct NotificationSettings {
    std::string notificationTitle;
    std::string notificationText;
    int hours = 24;
};

inline constexpr const char* kNotificationsFile = "notifications.json";

Game::TuningResult<NotificationSettings> ParseNotificationSettings(std::string_view text,
                                                                   const std::string& file);
Game::TuningResult<NotificationSettings> LoadNotificationSettings(
    const std::filesystem::path& assetsDirectory);

class NotificationManager : public engine::Component {
public:
    // The values are the notification ids.
    enum class NotificationType { Default = 100, Login = 101, FreeWheel = 102 };

    static constexpr const char* kChannelId = "tamrel_1";
    static constexpr const char* kChannelName = "Tamrel Channel";
    static constexpr const char* kChannelDescription = "Generic notifications";
    static constexpr int kChannelImportance = 3;
    static constexpr const char* kSmallIcon = "icon_0";
    static constexpr const char* kLargeIcon = "icon_1";
    static constexpr const char* kLoginTitle = "Daily Login Reward is Ready";
    static constexpr const char* kFreeWheelTitle = "Free Wheel is Ready";
    static constexpr const char* kComeBackText = "Come back and get your reward";

    // Wired by the main scene; without it there is no generic reminder.
    const NotificationSettings* settings = nullptr;

    // A reminder whose time came while the game runs.
    engine::Event<engine::Notification> OnNotificationDue;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void CreateChannel() const;
    void SendNotification(const std::string& title, const std::string& text,
                          engine::LocalDateTime fireTime, NotificationType type) const;
    void AddFreeSpinNotification(glm::vec3 timeSpan);
    void AddFreeLoginRewardNotification(glm::vec3 timeSpan);

    // now + seconds, then minutes, then hours; fractions kept, negative parts move it back.
    static engine::LocalDateTime FireTime(engine::LocalDateTime now, glm::vec3 timeSpan);

private:
    bool _subscribed = false;
};

// The pending list by id: title, text and the fire time as local date-and-time text. The state
// dump's "notifications" and what --list-notifications prints.
nlohmann::json NotificationsState(const engine::Notifications& service);

}  // namespace Retention
