#pragma once
// Where a player's files live unless --save-dir says otherwise.
#include <filesystem>
#include <optional>

namespace engine {

// $XDG_DATA_HOME/merge-defence (an absolute XDG_DATA_HOME only) or
// $HOME/.local/share/merge-defence; nullopt when neither gives an absolute folder.
std::optional<std::filesystem::path> SaveDirectoryFor(const char* xdgDataHome, const char* home);

// The folder above for this process's environment, created if missing. Nullopt (and an error
// log) when there is none or it cannot be created.
std::optional<std::filesystem::path> DefaultSaveDirectory();

}  // namespace engine
