/*
 * Turns upgrade JSON into an UpgradeData table, then looks up its records and formats their
 * values. LoadUpgradeData passes the file's text to ParseUpgradeData, which runs Read on the
 * parsed root. Read checks the shape of the two parallel lists first, then has ParseInfo build one
 * record per key, and finally fills the map that Find searches. Paths are extended on the way
 * down, so a failure names the exact element, such as /upgradeInfos/valueData/2/icon.
 */
#include "persistence/upgrade_data.h"

#include <charconv>
#include <climits>

#include <nlohmann/json.hpp>

#include "core/tuning_json.h"
#include "engine/platform/asset_json.h"

namespace {

using nlohmann::json;
namespace TJ = Game::TuningJson;

// The bounds apply to both signs, so a negative rate is accepted and makes a value shrink with
// each level.
float Percent(const json& object, const std::string& path, const char* key) {
    return TJ::Number(object, path, key, -kUpgradeValueLimit, kUpgradeValueLimit, "percent");
}

// One printable ASCII character; written around a value on the screens.
char Character(const json& object, const std::string& path, const char* key, char fallback) {
    if (!object.contains(key)) return fallback;
    const std::string s = TJ::Text(object, path, key);
    // The size counts bytes, so a non-ASCII symbol that takes several bytes in UTF-8 is rejected
    // here too.
    if (s.size() != 1 || s[0] < 32 || s[0] > 126) {
        TJ::Fail(path + "/" + key, "expected one character, found " + json(s).dump());
    }
    return s[0];
}

// The kind comes from the record's position in the key list; the record's own upgradeType is
// optional and serves only as a cross-check.
UpgradeInfo ParseInfo(const json& value, const std::string& path, UpgradeType type,
                      const SpriteCheck& knownSprite) {
    TJ::RequireObject(value, path,
                      {"name", "description", "prefix", "postfix", "startValue", "increaseRate",
                       "id", "icon", "upgradeType"});
    UpgradeInfo info;
    info.name = TJ::String(value, path, "name");
    info.description = TJ::Text(value, path, "description");
    info.prefix = Character(value, path, "prefix", ' ');
    info.postfix = Character(value, path, "postfix", '%');
    info.startValue = Percent(value, path, "startValue");
    info.increaseRate = Percent(value, path, "increaseRate");
    info.id = value.contains("id") ? TJ::Integer(value, path, "id", INT_MIN, INT_MAX) : 0;
    info.icon = TJ::Text(value, path, "icon");
    // An empty SpriteCheck cannot be called, so without one the test falls back to a non-empty
    // name.
    const bool known = knownSprite ? knownSprite(info.icon) : !info.icon.empty();
    if (!known) TJ::Fail(path + "/icon", "expected a sprite name, found " + json(info.icon).dump());
    if (value.contains("upgradeType")) {
        const int stored = TJ::Integer(value, path, "upgradeType", INT_MIN, INT_MAX);
        // Catches records that were reordered without their keys: a record at index 1 that says 2
        // fails with "expected 1 (its key), found 2".
        if (stored != static_cast<int>(type)) {
            TJ::Fail(path + "/upgradeType", "expected " + std::to_string(static_cast<int>(type)) +
                                                " (its key), found " + std::to_string(stored));
        }
    }
    info.upgradeType = type;
    return info;
}

UpgradeData Read(const json& root, const SpriteCheck& knownSprite) {
    TJ::RequireObject(root, "", {"upgradeInfos"});
    const std::string tablePath = "/upgradeInfos";
    const json& table = TJ::Require(root, "", "upgradeInfos");
    TJ::RequireObject(table, tablePath, {"keyData", "valueData"});
    const json& keys = TJ::Require(table, tablePath, "keyData");
    const json& values = TJ::Require(table, tablePath, "valueData");
    if (!keys.is_array())
        TJ::Fail(tablePath + "/keyData", "expected an array, found " + engine::JsonTypeName(keys));
    if (!values.is_array())
        TJ::Fail(tablePath + "/valueData",
                 "expected an array, found " + engine::JsonTypeName(values));
    // The upper bound keeps every index in the loop below a named UpgradeType when it is cast.
    if (keys.empty() || keys.size() > static_cast<size_t>(kUpgradeTypeCount)) {
        TJ::Fail(tablePath + "/keyData", "expected 1 to " + std::to_string(kUpgradeTypeCount) +
                                             " keys, found " + std::to_string(keys.size()));
    }
    // The loop reads values[i] by key index, so a shorter list would be overrun and a longer one
    // would lose its extra records unnoticed.
    if (values.size() != keys.size()) {
        TJ::Fail(tablePath + "/valueData", "expected " + std::to_string(keys.size()) +
                                               " records (one per key), found " +
                                               std::to_string(values.size()));
    }
    UpgradeData data;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The integer test must come first, because get on a string would throw its own error
        // without this path. It also rejects 1.0, which JSON parsing keeps as a floating-point
        // number.
        const std::string keyPath = tablePath + "/keyData/" + std::to_string(i);
        // Levels are indexed by the kind's number, so the keys run 0, 1, 2 ... without a gap.
        if (!keys[i].is_number_integer() || keys[i].get<long long>() != static_cast<long long>(i)) {
            TJ::Fail(keyPath, "expected " + std::to_string(i) +
                                  " (keys run from 0 without a gap), found " + keys[i].dump());
        }
        const auto type = static_cast<UpgradeType>(i);
        data.upgradeInfos.keyData.push_back(type);
        data.upgradeInfos.valueData.push_back(
            ParseInfo(values[i], tablePath + "/valueData/" + std::to_string(i), type, knownSprite));
    }
    // Until this call only the lists are filled and the map is empty, so Find would return null
    // for every kind.
    data.upgradeInfos.OnAfterDeserialize();
    return data;
}

}  // namespace

