#include "persistence/upgrade_data.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/platform/asset_json.h"

namespace {

using nlohmann::json;

struct Failure {
    std::string path;
    std::string message;
};

[[noreturn]] void Fail(const std::string& path, std::string message) {
    throw Failure{path.empty() ? "/" : path, std::move(message)};
}

void RequireObject(const json& value, const std::string& path,
                   std::initializer_list<const char*> keys) {
    if (!value.is_object()) Fail(path, "expected an object, found " + engine::JsonTypeName(value));
    for (const auto& [key, item] : value.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) Fail(path + "/" + key, "unknown key");
    }
}

const json& Require(const json& object, const std::string& path, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) Fail(path + "/" + key, "missing required key");
    return *it;
}

std::string String(const json& object, const std::string& path, const char* key) {
    const json& v = Require(object, path, key);
    if (!v.is_string())
        Fail(path + "/" + key, "expected a string, found " + engine::JsonTypeName(v));
    return v.get<std::string>();
}

float Bounded(const json& object, const std::string& path, const char* key) {
    const json& v = Require(object, path, key);
    if (!v.is_number())
        Fail(path + "/" + key, "expected a number, found " + engine::JsonTypeName(v));
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kUpgradeValueLimit) {
        Fail(path + "/" + key, "expected a number in [-100, 100] (percent), found " + v.dump());
    }
    return static_cast<float>(d);
}

int Integer(const json& object, const std::string& path, const char* key) {
    const json& v = Require(object, path, key);
    if (!v.is_number_integer() || v.get<long long>() < -2147483648LL ||
        v.get<long long>() > 2147483647LL ||
        (v.is_number_unsigned() && v.get<unsigned long long>() > 2147483647ULL)) {
        Fail(path + "/" + key, "expected an integer that fits an int, found " + v.dump());
    }
    return static_cast<int>(v.get<long long>());
}

// One printable ASCII character; written around a value on the screens.
char Character(const json& object, const std::string& path, const char* key, char fallback) {
    if (!object.contains(key)) return fallback;
    const std::string s = String(object, path, key);
    if (s.size() != 1 || s[0] < 32 || s[0] > 126) {
        Fail(path + "/" + key, "expected one character, found " + json(s).dump());
    }
    return s[0];
}

UpgradeInfo ParseInfo(const json& value, const std::string& path, UpgradeType type,
                      const SpriteCheck& knownSprite) {
    RequireObject(value, path,
                  {"name", "description", "prefix", "postfix", "startValue", "increaseRate", "id",
                   "icon", "upgradeType"});
    UpgradeInfo info;
    info.name = String(value, path, "name");
    if (info.name.empty()) Fail(path + "/name", "expected a name, found an empty string");
    info.description = String(value, path, "description");
    info.prefix = Character(value, path, "prefix", ' ');
    info.postfix = Character(value, path, "postfix", '%');
    info.startValue = Bounded(value, path, "startValue");
    info.increaseRate = Bounded(value, path, "increaseRate");
    info.id = value.contains("id") ? Integer(value, path, "id") : 0;
    info.icon = String(value, path, "icon");
    const bool known = knownSprite ? knownSprite(info.icon) : !info.icon.empty();
    if (!known) Fail(path + "/icon", "expected a sprite name, found " + json(info.icon).dump());
    if (value.contains("upgradeType")) {
        const int stored = Integer(value, path, "upgradeType");
        if (stored != static_cast<int>(type)) {
            Fail(path + "/upgradeType", "expected " + std::to_string(static_cast<int>(type)) +
                                            " (its key), found " + std::to_string(stored));
        }
    }
    info.upgradeType = type;
    return info;
}

UpgradeData Parse(std::string_view text, const SpriteCheck& knownSprite) {
    engine::AssetJsonResult parsed = engine::ParseAssetJson(text);
    if (!parsed.value) throw Failure{"", parsed.error};
    const json& root = *parsed.value;
    RequireObject(root, "", {"upgradeInfos"});
    const std::string tablePath = "/upgradeInfos";
    const json& table = Require(root, "", "upgradeInfos");
    RequireObject(table, tablePath, {"keyData", "valueData"});
    const json& keys = Require(table, tablePath, "keyData");
    const json& values = Require(table, tablePath, "valueData");
    if (!keys.is_array())
        Fail(tablePath + "/keyData", "expected an array, found " + engine::JsonTypeName(keys));
    if (!values.is_array())
        Fail(tablePath + "/valueData", "expected an array, found " + engine::JsonTypeName(values));
    if (keys.empty() || keys.size() > static_cast<size_t>(kUpgradeTypeCount)) {
        Fail(tablePath + "/keyData", "expected 1 to " + std::to_string(kUpgradeTypeCount) +
                                         " keys, found " + std::to_string(keys.size()));
    }
    if (values.size() != keys.size()) {
        Fail(tablePath + "/valueData", "expected " + std::to_string(keys.size()) +
                                           " records (one per key), found " +
                                           std::to_string(values.size()));
    }
    UpgradeData data;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string keyPath = tablePath + "/keyData/" + std::to_string(i);
        // Levels are indexed by the kind's number, so the keys run 0, 1, 2 ... without a gap.
        if (!keys[i].is_number_integer() || keys[i].get<long long>() != static_cast<long long>(i)) {
            Fail(keyPath, "expected " + std::to_string(i) +
                              " (keys run from 0 without a gap), found " + keys[i].dump());
        }
        const auto type = static_cast<UpgradeType>(i);
        data.upgradeInfos.keyData.push_back(type);
        data.upgradeInfos.valueData.push_back(
            ParseInfo(values[i], tablePath + "/valueData/" + std::to_string(i), type, knownSprite));
    }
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
    return "Unknown";
}

std::string UpgradeInfo::PrintValue(float value) const {
    // A zero of either sign reads 0; otherwise the shortest text that reads back as the value.
    if (value == 0.0f) value = 0.0f;
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string text;
    text += prefix;
    text.append(buffer, result.ptr);
    text += postfix;
    return text;
}

float UpgradeInfo::ValueAt(int level) const {
    return startValue + increaseRate * static_cast<float>(level);
}

void UpgradeData::SetUpgradeTypes() {
    for (auto& [type, info] : upgradeInfos) info.upgradeType = type;
}

const UpgradeInfo* UpgradeData::Find(UpgradeType type) const {
    auto it = upgradeInfos.find(type);
    return it == upgradeInfos.end() ? nullptr : &it->second;
}

Game::TuningResult<UpgradeData> ParseUpgradeData(std::string_view json, const std::string& file,
                                                 const SpriteCheck& knownSprite) {
    try {
        return Parse(json, knownSprite);
    } catch (const Failure& f) {
        return Game::TuningError{file, f.path, f.message};
    } catch (const nlohmann::json::exception& e) {
        return Game::TuningError{file, "", e.what()};
    }
}

Game::TuningResult<UpgradeData> LoadUpgradeData(const std::filesystem::path& assetsDirectory,
                                                const SpriteCheck& knownSprite) {
    const std::filesystem::path path = assetsDirectory / kUpgradeDataFile;
    const engine::AssetTextResult text =
        engine::ReadAssetText(path, engine::AssetJsonLimits{}.maxFileBytes);
    if (!text.text) return Game::TuningError{path.generic_string(), "", text.error};
    return ParseUpgradeData(*text.text, path.generic_string(), knownSprite);
}
