// The two date forms: the save's "MM/dd/yyyy HH:mm:ss" and the ISO form of --clock.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/clock.h"
#include "tools/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto date = engine::ParseDateTime(text)) {
        // The save's form is exact: what parses is written back the same.
        fuzz::Require(engine::FormatDateTime(*date) == text, "a stored date writes back the same",
                      text);
    }
    engine::IsoParseResult iso = engine::ParseIsoDateTime(text);
    if (iso.value) {
        const engine::IsoParseResult again =
            engine::ParseIsoDateTime(engine::FormatIsoDateTime(*iso.value));
        fuzz::Require(again.value && *again.value == *iso.value, "an ISO date reads back", text);
    } else {
        fuzz::Require(!iso.error.empty() && iso.error.size() <= fuzz::kMaxMessageChars &&
                          iso.error.find('\n') == std::string::npos,
                      "a refused date says why in one short line", iso.error);
    }
    return 0;
}
