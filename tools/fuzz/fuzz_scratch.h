#pragma once
// A folder of the fuzz process's own for targets that need files (a save, its frame log): made
// once, in memory where the machine has /dev/shm, emptied before each input; the log is silenced
// so a warning per input does not set the pace.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace fuzz {

class Scratch {
public:
    static Scratch& Get() {
        static Scratch scratch;
        return scratch;
    }
    const std::filesystem::path& Path() const { return _path; }
    void Empty() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(_path, ec)) {
            std::filesystem::remove_all(entry.path(), ec);
        }
    }
    void Write(const std::string& name, std::string_view bytes) const {
        std::ofstream(_path / name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    Scratch() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "md-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }

    std::filesystem::path _path;
};

}  // namespace fuzz
