// The state dump over any file in the place of the save: the values the dump reads from the
// store (the level, the gold, the player's name and pictures) must always write as JSON.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/preference_store.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "persistence/game_state_dump.h"
#include "retention/player_profile.h"
#include "tools/fuzz/fuzz_check.h"
#include "tools/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.Empty();
    scratch.Write("save.db", std::string(reinterpret_cast<const char*>(data), size));
    std::shared_ptr<engine::SaveFile> file = engine::SaveFile::Open(scratch.Path() / "save.db");
    if (!file) return 0;
    engine::SetPrefs(std::make_unique<engine::SqlitePreferenceStore>(file));
    nlohmann::json dump = DumpGameState(nullptr, nullptr);
    dump["profile"] = Retention::ProfileState();
    const std::string text = dump.dump();  // throws, so aborts, on a byte JSON cannot hold
    fuzz::Require(!text.empty(), "the dump is written", text);
    engine::SetPrefs(nullptr);  // the store goes before the file it writes through
    return 0;
}
