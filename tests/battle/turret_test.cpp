/*
 * Runs gun and blade turrets in a stepped battlefield and checks when guns fire, which target they
 * pick, how they turn, how blades spin, grow and cut, and what the end of a battle leaves on the
 * board. A test edits the tuning tables first, then calls Build, places turrets and targets, and
 * steps frames before reading state from the turret's controllers. Targets are usually inert
 * dummies, so nothing moves or dies while aim and timing are measured; the cutting tests take real
 * zombies from a pool instead. The final test needs no battlefield and measures model bounds in a
 * bare world.
 */
#include "battle/turret_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "battle/bound_calculator.h"
#include "battle/health_controller.h"
#include "battle/rotation_math.h"
#include "battle/turret.h"
#include "battle/turret_attack_controller.h"
#include "battle/zombie_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/renderer.h"
#include "tests/battle/battle_fixture.h"

namespace {

class TurretTest : public battle_test::BattleFixture {
protected:
    // A target that never moves or dies: a zombie object that was never brought to life.
    ZombieController& Dummy(glm::vec3 at) {
        engine::GameObject& go = engine::GameObject::Create("Dummy");
        // The layer and the small trigger sphere make the dummy something a physics query can
        // find.
        go.SetLayer(battlefield::kZombieLayer);
        auto& c = go.AddComponent<engine::SphereCollider>();
        c.isTrigger = true;
        c.radius = 0.3f;
        go.transform().SetPosition(at);
        return go.AddComponent<ZombieController>();
    }

    TurretController& Place(TurretType type, int level, int anchor = 0) {
        TurretController* t = PlaceTurret(field, type, level, anchor);
        EXPECT_NE(t, nullptr);
        return *t;
    }

    glm::vec3 AnchorPosition(int anchor) {
        return field.boardAnchors[static_cast<size_t>(anchor)]->transform().position();
    }
};

TEST_F(TurretTest, GunFiresOncePerPeriodOnTheFirstFrameTheTimerExceedsIt) {
    turretTable().gunTurrets[0].stats.attackSpeed = 2.0f;  // period 0.5 s
    Build();
    TurretController& gun = Place(TurretType::Gun, 0);
    Dummy(AnchorPosition(0) - glm::vec3(0.0f, 3.0f, 0.0f));
    auto* attack = gun.attackController.Get();
    // Frames of 1/8 s: 0.5 s after four frames is not yet more than the period.
    const float dt = 0.125f;
    // An eighth is exact in binary, so four frames add up to exactly 0.5 with no rounding to tip
    // the comparison either way.
    std::vector<int> shotFrames;
    long shots = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Step(1, dt);
        if (attack->shots() != shots) {
            shots = attack->shots();
            shotFrames.push_back(frame);
        }
    }
    // Forty frames hold at most eight shots at five frames each; asking for five leaves room for
    // the time before the first shot.
    ASSERT_GE(shotFrames.size(), 5u);
    // The fifth frame brings the timer to 0.625 s, the first sum above 0.5. The gap stays at five
    // only if the timer restarts from zero: carrying over the extra 0.125 s would make the next
    // shot come after four frames.
    for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 5);
}

TEST_F(TurretTest, BenchGunNeverSearchesOrFires) {
    Build();
    TurretController* gun = field.gameplayController->CreateTurret(TurretType::Gun, 0);
    ASSERT_NE(gun, nullptr);
    gun->transform().SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
    // The target is 2 units away, closer than the 3 units at which the placed gun above fires, so
    // the zeros below come from being on the bench and not from a lack of targets.
    Dummy(glm::vec3(0.0f, 1.0f, 0.0f));
    Run(3.0f);
    auto* attack = gun->attackController.Get();
    EXPECT_EQ(attack->searchTimer(), 0.0f);
    EXPECT_EQ(attack->bulletTimer(), 0.0f);
    EXPECT_EQ(attack->shots(), 0);
    EXPECT_EQ(attack->target(), nullptr);
    EXPECT_FALSE(gun->turret->gameObject().activeSelf());
    EXPECT_FALSE(gun->collider->enabled());
}

