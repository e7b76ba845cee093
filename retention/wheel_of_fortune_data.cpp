/*
 * Turns the wheel's JSON into WheelOfFortuneData and checks each value on the way, so that the
 * spin rules can rely on the result. One lambda fills a local object field by field; when a check
 * fails, the error is returned and the half-filled object is dropped. The code after each Fail
 * call counts on Fail not returning.
 */
#include "retention/wheel_of_fortune_data.h"

#include "core/tuning_json.h"

namespace Retention {

using nlohmann::json;
namespace TJ = Game::TuningJson;

Game::TuningResult<WheelOfFortuneData> ParseWheelOfFortuneData(std::string_view text,
                                                               const std::string& file) {
    WheelOfFortuneData data;
    auto error = TJ::Read(text, file, [&](const json& root) {
        TJ::RequireObject(
            root, "", {"freeSpinTime", "rotateDuration", "rotateRange", "spinPrice", "sectors"});
        const json& wait = TJ::Require(root, "", "freeSpinTime");
        TJ::RequireObject(wait, "/freeSpinTime", {"hours", "minutes", "seconds"});
        data.freeSpinTime = {TJ::Number(wait, "/freeSpinTime", "hours", 0.0f, 720.0f),
                             TJ::Number(wait, "/freeSpinTime", "minutes", 0.0f, 59.0f),
                             TJ::Number(wait, "/freeSpinTime", "seconds", 0.0f, 59.0f)};
        data.rotateDuration = TJ::Number(root, "", "rotateDuration", 0.1f, 30.0f);
        const json& range = TJ::Require(root, "", "rotateRange");
        TJ::RequireObject(range, "/rotateRange", {"from", "to"});
        data.rotateRange = {TJ::Number(range, "/rotateRange", "from", 0.0f, 36000.0f),
                            TJ::Number(range, "/rotateRange", "to", 0.0f, 36000.0f)};
        // Equal ends pass and leave a single possible turn.
        if (data.rotateRange.y < data.rotateRange.x)
            TJ::Fail("/rotateRange/to", "expected at least rotateRange/from");
        data.spinPrice = TJ::Integer(root, "", "spinPrice", 1, kMaxGiftAmount);
        const json& sectors = TJ::Require(root, "", "sectors");
        // The array test comes first because size() would also count the members of a JSON object.
        if (!sectors.is_array() || sectors.size() < 2 || sectors.size() > 16)
            TJ::Fail("/sectors", "expected an array of 2 to 16 sectors");
        for (size_t i = 0; i < sectors.size(); ++i) {
            const std::string path = "/sectors/" + std::to_string(i);
            TJ::RequireObject(sectors[i], path, {"angle", "gift", "amount"});
            const int angle = TJ::Integer(sectors[i], path, "angle", 0, 359);
            // SectorAt falls back to index 0 when no start lies below the angle, which fits only
            // if the first sector starts at 0.
            if (i == 0 && angle != 0) TJ::Fail(path + "/angle", "the first sector starts at 0");
            // SectorAt searches from the end and needs strictly ascending starts: 0, 90, 90 fails
            // at /sectors/2/angle. Testing i first keeps back() off an empty vector.
            if (i > 0 && angle <= data.angles.back())
                TJ::Fail(path + "/angle", "expected an angle above the previous sector's");
            const std::string gift = TJ::String(sectors[i], path, "gift", 8);
            GiftData g;
            if (gift == "gold") {
                g.giftType = GiftType::Gold;
            } else if (gift == "gem") {
                g.giftType = GiftType::Gem;
            } else {
                TJ::Fail(path + "/gift", R"(expected "gold" or "gem", found ")" + gift + '"');
            }
            g.amount = TJ::Integer(sectors[i], path, "amount", 1, kMaxGiftAmount);
            // Both are pushed once the whole sector has passed, so angles[i] and giftData[i]
            // describe the same sector.
            data.angles.push_back(angle);
            data.giftData.push_back(g);
        }
    });
    if (error) return *error;
    return data;
}

Game::TuningResult<WheelOfFortuneData> LoadWheelOfFortuneData(
    const std::filesystem::path& assetsDirectory) {
    // Load is given the parser, so a file meets the same checks as text parsed directly.
    return TJ::Load(assetsDirectory / kWheelOfFortuneFile, ParseWheelOfFortuneData);
}

}  // namespace Retention
