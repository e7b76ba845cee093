/*
 * Checks how upgrade percentages turn into turret factors, and that stored levels reach a running
 * battle. The unit tests pass FromBonuses a list of percentages indexed by UpgradeType and then
 * ask the result for adjusted stats. The battle test plays the same seeded minute twice, with and
 * without stored damage levels, and compares the kills. The levels have to be in the store before
 * the game is built.
 */
#include "battle/turret_upgrades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/scenes/battlefield.h"
#include "engine/platform/serialization_store.h"
#include "tests/support/scene_harness.h"

namespace {

// Gives one slot to each upgrade type, all zero except the one asked for, so any effect seen comes
// from that type. Values are percentages: 20 stands for a factor of 1.2.
std::vector<float> Bonuses(UpgradeType type, float percent) {
    std::vector<float> bonuses(static_cast<size_t>(kUpgradeTypeCount), 0.0f);
    bonuses[static_cast<size_t>(type)] = percent;
    return bonuses;
}

TEST(TurretUpgradesTest, TheShippedTableAtLevelZeroLeavesEveryFactorAtExactlyOne) {
    test_support::SceneHarness harness;
    std::vector<float> bonuses;
    // The values are added in the container's own order, not by UpgradeType. That is enough here,
    // because at level zero each of them must be neutral in whichever slot it lands.
    for (const auto& [type, info] : harness.upgrades.upgradeInfos)
        bonuses.push_back(info.ValueAt(0));
    const TurretUpgrades upgrades = TurretUpgrades::FromBonuses(bonuses);
    EXPECT_TRUE(upgrades.IsNeutral());
    for (float f : {upgrades.damage, upgrades.attackSpeed, upgrades.range, upgrades.bulletSpeed,
                    upgrades.bladeReach, upgrades.skillCooldown, upgrades.skillPower,
                    upgrades.turnSpeed, upgrades.searchRate}) {
        EXPECT_EQ(f, 1.0f);
    }
    // Stats come back bit for bit: a battle without upgrades plays as before.
    for (float stat : {0.17f, 5.5f, 18.0f, 500.0f, 1.0f / 3.0f}) {
        // These comparisons are exact on purpose. Values such as 0.17 and 1/3 have no exact float
        // form, so a needless detour through a reciprocal or a percentage could show up as a
        // changed last bit.
        EXPECT_EQ(upgrades.Damage(stat), stat);
        EXPECT_EQ(upgrades.SkillInterval(stat), stat);
        EXPECT_EQ(upgrades.SearchInterval(stat), stat);
    }
    EXPECT_EQ(upgrades.SkillScale(1.5f), 1.5f);
    // An empty list is valid input and means no upgrades.
    EXPECT_TRUE(TurretUpgrades::FromBonuses({}).IsNeutral());
}

TEST(TurretUpgradesTest, EachKindActsOnItsOwnStatOnly) {
    struct Case {
        UpgradeType type;
        std::function<float(const TurretUpgrades&)> stat;
        float base;
        float expectedAt20Percent;
    };
    const std::vector<Case> cases = {
        {UpgradeType::Damage, [](const TurretUpgrades& u) { return u.Damage(10.0f); }, 10.0f,
         12.0f},
        {UpgradeType::AttackSpeed, [](const TurretUpgrades& u) { return u.AttackSpeed(2.0f); },
         2.0f, 2.4f},
        {UpgradeType::T1, [](const TurretUpgrades& u) { return u.Range(5.0f); }, 5.0f, 6.0f},
        {UpgradeType::T2, [](const TurretUpgrades& u) { return u.BulletSpeed(18.0f); }, 18.0f,
         21.6f},
        {UpgradeType::T3, [](const TurretUpgrades& u) { return u.BladeReach(1.0f); }, 1.0f, 1.2f},
        {UpgradeType::T4, [](const TurretUpgrades& u) { return u.SkillInterval(6.0f); }, 6.0f,
         5.0f},
        {UpgradeType::T5, [](const TurretUpgrades& u) { return u.SkillScale(1.5f); }, 1.5f, 1.6f},
        {UpgradeType::T6, [](const TurretUpgrades& u) { return u.TurnSpeed(500.0f); }, 500.0f,
         600.0f},
        {UpgradeType::T7, [](const TurretUpgrades& u) { return u.SearchInterval(1.2f); }, 1.2f,
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(UpgradeTypeName(c.type)));
        EXPECT_NEAR(c.stat(TurretUpgrades::FromBonuses(Bonuses(c.type, 20.0f))),
                    c.expectedAt20Percent, 1e-4f);
        // Each of the other stats must come back exactly at its base, which catches a percentage
        // read from the wrong slot or applied twice.
        for (const Case& other : cases) {
            if (other.type == c.type) continue;
            EXPECT_EQ(other.stat(TurretUpgrades::FromBonuses(Bonuses(c.type, 20.0f))), other.base)
                << "also changed " << UpgradeTypeName(other.type);
        }
    }
    EXPECT_TRUE(TurretUpgrades::FromBonuses(Bonuses(UpgradeType::Health, 50.0f)).IsNeutral())
        << "health has nothing to act on";
}

// A bonus of -100 would make a plain factor 0 and a divided interval infinite, and anything lower
// would turn both negative. NaN fails every comparison, so a simple range check can let it
// through. Each of these inputs must still give usable stats.
TEST(TurretUpgradesTest, NoLevelMakesAStatZeroNegativeOrEndless) {
    const float huge = 100.0f * static_cast<float>(std::numeric_limits<int>::max());
    for (float bonus : {huge, -huge, -100.0f, -99.0f, std::numeric_limits<float>::quiet_NaN()}) {
        for (int type = 0; type < kUpgradeTypeCount; ++type) {
            const TurretUpgrades u =
                TurretUpgrades::FromBonuses(Bonuses(static_cast<UpgradeType>(type), bonus));
            // The skill scale is tested less 1, so the skill must still enlarge the blade and not
            // merely keep a positive size.
            for (float stat :
                 {u.Damage(10.0f), u.AttackSpeed(2.0f), u.Range(5.0f), u.SkillInterval(5.0f),
                  u.SearchInterval(1.0f), u.SkillScale(1.5f) - 1.0f, u.TurnSpeed(500.0f)}) {
                EXPECT_TRUE(std::isfinite(stat) && stat > 0.0f) << bonus << " on " << type;
            }
        }
    }
}

// Kills in a minute of the shipped battle with two level-0 guns on the board, with the levels
// stored before the game starts.
long KillsInAMinute(const std::string& storedLevels, TurretUpgrades* inForce) {
    // Both runs share the seed, so the stored levels are the only difference between them.
    test_support::SceneHarnessOptions options;
    options.seed = 5;
    options.sound = test_support::SceneSound::Off;
    options.debugPanel = false;
    test_support::SceneHarness harness(options);
    harness.screensAssets.settings.loadingHalfSeconds = 0.0f;
    if (!storedLevels.empty())
        engine::Serialization().Save("UpgradeSaveDataupgradeSaveDataItems", storedLevels);
    // Stays -1 if an ASSERT below ends the run early, so a broken setup cannot pass for a battle
    // with no kills.
    long kills = -1;
    // ASSERT macros return from the enclosing function and need it to return void. The lambda
    // provides that inside a function that returns a number.
    [&] {
        harness.Build();
        ASSERT_TRUE(harness.built());
        harness.BootToMenu(0.1f);
        harness.StartBattle();
        const Battlefield& field = harness.scene().battlefield;
        ASSERT_NE(PlaceTurret(field, TurretType::Gun, 0, 0), nullptr);
        ASSERT_NE(PlaceTurret(field, TurretType::Gun, 0, 3), nullptr);
        harness.Run(60.0f);
        *inForce = field.gameplayController->battleContext->upgrades;
        kills = field.stats->kills();
    }();
    return kills;
}

// Ten levels (+50%): the shipped level-0 gun's 10 damage then takes a first-tier zombie's 30
// health in two shots instead of three (five levels, 12.5 damage, would still need three).
TEST(TurretUpgradesBattleTest, TenDamageLevelsKillMoreInAMinuteOfTheSameBattle) {
    TurretUpgrades plain;
    TurretUpgrades upgraded;
    const long without = KillsInAMinute("", &plain);
    // The ten is in the second slot, and the check on upgraded.damage below fails if that slot is
    // not the damage upgrade.
    const long with = KillsInAMinute("[0,10,0,0,0,0,0,0,0,0]", &upgraded);
    // Recorded properties go into gtest's report, so the two counts can be read even when the test
    // passes.
    RecordProperty("killsWithout", static_cast<int>(without));
    RecordProperty("killsWith", static_cast<int>(with));
    EXPECT_TRUE(plain.IsNeutral());
    // Checked apart from the kills, to tell levels that were never loaded from levels that were
    // loaded but made no difference.
    EXPECT_GT(upgraded.damage, 1.0f) << "the battle's start did not read the levels";
    EXPECT_GT(without, 0);
    EXPECT_GT(with, without) << "ten damage levels did not kill more";
}

}  // namespace
