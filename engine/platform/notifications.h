#pragma once
// Local notifications that call the player back (reward ready, come back tomorrow). A kind of
// reminder has a fixed id, so sending it again replaces the pending one.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/desktop_notifier.h"
#include "engine/platform/serialization_store.h"

namespace engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // None 0, Low 2, Default 3, High 4
};

struct Notification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    LocalDateTime fireTime{};  // device clock time
    std::string smallIcon;
    std::string largeIcon;
};

class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void Send(const Notification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    // What is waiting to fire, by id.
    virtual const std::map<int, Notification>& Pending() const = 0;
    // A notification whose time has come while the game runs, shown where the device can.
    virtual void Show(const Notification& notification) = 0;
};

// The desktop's schedule: kept in the save file under one key of the serialization table, so a
// reminder scheduled by a claim is written in the claim's own transaction and a kill can never
// keep one without the other. Each change is logged; a notification that falls due while the
// game runs goes to the desktop when it has a notification service.
class SavedNotifications : public Notifications {
public:
    static constexpr const char* kKey = "NotificationSchedule";

    // The store must outlive this service (the desktop services drop it first).
    explicit SavedNotifications(SerializationStore& store);
    void RegisterChannel(const NotificationChannel& channel) override;
    void Send(const Notification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override;
    const std::map<int, Notification>& Pending() const override { return _pending; }
    // On the desktop where it offers notifications; the game's toast shows it either way.
    void Show(const Notification& notification) override;
    const std::map<std::string, NotificationChannel>& Channels() const { return _channels; }

private:
    void Load();
    void Store();

    SerializationStore& _store;
    DesktopNotifier _desktop;
    std::map<std::string, NotificationChannel> _channels;
    std::map<int, Notification> _pending;
};

class RecordingNotifications : public Notifications {
public:
    void RegisterChannel(const NotificationChannel& channel) override {
        channels.push_back(channel);
    }
    void Send(const Notification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override;
    const std::map<int, Notification>& Pending() const override { return pending; }
    void Show(const Notification& notification) override { shown.push_back(notification); }

    std::vector<NotificationChannel> channels;
    std::vector<Notification> shown;
    std::vector<Notification> sent;
    std::vector<int> cancelled;
    int cancelAllCount = 0;
    std::map<int, Notification> pending;
};

// The service in force; a recording one until another is installed.
Notifications& NotificationsService();
std::unique_ptr<Notifications> SetNotificationsService(std::unique_ptr<Notifications> service);

}  // namespace engine
