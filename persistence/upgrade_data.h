#pragma once
// The upgrade table: one record per upgrade kind (name, description, how its value is written,
// its value at level 0 and per level, its icon). The roulette's screens show the records, the
// saved levels pick a value from them, and the battle turns the values into turret bonuses.
// Loaded from assets/upgrades.json at start-up; a bad file is one TuningError.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/tuning.h"
#include "persistence/serialized_dictionary.h"

enum class UpgradeType {
    Health = 0,
    Damage = 1,
    AttackSpeed = 2,
    T1 = 3,
    T2 = 4,
    T3 = 5,
    T4 = 6,
    T5 = 7,
    T6 = 8,
    T7 = 9,
};

inline constexpr int kUpgradeTypeCount = 10;

// "Health", "Damage", "AttackSpeed", "T1" ... "T7"; "Unknown" outside the range.
std::string_view UpgradeTypeName(UpgradeType type);

struct UpgradeInfo {
    std::string name;         // shown as it is, in every language
    std::string description;  // shown as it is, in every language
    char prefix = ' ';
    char postfix = '%';
    float startValue = 0.0f;    // the value at level 0
    float increaseRate = 0.0f;  // added per level
    int id = 0;
    std::string icon;  // a sprite name
    UpgradeType upgradeType = UpgradeType::Health;

    // prefix, the value in its shortest general form, postfix: 12.5 -> " 12.5%".
    std::string PrintValue(float value) const;
    float ValueAt(int level) const;
};

struct UpgradeData {
    // By kind; enumeration order is the kinds' order.
    Save::SerializedDictionary<UpgradeType, UpgradeInfo> upgradeInfos;

    // Each record takes the key it is stored under as its kind.
    void SetUpgradeTypes();
    const UpgradeInfo* Find(UpgradeType type) const;
};

// What a record may hold. A value is a bonus in percent; the battle caps what it applies (see
// TurretUpgrades), so these bounds only keep a designer's typo out of the table.
inline constexpr float kUpgradeValueLimit = 100.0f;  // |startValue| and |increaseRate|

inline constexpr const char* kUpgradeDataFile = "upgrades.json";

// Whether an icon names a sprite the game can draw; the screens know their sprites, this table
// does not. Without one, any non-empty name passes.
using SpriteCheck = std::function<bool(std::string_view)>;

Game::TuningResult<UpgradeData> ParseUpgradeData(std::string_view json, const std::string& file,
                                                 const SpriteCheck& knownSprite = {});
// upgrades.json from the assets folder.
Game::TuningResult<UpgradeData> LoadUpgradeData(const std::filesystem::path& assetsDirectory,
                                                const SpriteCheck& knownSprite = {});
