#pragma once
// The save a replay starts from: taken from the save folder when recording starts, and put into
// a fresh folder before a replay plays.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

// The save in `folder` as a save document; null when the folder has no save yet (a fresh start)
// or it cannot be opened (the game will say why when it opens it).
nlohmann::json SaveForReplay(const std::filesystem::path& folder);
// Writes the document into the save of `folder`, which must not hold a save yet. Empty on success,
// else the reason.
std::string PutReplaySave(const nlohmann::json& document, const std::filesystem::path& folder);
