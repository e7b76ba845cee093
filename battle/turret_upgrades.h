#pragma once
// TurretUpgrades: what the upgrade levels do to the turrets in a battle, as one factor per stat.
// Every factor is exactly 1 without upgrades, so a battle with no levels plays as before. The
// battle controller builds it from the ten upgrade values (bonuses in percent) at the start of
// every battle and keeps it on the battle context; the attack code asks it for each stat.
#include <span>

#include "persistence/upgrade_data.h"

struct TurretUpgrades {
    // A bonus applied is kept within these percents whatever level a save holds, so no stat ever
    // becomes zero, negative or endless.
    static constexpr float kMinBonus = -50.0f;
    static constexpr float kMaxBonus = 300.0f;

    float damage = 1.0f;         // gun bullet damage
    float attackSpeed = 1.0f;    // gun shots per second
    float range = 1.0f;          // gun search radius
    float bulletSpeed = 1.0f;    // gun bullet speed
    float bladeReach = 1.0f;     // blade kill radius
    float skillCooldown = 1.0f;  // blade skill comes this many times as often
    float skillPower = 1.0f;     // blade skill's growth
    float turnSpeed = 1.0f;      // gun turning speed
    float searchRate = 1.0f;     // gun looks for a nearer target this many times as often

    // `bonuses` by the kind's number (Health first); kinds beyond the span count as 0.
    static TurretUpgrades FromBonuses(std::span<const float> bonuses);
    // 1 + bonus / 100, the bonus kept within [kMinBonus, kMaxBonus].
    static float Factor(float bonusPercent);

    float Damage(float base) const { return base * damage; }
    float AttackSpeed(float base) const { return base * attackSpeed; }
    float Range(float base) const { return base * range; }
    float BulletSpeed(float base) const { return base * bulletSpeed; }
    float BladeReach(float base) const { return base * bladeReach; }
    float SkillInterval(float base) const { return base / skillCooldown; }
    // The blade's size at the top of its skill, for a base growth to `baseScale`.
    float SkillScale(float baseScale) const { return 1.0f + (baseScale - 1.0f) * skillPower; }
    float TurnSpeed(float base) const { return base * turnSpeed; }
    float SearchInterval(float base) const { return base / searchRate; }

    bool IsNeutral() const;
};
