/*
 * Chooses an implementation for each platform service and puts it in force, then reports how the
 * save folder and save file turned out. The order carries meaning: the clock precedes the save,
 * the save decides between database and in-memory stores, and the notifications are built on
 * whichever serialization store was just installed. Uninstalling passes null to each setter, with
 * the notifications first and the clock last.
 */
#include "engine/platform/desktop_services.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/analytics.h"
#include "engine/platform/haptics.h"
#include "engine/platform/localisation.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/notifications.h"
#include "engine/platform/reachability.h"
#include "engine/platform/resources.h"
#include "engine/platform/review.h"
#include "engine/platform/save_directory.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/platform/sqlite_serialization_store.h"
#include "engine/platform/url_opener.h"

namespace engine {

DesktopServicesReport InstallDesktopServices(const DesktopServiceOptions& options) {
    DesktopServicesReport report;
    // The clock first: a damaged save is renamed with its time.
    if (options.clockStart) {
        SetClockService(std::make_unique<FakeClock>(*options.clockStart, options.clockSpeed));
    } else {
        SetClockService(std::make_unique<SystemClock>());
    }

    // With no folder asked for, the default may itself be absent, in which case the report's
    // folder stays empty.
    if (options.saveDirectory.empty()) {
        report.saveDirectory = DefaultSaveDirectory();
    } else {
        std::error_code ec;
        // A folder that already exists is no error here, so ec is set only when the path cannot be
        // used as a folder.
        std::filesystem::create_directories(options.saveDirectory, ec);
        // A requested folder that cannot be made is not replaced by the default one: the report's
        // folder stays empty and the session runs on in-memory stores, so progress never lands
        // somewhere the player did not name.
        if (ec) {
            Log::Error("save folder ", options.saveDirectory.string(),
                       " cannot be created: ", ec.message());
        } else {
            report.saveDirectory = options.saveDirectory;
        }
    }

    std::shared_ptr<SaveFile> save;
    if (report.saveDirectory)
        save = SaveFile::Open(*report.saveDirectory / "save.db", options.durability, &report.open);
    // Copied out even when the open failed, since this is how the caller tells a save held by
    // another process from one that could not be opened.
    report.saveInUse = report.open.inUse;
    if (save) {
        // Runs before either store is built on the file, so the backup comes ahead of this
        // session's writes.
        save->BackupOncePerDay();
        // Both stores are given the same SaveFile, so preferences and serialized values go to one
        // database.
        SetPrefs(std::make_unique<SqlitePreferenceStore>(save));
        SetSerialization(std::make_unique<SqliteSerializationStore>(save));
        report.saveOpen = true;
    } else {
        SetPrefs(std::make_unique<MemoryPreferenceStore>());
        SetSerialization(std::make_unique<MemorySerializationStore>());
        // No warning when another process holds the save: the report tells the caller not to
        // start, so there is no session to lose.
        if (!report.saveInUse) {
            Log::Warning("playing without a save file: progress of this session will not be kept");
        }
    }

    // Tests the folder, not the save: analytics still go to disk when the folder exists but
    // save.db did not open.
    if (report.saveDirectory) {
        SetAnalyticsService(
            std::make_unique<JsonLinesAnalytics>(*report.saveDirectory / "analytics.jsonl"));
        // Earlier builds kept the schedule in a file of its own; every start reschedules what
        // is pending, so the old file has nothing left to give.
        std::error_code ec;
        // A missing file makes remove return false without an error, so the message appears only
        // on the start that deletes it.
        if (std::filesystem::remove(*report.saveDirectory / "notifications.json", ec)) {
            Log::Info("the old notifications.json is removed: reminders live in the save file");
        }
    } else {
        SetAnalyticsService(std::make_unique<RecordingAnalytics>());
    }
    // Beside the save when there is one, in memory with it otherwise.
    SetNotificationsService(std::make_unique<SavedNotifications>(Serialization()));

    auto reachability = std::make_unique<DesktopReachability>();
    // Set before the service is installed, so nobody can see it online first when the game is
    // started offline.
    reachability->SetForcedOffline(options.offline);
    SetReachabilityService(std::move(reachability));
    auto localisation = std::make_unique<Localisation>(options.assetsDirectory / "localisation");
    localisation->SetReportedCulture(options.culture);
    SetLocalisationService(std::move(localisation));
    SetHapticsService(std::make_unique<DesktopHaptics>());
    SetResourcesService(std::make_unique<FileResources>(options.assetsDirectory));
    if (options.openBrowser) {
        SetUrlOpenerService(std::make_unique<SystemUrlOpener>());
    } else {
        SetUrlOpenerService(std::make_unique<RecordingUrlOpener>());
    }
    SetReviewService(std::make_unique<DesktopReview>());
    return report;
}

void UninstallDesktopServices() {
    // The schedule writes into the serialization store, so it goes first.
    SetNotificationsService(nullptr);
    // The save file closes once the stores built on it are gone, which happens while the installed
    // clock is still in force.
    SetPrefs(nullptr);
    SetSerialization(nullptr);
    SetAnalyticsService(nullptr);
    SetReachabilityService(nullptr);
    SetLocalisationService(nullptr);
    SetHapticsService(nullptr);
    SetResourcesService(nullptr);
    SetUrlOpenerService(nullptr);
    SetReviewService(nullptr);
    SetClockService(nullptr);
}

}  // namespace engine
