/*
 * Carries a save between a folder's save.db and the JSON document inside a replay, one function
 * for each direction.
 */
#include "app/replay/replay_save.h"

#include "engine/platform/save_exchange.h"
#include "engine/platform/save_file.h"

namespace fs = std::filesystem;

nlohmann::json SaveForReplay(const fs::path& folder) {
    std::error_code ec;
    // Open also creates saves, as PutReplaySave uses it, so a missing file is caught first.
    if (!fs::is_regular_file(folder / "save.db", ec)) return nullptr;
    std::shared_ptr<engine::SaveFile> file = engine::SaveFile::Open(folder / "save.db");
    if (!file) return nullptr;
    std::vector<std::string> skipped;
    return engine::SaveExchange::Export(*file, skipped);
}

std::string PutReplaySave(const nlohmann::json& document, const fs::path& folder) {
    std::error_code ec;
    if (fs::exists(folder / "save.db", ec)) {
        return "a replay plays on a fresh save, and " + folder.string() + " already holds one";
    }
    // A fresh start needs nothing written; not even the folder is made.
    if (document.is_null()) return "";
    // Checked before the folder is created, so a refused document leaves nothing behind.
    if (std::string problem = engine::SaveExchange::Validate(document); !problem.empty()) {
        return "the replay's save is not a save this game can take: " + problem;
    }
    fs::create_directories(folder, ec);
    engine::SaveOpenReport report;
    std::shared_ptr<engine::SaveFile> file =
        engine::SaveFile::Open(folder / "save.db", engine::SaveDurability::ProcessCrash, &report);
    if (!file) return "cannot make a save in " + folder.string() + ": " + report.problem;
    return engine::SaveExchange::Import(file, document);
}
