#include "retention/wheel_of_fortune_data.h"

#include "retention/asset_reader.h"

namespace Retention {

using nlohmann::json;

Game::TuningResult<WheelOfFortuneData> ParseWheelOfFortuneData(std::string_view text,
                                                               const std::string& file) {
    AssetReader reader(file);
    WheelOfFortuneData data;
    auto error = reader.Read(text, [&](const json& root) {
        reader.RequireObject(
            root, "", {"freeSpinTime", "rotateDuration", "rotateRange", "spinPrice", "sectors"});
        const json& wait = reader.Require(root, "", "freeSpinTime");
        reader.RequireObject(wait, "/freeSpinTime", {"hours", "minutes", "seconds"});
        data.freeSpinTime = {reader.Number(wait, "/freeSpinTime", "hours", 0.0f, 720.0f),
                             reader.Number(wait, "/freeSpinTime", "minutes", 0.0f, 59.0f),
                             reader.Number(wait, "/freeSpinTime", "seconds", 0.0f, 59.0f)};
        data.rotateDuration = reader.Number(root, "", "rotateDuration", 0.1f, 30.0f);
        const json& range = reader.Require(root, "", "rotateRange");
        reader.RequireObject(range, "/rotateRange", {"from", "to"});
        data.rotateRange = {reader.Number(range, "/rotateRange", "from", 0.0f, 36000.0f),
                            reader.Number(range, "/rotateRange", "to", 0.0f, 36000.0f)};
        if (data.rotateRange.y < data.rotateRange.x)
            reader.Fail("/rotateRange/to", "expected at least rotateRange/from");
        data.spinPrice = reader.Integer(root, "", "spinPrice", 1, kMaxGiftAmount);
        const json& sectors = reader.Require(root, "", "sectors");
        if (!sectors.is_array() || sectors.size() < 2 || sectors.size() > 16)
            reader.Fail("/sectors", "expected an array of 2 to 16 sectors");
        for (size_t i = 0; i < sectors.size(); ++i) {
            const std::string path = "/sectors/" + std::to_string(i);
            reader.RequireObject(sectors[i], path, {"angle", "gift", "amount"});
            const int angle = reader.Integer(sectors[i], path, "angle", 0, 359);
            if (i == 0 && angle != 0) reader.Fail(path + "/angle", "the first sector starts at 0");
            if (i > 0 && angle <= data.angles.back())
                reader.Fail(path + "/angle", "expected an angle above the previous sector's");
            const std::string gift = reader.String(sectors[i], path, "gift", 8);
            GiftData g;
            if (gift == "gold") {
                g.giftType = GiftType::Gold;
            } else if (gift == "gem") {
                g.giftType = GiftType::Gem;
            } else {
                reader.Fail(path + "/gift", R"(expected "gold" or "gem", found ")" + gift + '"');
            }
            g.amount = reader.Integer(sectors[i], path, "amount", 1, kMaxGiftAmount);
            data.angles.push_back(angle);
            data.giftData.push_back(g);
        }
    });
    if (error) return *error;
    return data;
}

Game::TuningResult<WheelOfFortuneData> LoadWheelOfFortuneData(
    const std::filesystem::path& assetsDirectory) {
    auto text = ReadAssetText(assetsDirectory, kWheelOfFortuneFile);
    if (!text) return text.error();
    return ParseWheelOfFortuneData(text.value(), (assetsDirectory / kWheelOfFortuneFile).string());
}

}  // namespace Retention
