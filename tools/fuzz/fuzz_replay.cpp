// Replay files as --replay reads them. A replay the reader takes must write back to text that
// reads as the same replay: a recording that cannot be read back would lose the run it was for.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/replay/replay.h"
#include "tools/fuzz/fuzz_check.h"

namespace {

std::string Written(const Replay& replay) {
    std::string text = ReplayHeaderText(replay);
    for (const ReplayEntry& entry : replay.entries) text += ReplayEntryText(entry);
    if (replay.frames) text += ReplayEndText(*replay.frames, replay.endHash);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReplayParseResult first = ParseReplay(text, "replay.txt");
    if (!first.replay) {
        fuzz::RequireClearMessage(first.error, "replay.txt");
        return 0;
    }
    const std::string written = Written(*first.replay);
    ReplayParseResult again = ParseReplay(written, "replay.txt");
    fuzz::Require(again.replay.has_value(), "a replay that was read reads back once written",
                  again.error);
    fuzz::Require(Written(*again.replay) == written, "a written replay reads back the same",
                  written);
    return 0;
}
