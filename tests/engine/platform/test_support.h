/*
 * Both helpers work by scope: the constructor sets up a folder or a log sink and the destructor
 * undoes it, so a test that fails early still cleans up.
 */
#pragma once
// Shared by the platform tests: a temporary folder and a log sink that keeps what was said.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::test {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "md-platform-XXXXXX").string();
        // mkdtemp writes the real name over the X characters in place, so it needs a writable
        // string. On failure _path stays empty.
        char* made = mkdtemp(pattern.data());
        if (made) _path = made;
    }
    ~TempDir() {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

struct LogLine {
    LogLevel level;
    std::string text;
};

class CapturedLog {
public:
    CapturedLog() {
        // The sink holds this object's address, which is why copying is deleted. Nested captures
        // must end in reverse order to restore the right sink.
        _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~CapturedLog() { Log::SetSink(std::move(_previous)); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    bool Has(LogLevel level, const std::string& part) const {
        for (const LogLine& line : lines) {
            if (line.level == level && line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<LogLine> lines;

private:
    Log::Sink _previous;
};

}  // namespace engine::test
