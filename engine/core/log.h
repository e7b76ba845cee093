#pragma once
// The engine's log: levelled lines to stderr (or a sink a test installs). Warnings and errors
// form the "error log" that a run can be checked against.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Debug(Args&&... args) {
        Format(LogLevel::Debug, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Info(Args&&... args) {
        Format(LogLevel::Info, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Warning(Args&&... args) {
        Format(LogLevel::Warning, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Error(Args&&... args) {
        Format(LogLevel::Error, std::forward<Args>(args)...);
    }

    // Lines below this level are dropped. Default: Info.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    // Replaces the stderr sink; an empty sink restores it. Returns the previous one.
    static Sink SetSink(Sink sink);
    // Warnings and errors written since start-up (or since ResetCounts).
    static int ErrorCount();
    static int WarningCount();
    static void ResetCounts();

private:
    template <typename... Args>
    static void Format(LogLevel level, Args&&... args) {
        if (level < MinimumLevel()) return;
        std::ostringstream out;
        (out << ... << args);
        Write(level, out.str());
    }
};

}  // namespace engine