// Both dummies are about 2.24 units from the gun, mirrored left and right. Swapping the order in
// which they are made means that a preference for one side would fail one of the two rounds.
TEST_F(TurretTest, EqualDistancesKeepTheTargetThePhysicsQueryListsFirst) {
    for (bool leftFirst : {true, false}) {
        Build();
        TurretController& gun = Place(TurretType::Gun, 0);
        const glm::vec3 at = AnchorPosition(0);
        ZombieController* first = nullptr;
        if (leftFirst) {
            first = &Dummy(at + glm::vec3(-1.0f, -2.0f, 0.0f));
            Dummy(at + glm::vec3(1.0f, -2.0f, 0.0f));
        } else {
            first = &Dummy(at + glm::vec3(1.0f, -2.0f, 0.0f));
            Dummy(at + glm::vec3(-1.0f, -2.0f, 0.0f));
        }
        Step(2);
        EXPECT_EQ(gun.attackController->target(), first)
            << (leftFirst ? "left first" : "right first");
        TearDownWorld();
    }
}

TEST_F(TurretTest, NearestTargetWins) {
    Build();
    TurretController& gun = Place(TurretType::Gun, 0);
    const glm::vec3 at = AnchorPosition(0);
    Dummy(at + glm::vec3(0.0f, -4.0f, 0.0f));
    // About 2.06 units away against 4 for the first dummy. It is made second, so being listed
    // first cannot explain why it wins.
    ZombieController& near = Dummy(at + glm::vec3(0.5f, -2.0f, 0.0f));
    Dummy(at + glm::vec3(0.0f, -9.0f, 0.0f));  // out of range
    Step(2);
    EXPECT_EQ(gun.attackController->target(), &near);
}

