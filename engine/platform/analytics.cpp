/*
 * Turns progression and design calls into events stamped with the clock service's time, then
 * either appends them to a file as JSON lines or keeps them in a vector. The file service queues
 * events until Initialize, which opens the file and sends the queue through the same Emit that
 * later events use. One process-wide slot holds the service in force, and it can be swapped at run
 * time.
 */
#include "engine/platform/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {
// A function-local static is built on first use, so the slot already holds a service whenever
// another static's constructor asks for it.
std::unique_ptr<Analytics>& AnalyticsSlot() {
    static std::unique_ptr<Analytics> service = std::make_unique<RecordingAnalytics>();
    return service;
}

// The time is taken here, when the event is made, so one that waits for Initialize still carries
// the moment it happened.
AnalyticsEvent MakeProgression(ProgressionStatus status, const std::string& level) {
    AnalyticsEvent event;
    event.kind = AnalyticsEvent::Kind::Progression;
    event.time = ClockService().Now();
    event.status = status;
    event.level = level;
    return event;
}

AnalyticsEvent MakeDesign(const std::string& name, std::optional<float> value) {
    AnalyticsEvent event;
    event.kind = AnalyticsEvent::Kind::Design;
    event.time = ClockService().Now();
    event.name = name;
    event.value = value;
    return event;
}
}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value cast from outside the enum.
    return "Unknown";
}

std::string AnalyticsEventToJson(const AnalyticsEvent& event) {
    nlohmann::json line;
    line["time"] = FormatIsoDateTime(event.time);
    if (event.kind == AnalyticsEvent::Kind::Progression) {
        line["event"] = "progression";
        line["status"] = ProgressionStatusName(event.status);
        line["level"] = event.level;
    } else {
        line["event"] = "design";
        line["name"] = event.name;
        // JSON has no NaN or infinity; such a value is left out rather than breaking the line.
        if (event.value && std::isfinite(*event.value)) line["value"] = *event.value;
    }
    // Replace, not throw, on text that is not UTF-8: an odd name must not stop the game.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path path) : _path(std::move(path)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (_file) std::fclose(_file);
}

void JsonLinesAnalytics::Initialize() {
    // A second call does nothing. The flag has to be set before the queue is replayed below, or
    // Emit would put each event back into the queue.
    if (_initialized) return;
    _initialized = true;
    // Never waiting on a pipe nor writing through a link into a device under the file's name.
    const int fd = ::open(
        _path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    struct stat st {};
    // The check asks the open descriptor, not the path, so what is checked is exactly what will be
    // written.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // On success the stream owns the descriptor and fclose in the destructor closes both; the
        // close below is for a descriptor no stream took over.
        _file = ::fdopen(fd, "a");
    }
    if (!_file && fd >= 0) ::close(fd);
    if (!_file) {
        _failed = true;
        Log::Error("analytics file ", _path.string(), " cannot be opened; events are not kept");
    }
    std::vector<AnalyticsEvent> waiting;
    // Swapping leaves the member empty and its events in a local, so nothing Emit does can touch
    // the vector being walked.
    waiting.swap(_waiting);
    for (AnalyticsEvent& event : waiting) Emit(std::move(event));
}

void JsonLinesAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& level) {
    Emit(MakeProgression(status, level));
}

void JsonLinesAnalytics::DesignEvent(const std::string& name, std::optional<float> value) {
    Emit(MakeDesign(name, value));
}

void JsonLinesAnalytics::Emit(AnalyticsEvent event) {
    if (!_initialized) {
        _waiting.push_back(std::move(event));
        return;
    }
    if (!_file) return;
    std::string line = AnalyticsEventToJson(event);
    line += '\n';
    // Flushing each line hands it to the system at once, so a later crash of the game does not
    // lose it. A failed write is logged the first time only, yet later events are still tried.
    if (std::fwrite(line.data(), 1, line.size(), _file) != line.size() || std::fflush(_file) != 0) {
        if (!_failed) Log::Error("analytics file ", _path.string(), " cannot be written");
        _failed = true;
    }
}

void RecordingAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& level) {
    events.push_back(MakeProgression(status, level));
}

void RecordingAnalytics::DesignEvent(const std::string& name, std::optional<float> value) {
    events.push_back(MakeDesign(name, value));
}

Analytics& AnalyticsService() { return *AnalyticsSlot(); }

// Null installs a fresh RecordingAnalytics, so the slot never becomes empty. The caller receives
// the previous service and owns it: a reference taken earlier from AnalyticsService() lasts only
// as long as that pointer.
std::unique_ptr<Analytics> SetAnalyticsService(std::unique_ptr<Analytics> service) {
    if (!service) service = std::make_unique<RecordingAnalytics>();
    std::swap(service, AnalyticsSlot());
    return service;
}

}  // namespace engine
