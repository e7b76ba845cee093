// A frame log as a killed game, a full disk or a stranger may leave it beside a save: its whole
// records are replayed at the next start. Whatever the bytes, the save opens (a log never stops
// the game), its stores load, and what they hold exports as a document an import takes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/frame_log.h"
#include "engine/platform/save_exchange.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/platform/sqlite_serialization_store.h"
#include "tools/fuzz/fuzz_check.h"
#include "tools/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.Empty();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    scratch.Write("save.db-frames", bytes);

    const engine::FrameLog::Contents read =
        engine::FrameLog::Read(scratch.Path() / "save.db-frames");
    fuzz::Require(read.problem.find('\n') == std::string::npos, "a log's problem is one line",
                  read.problem);

    engine::SaveOpenReport report;
    std::shared_ptr<engine::SaveFile> file = engine::SaveFile::Open(
        scratch.Path() / "save.db", engine::SaveDurability::ProcessCrash, &report);
    if (!file) {
        // Only a log of a newer game keeps the save unused.
        fuzz::Require(read.newer, "a log that is not a newer game's never stops the game",
                      report.problem);
        return 0;
    }
    engine::SqlitePreferenceStore prefs(file);
    engine::SqliteSerializationStore store(file);
    std::vector<std::string> skipped;
    const nlohmann::json document = engine::SaveExchange::Export(*file, skipped);
    const std::string text = document.dump();  // throws, so aborts, on a byte JSON cannot hold
    fuzz::Require(engine::SaveExchange::Validate(document).empty(),
                  "what a save holds exports as a document an import takes", text);
    return 0;
}