TEST_F(TurretTest, WithoutTargetTheBodyTurnsUpTheWallAtMost500DegreesASecond) {
    Build();
    TurretController& gun = Place(TurretType::Gun, 0);
    engine::Transform& body = *gun.turret->body;
    // Taken before any frame runs, so the same goal serves for every angle measured below.
    const glm::quat wanted = rotation_math::LookRotation(glm::vec3(0, 1, 0), body.up());
    const float startAngle = rotation_math::AngleBetween(body.localRotation(), wanted);
    ASSERT_NEAR(startAngle, 90.0f, 0.1f);
    // 500° a second over 1/20 s frames: 25° a frame, from the turret's first frame on.
    Step(1, 0.05f);
    EXPECT_NEAR(rotation_math::AngleBetween(body.localRotation(), wanted), startAngle - 25.0f,
                0.5f);
    Step(1, 0.05f);
    EXPECT_NEAR(rotation_math::AngleBetween(body.localRotation(), wanted), startAngle - 50.0f,
                0.5f);
    // About 40° remain and five frames could turn 125°, so this also checks that the body stops at
    // the goal and does not swing past it.
    Step(5, 0.05f);
    EXPECT_NEAR(glm::dot(body.forward(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f);
}

TEST_F(TurretTest, BladeWithoutSkillNeverGrows) {
    Build();
    TurretController& blade = Place(TurretType::Blade, 0);
    float maxScale = 0.0f;
    // These 720 frames are more than the 660 in which the skill test below sees two boosts, so a
    // blade that wrongly had the skill would show it here.
    for (int i = 0; i < 12 * 60; ++i) {
        Step();
        maxScale = std::max(maxScale, blade.transform().localScale().x);
        ASSERT_FLOAT_EQ(blade.attackController->bladeSpeed, 500.0f);
    }
    EXPECT_FLOAT_EQ(maxScale, 1.0f);
}

TEST_F(TurretTest, BladeSkillDoublesSpinFor08SecondsEveryFiveSeconds) {
    Build();
    TurretController& blade = Place(TurretType::Blade, 2);  // level 2 has the skill
    auto* attack = blade.attackController.Get();
    std::vector<float> fastFrom;
    float peak = 0.0f;
    // Read at the ordinary spin, so the first change seen is a rise and fastFrom has an entry by
    // the time a fall is measured against it.
    float previousSpeed = attack->bladeSpeed;
    for (int i = 0; i < 11 * 60; ++i) {
        Step();
        const float t = static_cast<float>(i + 1) * kDt;
        if (attack->bladeSpeed != previousSpeed) {
            if (attack->bladeSpeed > previousSpeed)
                fastFrom.push_back(t);
            else
                EXPECT_NEAR(t - fastFrom.back(), 0.8f, 2 * kDt);
            previousSpeed = attack->bladeSpeed;
        }
        peak = std::max(peak, blade.transform().localScale().x);
        // Half a frame either side of 0.2 s picks the frame nearest that moment, when the blade
        // should have grown to one and a half times its size.
        if (!fastFrom.empty() && std::abs(t - fastFrom.back() - 0.2f) < kDt * 0.5f) {
            EXPECT_NEAR(blade.transform().localScale().x, 1.5f, 0.02f);
        }
    }
    // The run has to end after the second boost is over and before a third begins, since the scale
    // is expected to be back at 1 below.
    ASSERT_EQ(fastFrom.size(), 2u);
    EXPECT_NEAR(fastFrom[1] - fastFrom[0], 5.0f, 2 * kDt);
    EXPECT_GE(peak, 1.5f);
    EXPECT_NEAR(blade.transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(TurretTest, BladeKillsAZombieItTouches) {
    Build();
    TurretController& blade = Place(TurretType::Blade, 0);
    // The offset is about 0.36 units long, inside the blade's radius, which the last check
    // requires to be above 0.5.
    ZombieController& z = TakeZombie(0, AnchorPosition(0) + glm::vec3(0.3f, -0.2f, 0.0f));
    Step(2);
    EXPECT_TRUE(z.healthController->IsDead());
    EXPECT_GT(blade.collider->radius, 0.5f);
}

// Records what the battle context reports dealt, by whom.
struct DamageLog {
    std::vector<std::pair<engine::ObjectId, float>> dealt;
    void OnDealt(engine::ObjectId turret, float damage) { dealt.emplace_back(turret, damage); }
};

TEST_F(TurretTest, ABladeThatKillsIsCreditedWithTheHealthItTook) {
    Build();
    TurretController& blade = Place(TurretType::Blade, 0);
    DamageLog log;
    BattleContext& context = *field.context;
    context.OnDamageDealt.Subscribe(&log, &DamageLog::OnDealt);
    ZombieController& z = TakeZombie(0, AnchorPosition(0) + glm::vec3(0.3f, -0.2f, 0.0f));
    // Read before any frame runs, because the cut takes this health away and it is the amount the
    // log must show.
    const float health = z.healthController->health();
    ASSERT_GT(health, 0.0f);
    Step(2);
    Step(2);  // a dead zombie still touching is not cut, nor counted, again
    // The ASSERTs below leave the function when they fail, so the log, a local, is unsubscribed
    // ahead of them.
    context.OnDamageDealt.Unsubscribe(&log, &DamageLog::OnDealt);
    ASSERT_TRUE(z.healthController->IsDead());
    ASSERT_EQ(log.dealt.size(), 1u);
    EXPECT_EQ(log.dealt[0].first, blade.gameObject().Id());
    EXPECT_FLOAT_EQ(log.dealt[0].second, health) << "what the cut took, not the blade's reach";
}

TEST_F(TurretTest, BladeModelWithoutRenderersGetsACapsuleOfRadiusZero) {
    turretTable().bladeTurrets[0].prefab = "bare_blade";
    Build();
    // Registered before Place, which needs the model by its prefab name. It has a Turret and a
    // body but no renderer, so there is nothing to take a collider size from.
    BattleAssets::RegisterModel("bare_blade", [](engine::Transform* parent) {
        engine::GameObject& root = engine::GameObject::Create("Bare", parent);
        auto& model = root.AddComponent<Turret>();
        model.body = &engine::GameObject::Create("Body", &root.transform()).transform();
        return &model;
    });
    TurretController& blade = Place(TurretType::Blade, 0);
    Step(2);
    EXPECT_EQ(blade.collider->radius, 0.0f);
}

TEST_F(TurretTest, BattleEndDestroysBoardTurretsAndLeavesTheSlotsEmpty) {
    Build();
    Place(TurretType::Gun, 1, 0);
    Place(TurretType::Blade, 0, 1);
    Step();
    field.gameplayController->FinishGameplay(true, 0.0f);
    // The end of the battle is announced from a later tween step and not inside the call, so
    // frames must run before the slots are read.
    Step(2);
    EXPECT_EQ(field.boardAnchors[0]->turret(), nullptr);
    EXPECT_EQ(field.boardAnchors[1]->turret(), nullptr);
    EXPECT_TRUE(field.boardAnchors[0]->startUnlocked);
    // Placing a new gun shows that the slot can be used again, not merely that its pointer was
    // cleared.
    EXPECT_EQ(PlaceTurret(field, TurretType::Gun, 0, 0) != nullptr, true);
}

TEST_F(TurretTest, LevelsBeyondTheTableBecomeTheTopLevel) {
    Build();
    TurretController* t = field.gameplayController->CreateTurret(TurretType::Blade, 9);
    ASSERT_NE(t, nullptr);
    // The fixture's blade table has four rows, levels 0 to 3, so a request for level 9 ends at 3.
    EXPECT_EQ(t->turretData.level, 3);
    EXPECT_TRUE(
        t->turretData.isMaxLevel(*BattleContext::Settings(field.context.Get()).turretsData));
}

TEST(BoundCalculatorTest, EmptyWithoutRenderersAndGrownOverChildren) {
    engine::World world;
    engine::GameObject& root = engine::GameObject::Create("Root");
    EXPECT_EQ(BoundCalculator::GetBounds(root), engine::Bounds());
    auto& own = root.AddComponent<engine::Renderer>();
    own.localSize = glm::vec3(1.0f);
    engine::GameObject& child = engine::GameObject::Create("Child", &root.transform());
    child.transform().SetLocalPosition(glm::vec3(3.0f, 0.0f, 0.0f));
    child.AddComponent<engine::Renderer>().localSize = glm::vec3(1.0f);
    child.SetActive(false);  // a model waiting on the bench still has its size
    const engine::Bounds all = BoundCalculator::GetBounds(root);
    // The root's unit box spans -0.5 to 0.5 in x and the child's, centred on 3, spans 2.5 to 3.5;
    // together they reach from -0.5 to 3.5.
    EXPECT_NEAR(all.min().x, -0.5f, 1e-5f);
    EXPECT_NEAR(all.max().x, 3.5f, 1e-5f);
    const engine::Bounds children =
        BoundCalculator::GetBounds(std::vector<engine::GameObject*>{&root});
    // Given a list, GetBounds leaves out the listed object's own renderer, so the box starts at
    // the child's edge, 2.5, and not at -0.5.
    EXPECT_NEAR(children.min().x, 2.5f, 1e-5f);
    // The whole model is 4 wide and 1 deep, so a size of 2 gives 2/4 = 0.5 in x and 2/1 = 2 in z;
    // y, passed as -1, gets the same 0.5 as x.
    EXPECT_EQ(BoundCalculator::SetUnitScale(root, 2.0f, -1.0f, 2.0f), glm::vec3(0.5f, 0.5f, 2.0f));
}

}  // namespace
