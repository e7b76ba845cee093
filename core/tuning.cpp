/*
 * Turns the JSON tuning assets into checked settings and tables. LoadTuning reads each settings
 * asset, then the turret and zombie tables that it names, and links them by pointer. LoadFile
 * fetches the text and Parse runs the matching Read function over the parsed document, mostly
 * through ObjectReader, which checks each key as it is read. A failed check throws a Failure with
 * the place in the document, and Parse turns it into a TuningError. The first error ends the load,
 * so a caller gets a complete Tuning or none.
 */
#include "core/tuning.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/platform/asset_json.h"

namespace Game {

std::string TuningError::ToString() const {
    // The path is empty when the error concerns the file as a whole, such as text that does not
    // parse. Otherwise the result has the form "file: /zombies/0/health: message".
    if (path.empty()) {
        return file + ": " + message;
    }
    return file + ": " + path + ": " + message;
}

namespace {

using nlohmann::json;

// Money has the design's own domain: from 0 to below the ceiling where the wallet's number format
// ends (a designer may try a huge economy). Other ceilings lie far above any shipped value and
// far below where a float stops being exact enough to count health or zombies with.
constexpr float kMaxHealth = 1e9f;
constexpr float kMaxDamage = 1e9f;
constexpr float kMaxAttackSpeed = 100.0f;
constexpr float kMaxDistance = 1000.0f;
constexpr float kMaxBulletSpeed = 10000.0f;
constexpr float kMaxScale = 10.0f;
// Shared by the growth coefficients in ReadEconomy, each of which must also lie above 0.
constexpr float kMaxCoefficient = 10.0f;
constexpr float kMaxSpawnRate = 1000.0f;
// The spawn interval may equal this floor or the ceiling below, since it is read with both ends
// included.
constexpr float kMinSpawnInterval = 0.05f;
constexpr float kMaxSpawnInterval = 3600.0f;

// Thrown inside this file only; every entry point turns it into a TuningError.
struct Failure {
    // A JSON pointer such as /zombies/0/health; empty when no single field is to blame.
    std::string path;
    std::string message;
};

// Marked noreturn so that a function such as Integer can end in a call to it without returning a
// value. The root has an empty pointer, which is shown as "/" so that the message still names a
// place.
[[noreturn]] void Fail(const std::string& path, std::string message) {
    throw Failure{path.empty() ? "/" : path, std::move(message)};
}

// The stream's default precision gives six significant digits, so 0.05f reads as 0.05 in a message
// and not with its float rounding error.
std::string Format(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Checked before the narrowing: a double beyond the float range is undefined behaviour to convert.
float FloatOf(const json& v, const std::string& path) {
    // Read as a double first, so that 1e39 is seen and refused. A tiny number such as 1e-60 passes
    // and narrows to 0, which a caller with an open minimum of 0 then refuses.
    const double d = v.get<double>();
    if (!std::isfinite(d) ||
        std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail(path, "expected a number that fits a float, found " + engine::CutValueForMessage(v));
    }
    return static_cast<float>(d);
}

// A JSON object with its pointer, read one checked key at a time.
class ObjectReader {
public:
    // The key list names what is allowed, not what is required: a missing key is found later, when
    // Require asks for it. Each key a Read function asks for must therefore stand in its list too,
    // or an asset that has it is refused as unknown.
    ObjectReader(const json& object, std::string path, std::initializer_list<const char*> keys)
        : _object(object), _path(std::move(path)) {
        if (!object.is_object()) {
            Fail(_path, "expected an object, found " + engine::JsonTypeName(object));
        }
        // Unknown keys first: a misspelt key also shows up as a missing one, and the misspelling
        // is the better message.
        for (const auto& [key, value] : object.items()) {
            // The key is a std::string, so the comparison goes by content and not by pointer.
            bool known = false;
            for (const char* k : keys) {
                known = known || key == k;
            }
            if (!known) {
                Fail(PathOf(key), "unknown key");
            }
        }
    }

    // The root has an empty path, so its keys become /startMoney and the like, while a nested
    // reader extends the path it was given.
    [[nodiscard]] std::string PathOf(const std::string& key) const {
        return _path + engine::PointerStep(key);
    }
    // A key that holds null counts as present, so an optional string set to null is refused for
    // its type and not taken as absent.
    bool Has(const char* key) const { return _object.contains(key); }

    const json& Require(const char* key) const {
        auto it = _object.find(key);
        if (it == _object.end()) {
            Fail(PathOf(key), "missing required key");
        }
        return *it;
    }

    // Whole numbers are accepted as well, so 2 and 2.0 give the same float.
    float Number(const char* key) const {
        const json& v = Require(key);
        if (!v.is_number()) {
            Fail(PathOf(key), "expected a number, found " + engine::JsonTypeName(v));
        }
        return FloatOf(v, PathOf(key));
    }
    // A number from `min` (excluded when `minOpen`) to `max`: every number the game multiplies
    // or counts with has a ceiling, so no asset makes a price, a health or a burst infinite.
    float Within(const char* key, float min, float max, bool minOpen = false) const {
        const float v = Number(key);
        // Compared after narrowing, so value and bound are rounded alike: 0.05 in the asset equals
        // the float limit 0.05f, though as a double it is slightly smaller. With minOpen and a
        // range of 0 to 10, 0 is refused and 10 accepted.
        if (v > max || v < min || (minOpen && v == min)) {
            Fail(PathOf(key), std::string("expected a number ") + (minOpen ? "above " : "from ") +
                                  Format(min) + (minOpen ? " and at most " : " to ") + Format(max) +
                                  ", found " + Format(v));
        }
        return v;
    }
    // An amount of money: from 0 (excluded when `minOpen`) to below the money ceiling.
    float Money(const char* key, bool minOpen = false) const {
        const float v = Number(key);
        // The ceiling itself is excluded, unlike in Within: 1e33 is refused.
        if (!(v < kMoneyCeiling) || v < 0.0f || (minOpen && v == 0.0f)) {
            Fail(PathOf(key), std::string("expected an amount of money ") +
                                  (minOpen ? "above 0" : "of at least 0") + " and below " +
                                  Format(kMoneyCeiling) + ", found " + Format(v));
        }
        return v;
    }
    // Both ends are allowed, so a chance can be switched off with 0 or made certain with 1.
    float Probability(const char* key) const {
        const float v = Number(key);
        if (v < 0.0f || v > 1.0f) {
            Fail(PathOf(key), "expected a probability in [0, 1], found " + Format(v));
        }
        return v;
    }
    int Integer(const char* key) const {
        const json& v = Require(key);
        if (v.is_number_integer()) {
            const auto wide = v.get<long long>();
            // The unsigned test is needed because the conversion to long long can wrap:
            // 18446744073709551615 would become -1 and pass the signed range check.
            const bool fits =
                !(v.is_number_unsigned() && v.get<unsigned long long>() > 2147483647ULL) &&
                wide >= -2147483648LL && wide <= 2147483647LL;
            if (!fits) {
                Fail(PathOf(key), "expected an integer that fits an int, found " +
                                      engine::CutValueForMessage(v));
            }
            return static_cast<int>(wide);
        }
        // The JSON library stores 3.0 as a floating-point number, so it is refused here although
        // its value is whole.
        if (v.is_number()) {
            Fail(PathOf(key), "expected an integer, found " + engine::CutValueForMessage(v));
        }
        Fail(PathOf(key), "expected an integer, found " + engine::JsonTypeName(v));
    }
    bool Boolean(const char* key) const {
        const json& v = Require(key);
        if (!v.is_boolean()) {
            Fail(PathOf(key), "expected a boolean, found " + engine::JsonTypeName(v));
        }
        return v.get<bool>();
    }
    std::string String(const char* key) const {
        const json& v = Require(key);
        if (!v.is_string()) {
            Fail(PathOf(key), "expected a string, found " + engine::JsonTypeName(v));
        }
        return v.get<std::string>();
    }
    // Only absence gives the empty string; a present key of another type still fails in String.
    std::string OptionalString(const char* key) const { return Has(key) ? String(key) : ""; }
    // Returns a reference into the parsed document, which must outlive its use.
    const json& Array(const char* key) const {
        const json& v = Require(key);
        if (!v.is_array()) {
            Fail(PathOf(key), "expected an array, found " + engine::JsonTypeName(v));
        }
        return v;
    }

private:
    // Not a copy: the document has to outlive the reader. Parse keeps it alive for the whole call
    // of the Read function.
    const json& _object;
    std::string _path;
};

json ParseJson(std::string_view text) {
    engine::AssetJsonResult parsed = engine::ParseAssetJson(text);
    if (!parsed.value) {
        // Thrown directly and not through Fail, which would replace the empty path by "/" and
        // blame the root object for a text that could not be parsed.
        throw Failure{"", std::move(parsed.error)};
    }
    return std::move(*parsed.value);
}

// Well below any file system's limit on a name.
constexpr size_t kMaxTableFileNameChars = 100;

// A plain file name beside the settings asset; never a path that leaves the assets folder.
std::string TableFileName(const ObjectReader& r, const char* key) {
    std::string name = r.String(key);
    // Checked first, so that an overlong name is reported by its length.
    if (name.size() > kMaxTableFileNameChars) {
        Fail(r.PathOf(key), "expected a file name of at most " +
                                std::to_string(kMaxTableFileNameChars) + " characters, found " +
                                std::to_string(name.size()) + " characters starting " +
                                engine::CutValueForMessage(json(name)));
    }
    // Both kinds of slash are refused, so an asset is judged alike on every platform. "." and ".."
    // name folders, and a zero character would end the name early in a C-style file call.
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find('/') == std::string::npos &&
                       name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
    if (!plain) {
        Fail(r.PathOf(key), "expected a file name in the assets folder, found " +
                                engine::CutValueForMessage(json(name)));
    }
    return name;
}

// The caller supplies the list's type and the row's index, and the row has to repeat both. A row
// pasted into the wrong list or place is thus reported and not silently loaded.
TurretData ReadTurretRow(const json& row, const std::string& path, TurretType listType, int index) {
    ObjectReader r(row, path,
                   {"level", "type", "hasScaleSkill", "stats", "sprite", "prefab", "bulletPrefab",
                    "muzzleParticle", "explosionParticle"});
    TurretData data;
    data.level = r.Integer("level");
    // Rows stand in level order from 0 without gaps, so a row's index is its level. Row 3 holding
    // level 4 is refused.
    if (data.level != index) {
        Fail(r.PathOf("level"),
             "expected " + std::to_string(index) + ", found " + std::to_string(data.level));
    }
    const std::string type = r.String("type");
    const std::string expectedType = ToString(listType);
    if (type != expectedType) {
        Fail(r.PathOf("type"),
             "expected \"" + expectedType + "\", found " + engine::CutValueForMessage(json(type)));
    }
    data.type = listType;
    // A blade row must state the skill. A gun row may leave the key out or set it to false; true,
    // or a value that is no boolean, is an error.
    if (listType == TurretType::Blade) {
        data.hasScaleSkill = r.Boolean("hasScaleSkill");
    } else if (r.Has("hasScaleSkill") && r.Boolean("hasScaleSkill")) {
        Fail(r.PathOf("hasScaleSkill"), "expected false (only blades have the skill), found true");
    }
    // A gun without stats fails in Require. A blade may omit them and keeps the defaults of
    // TurretData, but a stats object that is present needs all four numbers.
    if (listType == TurretType::Gun || r.Has("stats")) {
        ObjectReader s(r.Require("stats"), r.PathOf("stats"),
                       {"attackDamage", "attackSpeed", "attackRange", "bulletSpeed"});
        // Gun numbers must lie above 0, while a blade may hold 0 in each of them.
        if (listType == TurretType::Gun) {
            data.stats.attackDamage = s.Within("attackDamage", 0.0f, kMaxDamage, true);
            data.stats.attackSpeed = s.Within("attackSpeed", 0.0f, kMaxAttackSpeed, true);
            data.stats.attackRange = s.Within("attackRange", 0.0f, kMaxDistance, true);
            data.stats.bulletSpeed = s.Within("bulletSpeed", 0.0f, kMaxBulletSpeed, true);
        } else {
            data.stats.attackDamage = s.Within("attackDamage", 0.0f, kMaxDamage);
            data.stats.attackSpeed = s.Within("attackSpeed", 0.0f, kMaxAttackSpeed);
            data.stats.attackRange = s.Within("attackRange", 0.0f, kMaxDistance);
            data.stats.bulletSpeed = s.Within("bulletSpeed", 0.0f, kMaxBulletSpeed);
        }
    }
    // The asset names are optional and stay empty when absent. Whether they name something that
    // exists is not checked here.
    data.sprite = r.OptionalString("sprite");
    data.prefab = r.OptionalString("prefab");
    data.bulletPrefab = r.OptionalString("bulletPrefab");
    data.muzzleParticle = r.OptionalString("muzzleParticle");
    data.explosionParticle = r.OptionalString("explosionParticle");
    return data;
}

std::vector<TurretData> ReadTurretList(const ObjectReader& r, const char* key, TurretType type) {
    const json& rows = r.Array(key);
    const std::string path = r.PathOf(key);
    // Each list has at least a level 0 row, so code that receives the table may rely on its first
    // entry.
    if (rows.empty()) {
        Fail(path, "expected at least 1 row, found 0");
    }
    // The row limits are checked before any row is read, so an overlong list is reported as such
    // and not by an error in one of its rows.
    if (type == TurretType::Gun && rows.size() > static_cast<size_t>(kMaxGunTurretRows)) {
        Fail(path, "expected at most " + std::to_string(kMaxGunTurretRows) +
                       " rows (slot codes hold gun levels 0 to 7), found " +
                       std::to_string(rows.size()));
    }
    if (type == TurretType::Blade && rows.size() > static_cast<size_t>(kMaxBladeTurretRows)) {
        Fail(path, "expected at most " + std::to_string(kMaxBladeTurretRows) + " rows, found " +
                       std::to_string(rows.size()));
    }
    std::vector<TurretData> out;
    out.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // The index goes into the path as well, so an error in the third gun is reported under
        // /gunTurrets/2.
        out.push_back(
            ReadTurretRow(rows[i], path + "/" + std::to_string(i), type, static_cast<int>(i)));
    }
    return out;
}

TurretsData ReadTurrets(const json& root) {
    ObjectReader r(root, "", {"gunTurrets", "bladeTurrets"});
    TurretsData data;
    // Guns are read first; when both lists have errors, the one in the guns is reported.
    data.gunTurrets = ReadTurretList(r, "gunTurrets", TurretType::Gun);
    data.bladeTurrets = ReadTurretList(r, "bladeTurrets", TurretType::Blade);
    return data;
}

ZombiesData ReadZombies(const json& root) {
    ObjectReader r(root, "", {"zombies"});
    const json& rows = r.Array("zombies");
    // Extra rows beyond the spawn tiers are accepted up to kMaxZombieRows; fewer would leave a
    // tier without a zombie.
    if (rows.size() < static_cast<size_t>(kZombieTierCount)) {
        Fail("/zombies", "expected at least " + std::to_string(kZombieTierCount) +
                             " rows (one per spawn tier), found " + std::to_string(rows.size()));
    }
    if (rows.size() > static_cast<size_t>(kMaxZombieRows)) {
        Fail("/zombies", "expected at most " + std::to_string(kMaxZombieRows) + " rows, found " +
                             std::to_string(rows.size()));
    }
    ZombiesData data;
    for (size_t i = 0; i < rows.size(); ++i) {
        ObjectReader z(rows[i], "/zombies/" + std::to_string(i),
                       {"level", "health", "value", "scale", "material"});
        ZombieData row;
        row.level = z.Integer("level");
        // As with the turrets, index and level must agree, so the rows cannot be reordered without
        // renumbering them.
        if (row.level != static_cast<int>(i)) {
            Fail(z.PathOf("level"),
                 "expected " + std::to_string(i) + ", found " + std::to_string(row.level));
        }
        // Health and scale must lie above 0, but the value of a kill may be 0.
        row.health = z.Within("health", 0.0f, kMaxHealth, true);
        row.value = z.Money("value");
        row.scale = z.Within("scale", 0.0f, kMaxScale, true);
        row.material = z.OptionalString("material");
        data.zombies.push_back(std::move(row));
    }
    return data;
}

// Each switch is required. The defaults in GameSettings do not stand in for a missing key, so a
// new switch has to be added to both shipped assets, here and in the key list of ReadSettings.
void ReadFeatureSwitches(const ObjectReader& r, GameSettings& s) {
    s.isLeaderboardActive = r.Boolean("isLeaderboardActive");
    s.isNotificationActive = r.Boolean("isNotificationActive");
    s.isWheelOfFortuneActive = r.Boolean("isWheelOfFortuneActive");
    s.isBottomMenuActive = r.Boolean("isBottomMenuActive");
    s.isDailyRewardActive = r.Boolean("isDailyRewardActive");
    s.isRatingActive = r.Boolean("isRatingActive");
    s.isLoginRewardActive = r.Boolean("isLoginRewardActive");
    s.isGemActive = r.Boolean("isGemActive");
    s.isLocalizationActive = r.Boolean("isLocalizationActive");
    s.isAudioServiceActive = r.Boolean("isAudioServiceActive");
}

void ReadFogColor(const ObjectReader& r, GameSettings& s) {
    const json& fog = r.Array("fogColor");
    if (fog.size() != 4) {
        Fail("/fogColor",
             "expected 4 numbers (red, green, blue, alpha), found " + std::to_string(fog.size()));
    }
    // Array elements have no key, so the type, float and range checks that ObjectReader does for
    // named fields are made here by hand.
    for (size_t i = 0; i < 4; ++i) {
        const std::string path = "/fogColor/" + std::to_string(i);
        if (!fog[i].is_number()) {
            Fail(path, "expected a number, found " + engine::JsonTypeName(fog[i]));
        }
        const float c = FloatOf(fog[i], path);
        if (c < 0.0f || c > 1.0f) {
            Fail(path, "expected a number in [0, 1], found " + Format(c));
        }
        s.fogColor[static_cast<int>(i)] = c;
    }
}

// Prices, their growth and the income of a kill.
void ReadEconomy(const ObjectReader& r, GameSettings& s) {
    // The starting balance may be 0, and so may zombieValueBase; the four cost bases below must
    // lie above 0.
    s.startMoney = r.Money("startMoney");
    // Any int above 0: the int range is the integer's own check.
    s.moneyRequiredForLevel2 = r.Integer("moneyRequiredForLevel2");
    if (s.moneyRequiredForLevel2 <= 0) {
        Fail("/moneyRequiredForLevel2",
             "expected an integer above 0, found " + std::to_string(s.moneyRequiredForLevel2));
    }
    s.gunTurretRate = r.Probability("gunTurretRate");
    s.turretCostBase = r.Money("turretCostBase", true);
    s.turretCostCoefficient = r.Within("turretCostCoefficient", 0.0f, kMaxCoefficient, true);
    s.slotCostBase = r.Money("slotCostBase", true);
    s.slotCostCoefficient = r.Within("slotCostCoefficient", 0.0f, kMaxCoefficient, true);
    s.zombieSpawnRateBase = r.Within("zombieSpawnRateBase", 0.0f, kMaxSpawnRate, true);
    s.zombieSpawnRateCoefficient =
        r.Within("zombieSpawnRateCoefficient", 0.0f, kMaxCoefficient, true);
    s.zombieSpawnRateUpgradeCostBase = r.Money("zombieSpawnRateUpgradeCostBase", true);
    s.zombieSpawnRateCostCoefficient =
        r.Within("zombieSpawnRateCostCoefficient", 0.0f, kMaxCoefficient, true);
    s.zombieSpawnInterval = r.Within("zombieSpawnInterval", kMinSpawnInterval, kMaxSpawnInterval);
    s.zombieValueBase = r.Money("zombieValueBase");
    s.zombieValueCoefficient = r.Within("zombieValueCoefficient", 0.0f, kMaxCoefficient, true);
    s.zombieValueUpgradeCostBase = r.Money("zombieValueUpgradeCostBase", true);
    s.zombieValueUpgradeCostCoefficient =
        r.Within("zombieValueUpgradeCostCoefficient", 0.0f, kMaxCoefficient, true);
}

// The shares of the three zombie tiers; the third takes what the first two leave.
void ReadSpawnTiers(const ObjectReader& r, GameSettings& s) {
    s.T1ZombieSpawnRate = r.Probability("T1ZombieSpawnRate");
    s.T2ZombieSpawnRate = r.Probability("T2ZombieSpawnRate");
    s.T3ZombieSpawnRate = r.Probability("T3ZombieSpawnRate");
    // The small margin absorbs float rounding, so two shares that add up to 1 on paper are not
    // refused. Shares of 0.6 and 0.3 pass, while 0.6 and 0.5 give 1.1 and fail. The third share is
    // required and range-checked but takes no part in the sum.
    if (s.T1ZombieSpawnRate + s.T2ZombieSpawnRate > 1.0f + 1e-6f) {
        Fail("/T2ZombieSpawnRate",
             "expected T1ZombieSpawnRate + T2ZombieSpawnRate at most 1, found " +
                 Format(s.T1ZombieSpawnRate + s.T2ZombieSpawnRate));
    }
}

// The order of the calls below decides which error is reported when an asset has several: unknown
// keys, then switches, table names, sky and fog, economy and spawn shares.
GameSettingsAsset ReadSettings(const json& root) {
    ObjectReader r(root, "",
                   {"isLeaderboardActive",
                    "isNotificationActive",
                    "isWheelOfFortuneActive",
                    "isBottomMenuActive",
                    "isDailyRewardActive",
                    "isRatingActive",
                    "isLoginRewardActive",
                    "isGemActive",
                    "isLocalizationActive",
                    "isAudioServiceActive",
                    "turretsData",
                    "zombiesData",
                    "skyboxMaterial",
                    "fogColor",
                    "startMoney",
                    "moneyRequiredForLevel2",
                    "gunTurretRate",
                    "turretCostBase",
                    "turretCostCoefficient",
                    "slotCostBase",
                    "slotCostCoefficient",
                    "zombieSpawnRateBase",
                    "zombieSpawnRateCoefficient",
                    "zombieSpawnRateUpgradeCostBase",
                    "zombieSpawnRateCostCoefficient",
                    "zombieSpawnInterval",
                    "zombieValueBase",
                    "zombieValueCoefficient",
                    "zombieValueUpgradeCostBase",
                    "zombieValueUpgradeCostCoefficient",
                    "T1ZombieSpawnRate",
                    "T2ZombieSpawnRate",
                    "T3ZombieSpawnRate"});
    GameSettingsAsset asset;
    GameSettings& s = asset.settings;
    ReadFeatureSwitches(r, s);
    // Only the file names are known at this point. The table pointers in the settings stay null
    // until LoadTuning has loaded the tables.
    asset.turretsFile = TableFileName(r, "turretsData");
    asset.zombiesFile = TableFileName(r, "zombiesData");
    // Required, but an empty string is accepted.
    s.skyboxMaterial = r.String("skyboxMaterial");
    ReadFogColor(r, s);
    ReadEconomy(r, s);
    ReadSpawnTiers(r, s);
    return asset;
}

template <typename T, typename Read>
TuningResult<T> Parse(std::string_view text, const std::string& file, Read read) {
    // Failure does not derive from std::exception, so it needs its own handler. Together the two
    // handlers turn failed checks and library exceptions into a returned TuningError.
    try {
        return read(ParseJson(text));
    } catch (const Failure& f) {
        return TuningError{file, f.path, f.message};
    } catch (const std::exception& e) {
        // Numbers too big for their field and the like.
        return TuningError{file, "", std::string("unreadable: ") + e.what()};
    }
}

// The settings field that named a table, so a table that is not there is reported at the field.
struct NamedBy {
    // The settings file and the JSON pointer of its field, used as the place of the error.
    std::string file;
    std::string path;
};

template <typename T>
TuningResult<T> LoadFile(const std::filesystem::path& path,
                         TuningResult<T> (*parse)(std::string_view, const std::string&),
                         const std::optional<NamedBy>& namedBy = std::nullopt) {
    // The generic form uses forward slashes, so messages look the same on every platform.
    const std::string name = path.generic_string();
    engine::AssetTextResult text =
        engine::ReadAssetText(path, engine::AssetJsonLimits{}.maxFileBytes);
    if (!text.text) {
        std::error_code ec;
        // Only a table that is not there is blamed on the settings field. One that exists but
        // cannot be read, or is too large, is reported under its own name. The error_code overload
        // does not throw; if the lookup itself fails it returns false and the file counts as
        // missing.
        if (namedBy && !std::filesystem::exists(path, ec)) {
            return TuningError{namedBy->file, namedBy->path,
                               "names " + path.filename().string() + ": " + text.error};
        }
        return TuningError{name, "", text.error};
    }
    return parse(*text.text, name);
}

}  // namespace

// This parser and the two below share the signature that LoadFile takes as a function pointer. The
// file argument is used for error messages only; nothing is opened here.
TuningResult<TurretsData> ParseTurretsData(std::string_view json, const std::string& file) {
    return Parse<TurretsData>(json, file, ReadTurrets);
}

TuningResult<ZombiesData> ParseZombiesData(std::string_view json, const std::string& file) {
    return Parse<ZombiesData>(json, file, ReadZombies);
}

// The result names its tables but does not hold them, so its settings are not ready for play until
// they are linked.
TuningResult<GameSettingsAsset> ParseGameSettings(std::string_view json, const std::string& file) {
    return Parse<GameSettingsAsset>(json, file, ReadSettings);
}

TuningResult<Tuning> LoadTuning(const std::filesystem::path& assetsDirectory) {
    return LoadTuning(assetsDirectory, assetsDirectory);
}

// Only the two settings assets come from settingsDirectory. The tables they name are looked up in
// assetsDirectory, even when the two folders differ.
TuningResult<Tuning> LoadTuning(const std::filesystem::path& assetsDirectory,
                                const std::filesystem::path& settingsDirectory) {
    Tuning tuning;
    auto loadSettings = [&](const char* fileName,
                            std::unique_ptr<GameSettings>& out) -> std::optional<TuningError> {
        auto asset = LoadFile<GameSettingsAsset>(settingsDirectory / fileName, ParseGameSettings);
        if (!asset) {
            return asset.error();
        }
        GameSettingsAsset& a = asset.value();

        // Tables are kept by file name, so settings that name the same file share one table and it
        // is read once. The lookup inserts an empty entry for a new name; if loading then fails,
        // the entry goes away with the local Tuning.
        auto& turrets = tuning.turretTables[a.turretsFile];
        if (!turrets) {
            auto t = LoadFile<TurretsData>(
                assetsDirectory / a.turretsFile, ParseTurretsData,
                NamedBy{(settingsDirectory / fileName).generic_string(), "/turretsData"});
            if (!t) {
                return t.error();
            }
            turrets = std::make_unique<TurretsData>(std::move(t.value()));
        }
        auto& zombies = tuning.zombieTables[a.zombiesFile];
        if (!zombies) {
            auto z = LoadFile<ZombiesData>(
                assetsDirectory / a.zombiesFile, ParseZombiesData,
                NamedBy{(settingsDirectory / fileName).generic_string(), "/zombiesData"});
            if (!z) {
                return z.error();
            }
            zombies = std::make_unique<ZombiesData>(std::move(z.value()));
        }
        // These point to heap objects owned by the table maps, so they stay valid when the Tuning
        // is moved, but not after it is destroyed.
        a.settings.turretsData = turrets.get();
        a.settings.zombiesData = zombies.get();
        // Set last, so the output is filled only when the settings and both tables have loaded.
        out = std::make_unique<GameSettings>(a.settings);
        return std::nullopt;
    };
    // The level 1 asset goes first, so its error hides any in the later one.
    if (auto error = loadSettings(Tuning::kLevel1SettingsFile, tuning.level1)) {
        return *error;
    }
    if (auto error = loadSettings(Tuning::kLaterSettingsFile, tuning.laterLevels)) {
        return *error;
    }
    return tuning;
}

}  // namespace Game
