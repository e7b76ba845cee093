/*
 * Turns percentage bonuses into the multipliers used by the turret stats. Each one passes through
 * Factor, so the limits hold for every stat, and a missing entry counts as no bonus.
 */
#include "battle/turret_upgrades.h"

#include <algorithm>

float TurretUpgrades::Factor(float bonusPercent) {
    // A NaN bonus (only a damaged value could hold one) counts as none.
    if (!(bonusPercent == bonusPercent)) return 1.0f;
    // A bonus of 50 gives 1.5; 900 is cut to 300 and gives 4; −80 is raised to −50 and gives 0.5.
    return 1.0f + std::clamp(bonusPercent, kMinBonus, kMaxBonus) / 100.0f;
}

TurretUpgrades TurretUpgrades::FromBonuses(std::span<const float> bonuses) {
    auto at = [&bonuses](UpgradeType type) {
        const auto index = static_cast<size_t>(type);
        return Factor(index < bonuses.size() ? bonuses[index] : 0.0f);
    };
    TurretUpgrades out;
    out.damage = at(UpgradeType::Damage);
    out.attackSpeed = at(UpgradeType::AttackSpeed);
    out.range = at(UpgradeType::T1);
    out.bulletSpeed = at(UpgradeType::T2);
    out.bladeReach = at(UpgradeType::T3);
    out.skillCooldown = at(UpgradeType::T4);
    out.skillPower = at(UpgradeType::T5);
    out.turnSpeed = at(UpgradeType::T6);
    out.searchRate = at(UpgradeType::T7);
    return out;
}

bool TurretUpgrades::IsNeutral() const {
    const auto factors = {damage,        attackSpeed, range,     bulletSpeed, bladeReach,
                          skillCooldown, skillPower,  turnSpeed, searchRate};
    // Exact comparison works because a bonus of 0 gives exactly 1.
    return std::ranges::all_of(factors, [](float f) { return f == 1.0f; });
}
