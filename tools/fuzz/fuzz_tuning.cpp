// The tuning loaders: the turret table, the zombie table and a settings asset, on the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/tuning.h"
#include "tools/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string file = "assets/fuzz.json";
    auto check = [&](const auto& result) {
        if (!result) fuzz::RequireClearMessage(result.error().ToString(), file);
    };
    check(Game::ParseTurretsData(text, file));
    check(Game::ParseZombiesData(text, file));
    auto settings = Game::ParseGameSettings(text, file);
    check(settings);
    if (settings) {
        const Game::GameSettings& s = settings.value().settings;
        // Whatever is accepted stays in the ranges the game computes with.
        fuzz::Require(s.turretCostCoefficient <= 10.0f && s.turretCostBase <= 1e9f &&
                          s.zombieSpawnRateCoefficient <= 10.0f && s.startMoney <= 1e9f,
                      "accepted numbers are bounded", "");
    }
    return 0;
}
