// Pointer scripts as --script reads them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backend/headless/pointer_script.h"
#include "tools/fuzz/fuzz_check.h"

// Parses the input as a pointer script, then checks either the refusal, which must begin with the
// script's name, or the parsed commands, whose line numbers must start from 1.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ScriptParseResult result = engine::ParsePointerScript(text, "script.txt");
    if (!result.ok()) {
        // With position 0, rfind tries only the start of the text.
        fuzz::Require(result.error.rfind("script.txt", 0) == 0, "a refusal names the file",
                      result.error);
        return 0;
    }
    for (const engine::ScriptCommand& command : result.commands) {
        fuzz::Require(command.line >= 1, "a command knows its line", "");
    }
    return 0;
}