std::string_view UpgradeTypeName(UpgradeType type) {
    switch (type) {
        case UpgradeType::Health:
            return "Health";
        case UpgradeType::Damage:
            return "Damage";
        case UpgradeType::AttackSpeed:
            return "AttackSpeed";
        case UpgradeType::T1:
            return "T1";
        case UpgradeType::T2:
            return "T2";
        case UpgradeType::T3:
            return "T3";
        case UpgradeType::T4:
            return "T4";
        case UpgradeType::T5:
            return "T5";
        case UpgradeType::T6:
            return "T6";
        case UpgradeType::T7:
            return "T7";
    }
    // Reached only by a number cast from outside the enumerators. With no default case above,
    // compilers can warn when a new kind lacks a name.
    return "Unknown";
}

std::string UpgradeInfo::PrintValue(float value) const {
    // A zero of either sign reads 0; otherwise the shortest text that reads back as the value.
    if (value == 0.0f) value = 0.0f;
    char buffer[32];
    // to_chars writes no terminating zero, so the text is taken up to result.ptr. The shortest
    // form of a float fits well within 32 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string text;
    text += prefix;
    text.append(buffer, result.ptr);
    text += postfix;
    return text;
}

// Linear and not clamped: a start of 5 with a rate of 2.5 gives 12.5 at level 3, and a level below
// 0 steps back from the start.
float UpgradeInfo::ValueAt(int level) const {
    return startValue + increaseRate * static_cast<float>(level);
}

// Changes the map's records only; valueData keeps its old copies until OnBeforeSerialize rebuilds
// the lists.
void UpgradeData::SetUpgradeTypes() {
    for (auto& [type, info] : upgradeInfos) info.upgradeType = type;
}

// Null for a kind the table leaves out, as a file may hold fewer than ten keys. The pointer refers
// into the map, so it dies with the table or when OnAfterDeserialize clears it.
const UpgradeInfo* UpgradeData::Find(UpgradeType type) const {
    auto it = upgradeInfos.find(type);
    return it == upgradeInfos.end() ? nullptr : &it->second;
}

Game::TuningResult<UpgradeData> ParseUpgradeData(std::string_view json, const std::string& file,
                                                 const SpriteCheck& knownSprite) {
    // The parameter named json hides the alias above, hence the full nlohmann::json in the lambda.
    return TJ::Parse<UpgradeData>(
        json, file, [&knownSprite](const nlohmann::json& root) { return Read(root, knownSprite); });
}

Game::TuningResult<UpgradeData> LoadUpgradeData(const std::filesystem::path& assetsDirectory,
                                                const SpriteCheck& knownSprite) {
    return TJ::Load(assetsDirectory / kUpgradeDataFile,
                    [&knownSprite](std::string_view text, const std::string& file) {
                        return ParseUpgradeData(text, file, knownSprite);
                    });
}
