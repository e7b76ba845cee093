// A phrase table as the localisation reads it from a file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/localisation.h"
#include "tools/fuzz/fuzz_check.h"

// Parses the input as a phrase table; a refusal must be one clear line naming the file, and an
// accepted table is installed as English and each phrase looked up again by its name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string file = "localisation/German.json";
    engine::Localisation::TableResult result = engine::Localisation::ParseTable(text, file);
    if (!result.table) {
        // The message has to begin with this exact string, so parser and check share one variable.
        fuzz::RequireClearMessage(result.error, file);
        return 0;
    }
    engine::Localisation localisation;
    localisation.SetTable("English", *result.table);
    for (const auto& [name, phrase] : *result.table) {
        fuzz::Require(localisation.Translate(name, "") == phrase, "a phrase reads back", name);
    }
    return 0;
}
