/*
 * Keeps a schedule of notifications in memory and mirrors it as one JSON text in the serialization
 * store. The constructor reads that text back through Load(); after that the maps are the working
 * copy, and changes to them go out through Store(), which rewrites the whole schedule. ToJson()
 * and FromJson() must agree on key names and date format, or a saved schedule will not load again.
 * A recording variant without a store fills the service slot until another is installed.
 */
#include "engine/platform/notifications.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/platform/asset_json.h"

namespace engine {
namespace {
using nlohmann::json;

std::unique_ptr<Notifications>& NotificationsSlot() {
    static std::unique_ptr<Notifications> service = std::make_unique<RecordingNotifications>();
    return service;
}

json ToJson(const Notification& n) {
    return json{{"id", n.id},
                {"channel", n.channelId},
                {"title", n.title},
                {"text", n.text},
                {"fireTime", FormatIsoDateTime(n.fireTime)},
                {"smallIcon", n.smallIcon},
                {"largeIcon", n.largeIcon}};
}

// An int checked before it is converted: a stored 1e300 would overflow the conversion.
int IntOf(const json& value, const char* what) {
    // Unsigned values get their own comparison because reading them as long long could wrap:
    // 18446744073709551615 would turn into -1 and pass. 3000000000 fails the upper limit, and 3.0
    // is refused as a floating-point value.
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() ? value.get<unsigned long long>() <= 2147483647ULL
                                       : (value.get<long long>() >= -2147483648LL &&
                                          value.get<long long>() <= 2147483647LL)) {
            return static_cast<int>(value.get<long long>());
        }
    }
    throw std::runtime_error(std::string(what) + ": expected an integer that fits an int, found " +
                             CutValueForMessage(value));
}

// Throws json errors on a wrong shape; Load turns them into one warning.
Notification FromJson(const json& j) {
    Notification n;
    n.id = IntOf(j.at("id"), "id");
    n.channelId = j.at("channel").get<std::string>();
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    IsoParseResult time = ParseIsoDateTime(j.at("fireTime").get<std::string>());
    if (!time.value) throw std::runtime_error("fireTime " + time.error);
    n.fireTime = *time.value;
    // The icons are optional and default to empty when the key is absent; the fields read with
    // at() throw when missing.
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    return n;
}
}  // namespace

SavedNotifications::SavedNotifications(SerializationStore& store) : _store(store) { Load(); }

// Runs from the constructor while both maps are still empty, so each early return leaves an empty
// schedule. The stored text is not erased then; it stays until the next Store() overwrites it.
void SavedNotifications::Load() {
    const std::optional<std::string> text = _store.Load(kKey);
    // No entry under the key means nothing was saved yet, which is no reason for a warning.
    if (!text) return;
    // The same limits as an asset: a stored schedule is input like any other.
    if (text->size() > AssetJsonLimits{}.maxFileBytes) {
        Log::Warning("notification schedule \"", kKey, "\" in the save: ", text->size(),
                     " bytes, more than a schedule can be; starting with an empty schedule");
        return;
    }
    AssetJsonResult parsed = ParseAssetJson(*text);
    if (!parsed.value) {
        Log::Warning("notification schedule \"", kKey, "\" in the save: ", parsed.error,
                     "; starting with an empty schedule");
        return;
    }
    try {
        const json& root = *parsed.value;
        std::map<std::string, NotificationChannel> channels;
        std::map<int, Notification> pending;
        for (const json& c : root.at("channels")) {
            // A channel saved without an importance gets 3, the same default as the struct; the
            // three texts are required.
            NotificationChannel channel{
                c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                c.at("description").get<std::string>(),
                c.contains("importance") ? IntOf(c.at("importance"), "importance") : 3};
            channels[channel.id] = channel;
        }
        for (const json& n : root.at("pending")) {
            Notification notification = FromJson(n);
            // If an id occurs twice in the saved list, the later entry wins, as it does with
            // Send().
            pending[notification.id] = notification;
        }
        // The members change only after both lists have been read in full, so a bad entry late in
        // "pending" cannot leave half a schedule behind.
        _channels = std::move(channels);
        _pending = std::move(pending);
    } catch (const std::exception& e) {
        Log::Warning("notification schedule \"", kKey, "\" in the save is unreadable (",
                     CutForMessage(std::string_view(e.what()), 120),
                     "); starting with an empty schedule");
    }
}

void SavedNotifications::Store() {
    // Both arrays are written even when empty, because Load() asks for them with at(), which
    // throws on a missing key.
    json root{{"channels", json::array()}, {"pending", json::array()}};
    for (const auto& [id, c] : _channels) {
        root["channels"].push_back(json{{"id", c.id},
                                        {"name", c.name},
                                        {"description", c.description},
                                        {"importance", c.importance}});
    }
    for (const auto& [id, n] : _pending) root["pending"].push_back(ToJson(n));
    // Invalid UTF-8 in a title is replaced rather than refused, so the schedule is always kept.
    _store.Save(kKey, root.dump(-1, ' ', false, json::error_handler_t::replace));
}

void SavedNotifications::RegisterChannel(const NotificationChannel& channel) {
    _channels[channel.id] = channel;
    Log::Info("notification channel ", channel.id, " (", channel.name, ") registered");
    Store();
}

void SavedNotifications::Send(const Notification& notification) {
    // An unregistered channel only causes a warning; the notification is scheduled all the same.
    if (!_channels.contains(notification.channelId)) {
        Log::Warning("notification ", notification.id, " sent on unregistered channel \"",
                     notification.channelId, "\"");
    }
    _pending[notification.id] = notification;
    Log::Info("notification ", notification.id, " \"", notification.title, "\" scheduled for ",
              FormatIsoDateTime(notification.fireTime));
    Store();
}

void SavedNotifications::Cancel(int id) {
    // An id that is not pending ends here, without a log line or a write to the store.
    if (_pending.erase(id) == 0) return;
    Log::Info("notification ", id, " cancelled");
    Store();
}

// Clears the pending notifications but keeps the registered channels, and writes the store even if
// nothing was pending.
void SavedNotifications::CancelAll() {
    _pending.clear();
    Log::Info("all notifications cancelled");
    Store();
}

// Does not touch the schedule: the notification stays in Pending() until it is cancelled or
// replaced.
void SavedNotifications::Show(const Notification& notification) {
    Log::Info("notification ", notification.id, " \"", notification.title, "\" is due");
    // The icons a notification names ("icon_0", "icon_1") are a phone's drawable resources; a
    // desktop has no such files, so its theme's information icon stands in for both.
    _desktop.Show(notification.title, notification.text, "dialog-information");
}

// The history grows with each call while the pending map keeps one entry per id: sending id 7
// twice leaves two entries in sent and one in pending.
void RecordingNotifications::Send(const Notification& notification) {
    sent.push_back(notification);
    pending[notification.id] = notification;
}

// The id is recorded even when nothing was pending under it, so a test can see the call itself.
void RecordingNotifications::Cancel(int id) {
    cancelled.push_back(id);
    pending.erase(id);
}

void RecordingNotifications::CancelAll() {
    ++cancelAllCount;
    pending.clear();
}

Notifications& NotificationsService() { return *NotificationsSlot(); }

std::unique_ptr<Notifications> SetNotificationsService(std::unique_ptr<Notifications> service) {
    if (!service) service = std::make_unique<RecordingNotifications>();
    // The previous service goes back to the caller, who owns it from here; references from
    // NotificationsService() to it last only as long as that pointer.
    std::swap(service, NotificationsSlot());
    return service;
}

}  // namespace engine
