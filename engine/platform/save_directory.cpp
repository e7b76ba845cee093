/*
 * Chooses the save folder from two environment values, then makes sure it exists. The choice is a
 * pure function of its arguments and touches no disk; the wrapper feeds it the real environment,
 * creates the folder and logs each failure.
 */
#include "engine/platform/save_directory.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

// Null and empty are ruled out before a path is built, since a path cannot be made from a null
// pointer. With "data" and "/home/u" the first is skipped as relative and the result is
// /home/u/.local/share/merge-defence.
std::optional<std::filesystem::path> SaveDirectoryFor(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is to be ignored, so the folder never depends on the working one.
    if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / "merge-defence";
    }
    if (home && *home && std::filesystem::path(home).is_absolute()) {
        return std::filesystem::path(home) / ".local" / "share" / "merge-defence";
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> DefaultSaveDirectory() {
    std::optional<std::filesystem::path> dir =
        SaveDirectoryFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!dir) {
        Log::Error(
            "no save folder: neither XDG_DATA_HOME nor HOME names an absolute folder; "
            "use --save-dir");
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(*dir, ec);
    // The second call runs only if creation gave no error, and it reuses ec, so the log shows
    // whichever call failed.
    if (ec || !std::filesystem::is_directory(*dir, ec)) {
        Log::Error("save folder ", dir->string(),
                   " cannot be created: ", ec ? ec.message() : std::string("not a folder"));
        return std::nullopt;
    }
    return dir;
}

}  // namespace engine
