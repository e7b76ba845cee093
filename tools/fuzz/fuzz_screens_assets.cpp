// The screens' loaders: tips, screen settings, the sound table and the reward multipliers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/content.h"
#include "retention/reward_multiplier.h"
#include "services/audio_controller.h"
#include "tools/fuzz/fuzz_check.h"
#include "ui/screens/screens_assets.h"

// Gives the same fuzz bytes to four asset parsers once the content is registered, and for each
// parser that refuses them requires a clear error message, checked against the made-up path. A
// successful parse passes without a look at its value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Content::RegisterAll();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string file = "assets/fuzz.json";
    auto check = [&](const auto& result) {
        if (!result) fuzz::RequireClearMessage(result.error().ToString(), file);
    };
    check(UI::ParseTips(text, file));
    check(UI::ParseScreensSettings(text, file));
    check(ParseSoundsAsset(text, file));
    check(ParseRewardMultiplierTuning(text, file));
    return 0;
}
