#pragma once
// The turret table: one list of levels per turret type, loaded from assets/turrets.json. Row i of
// a list is level i of that type. Turrets copy their row when they are made (battle/), the shop
// and the slots look rows up by type and level.
#include <string>
#include <vector>

enum class TurretType { Gun = 0, Blade = 1 };

const char* ToString(TurretType type);

// Combat numbers of a gun level; blades kill on touch and use none of them.
struct TurretStats {
    float attackDamage = 0.0f;  // damage per bullet
    float attackSpeed = 0.0f;   // shots per second
    float attackRange = 0.0f;   // search radius, world units
    float bulletSpeed = 0.0f;   // world units per second
};

struct TurretsData;

struct TurretData {
    int level = 0;
    TurretType type = TurretType::Gun;
    bool hasScaleSkill = false;  // blades only: the periodic grow-and-spin skill
    TurretStats stats;
    // Names of the art and templates of this level; the battle's factories resolve them.
    std::string sprite;
    std::string prefab;
    std::string bulletPrefab;
    std::string muzzleParticle;
    std::string explosionParticle;

    // The top row of its type in `table` (the table of the settings in force).
    bool isMaxLevel(const TurretsData& table) const;
};

struct TurretsData {
    std::vector<TurretData> gunTurrets;
    std::vector<TurretData> bladeTurrets;

    // Null for an unknown type or a level outside the type's list.
    const TurretData* GetTurretDataOf(TurretType type, int level) const;
    // Row count of the type's list minus 1; 0 for an unknown type.
    int GetMaxLevelOfType(TurretType type) const;
};
