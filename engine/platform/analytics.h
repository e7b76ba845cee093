#pragma once
// Game analytics: progression events at every finished battle and named design events. The
// desktop service appends one JSON object per line to a file; tests install RecordingAnalytics.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/clock.h"

namespace engine {

enum class ProgressionStatus { Start = 0, Complete = 1, Fail = 2 };

const char* ProgressionStatusName(ProgressionStatus status);

struct AnalyticsEvent {
    enum class Kind { Progression = 0, Design = 1 };
    Kind kind = Kind::Design;
    LocalDateTime time{};
    ProgressionStatus status = ProgressionStatus::Start;  // progression events
    std::string level;                                    // progression events
    std::string name;                                     // design events
    std::optional<float> value;                           // design events
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Initialize() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& level) = 0;
    virtual void DesignEvent(const std::string& name, std::optional<float> value = {}) = 0;
};

// One line per event: {"time":"2026-06-01T10:00:00","event":"design","name":"FailRewarded"}.
std::string AnalyticsEventToJson(const AnalyticsEvent& event);

// Appends to a JSON-lines file (analytics.jsonl beside the save). Events sent before Initialize
// wait in memory and are written by it, in order.
class JsonLinesAnalytics : public Analytics {
public:
    explicit JsonLinesAnalytics(std::filesystem::path path);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& level) override;
    void DesignEvent(const std::string& name, std::optional<float> value) override;

private:
    void Emit(AnalyticsEvent event);

    std::filesystem::path _path;
    std::FILE* _file = nullptr;
    bool _initialized = false;
    bool _failed = false;
    std::vector<AnalyticsEvent> _waiting;
};

class RecordingAnalytics : public Analytics {
public:
    void Initialize() override { ++initializeCount; }
    void ProgressionEvent(ProgressionStatus status, const std::string& level) override;
    void DesignEvent(const std::string& name, std::optional<float> value) override;

    int initializeCount = 0;
    std::vector<AnalyticsEvent> events;
};

// The service in force; a RecordingAnalytics until another is installed.
Analytics& AnalyticsService();
std::unique_ptr<Analytics> SetAnalyticsService(std::unique_ptr<Analytics> service);

}  // namespace engine
