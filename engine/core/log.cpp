/*
 * Filters log lines by level and hands them to an installed sink or to stderr, keeping running
 * counts of warnings and errors. The level, sink and counts are globals shared by the whole
 * process.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
LogLevel gMinimum = LogLevel::Info;
Log::Sink gSink;
int gErrors = 0;
int gWarnings = 0;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Counting comes before the level check, so a direct Write counts a warning even when the
    // minimum is Error; Log::Warning returns in Format first and adds nothing.
    if (level == LogLevel::Error) ++gErrors;
    if (level == LogLevel::Warning) ++gWarnings;
    if (level < gMinimum) return;
    if (gSink) {
        gSink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

void Log::SetMinimumLevel(LogLevel level) { gMinimum = level; }
LogLevel Log::MinimumLevel() { return gMinimum; }
Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(gSink);
    gSink = std::move(sink);
    return previous;
}
int Log::ErrorCount() { return gErrors; }
int Log::WarningCount() { return gWarnings; }
void Log::ResetCounts() { gErrors = gWarnings = 0; }

}  // namespace engine
