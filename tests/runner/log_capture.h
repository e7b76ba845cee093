/*
 * Installs a log sink for the object's lifetime that keeps a copy of each error line, so a test
 * can search them afterwards.
 */
#pragma once
// Collects the error lines logged while it lives, and puts the previous sink back.
#include <string>
#include <vector>

#include "engine/core/log.h"

class LogCapture {
public:
    LogCapture()
        : _previous(engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
              if (level == engine::LogLevel::Error) errors.emplace_back(line);
          })) {}
    ~LogCapture() { engine::Log::SetSink(_previous); }
    // The installed sink holds this object's address, so the object must stay where it was built.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Has(const std::string& part) const {
        for (const std::string& e : errors) {
            if (e.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> errors;

private:
    engine::Log::Sink _previous;
};
