#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kCrowdLayer = 15;
constexpr int kPlainLayer = 3;

// Writes every callback of its object into logs shared by the whole scene, so that the order
// across objects shows.
class OrderLog : public Component, public TriggerListener {
public:
    std::vector<std::string>* enters = nullptr;
    std::vector<std::string>* exits = nullptr;
    std::vector<std::string>* stays = nullptr;
    // Switches its object's colliders off at its first contact of a step, as a bullet does.
    bool offOnEnter = false;

    void OnTriggerEnter(Collider& other) override {
        enters->push_back(gameObject().name() + "<" + other.gameObject().name());
        if (offOnEnter) {
            for (auto* c : gameObject().GetComponents<Collider>()) c->SetEnabled(false);
        }
    }
    void OnTriggerStay(Collider& other) override {
        stays->push_back(gameObject().name() + "<" + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        exits->push_back(gameObject().name() + "<" + other.gameObject().name());
    }
};

class EntryOnly : public PhysicsFixture {
protected:
    EntryOnly()
        : a(Sphere("a", {0, 0, 0}, 0.5f, true, kCrowdLayer)),
          b(Sphere("b", {5, 0, 0}, 0.5f, true, kCrowdLayer)) {
        physics.SetEntryOnlyLayer(kCrowdLayer);
        for (Collider* c : {static_cast<Collider*>(&a), static_cast<Collider*>(&b)}) {
            auto& log = c->gameObject().AddComponent<OrderLog>();
            log.enters = &enters;
            log.exits = &exits;
            log.stays = &stays;
        }
    }

    SphereCollider& a;
    SphereCollider& b;
    std::vector<std::string> enters;
    std::vector<std::string> exits;
    std::vector<std::string> stays;
};

TEST_F(EntryOnly, EntryFiresOnceAndAgainAfterParting) {
    physics.settings.reportTriggerStay = true;
    b.transform().SetPosition({0.8f, 0, 0});
    physics.Step(0.016f);
    EXPECT_THAT(enters, ElementsAre("a<b", "b<a"));
    EXPECT_EQ(physics.lastStepBeginCount(), 1);
    for (int i = 0; i < 3; ++i) physics.Step(0.016f);
    EXPECT_EQ(enters.size(), 2u);
    EXPECT_EQ(physics.contactCount(), 0);
    EXPECT_EQ(physics.lastStepEntryOnlyTouchCount(), 1);

    b.transform().SetPosition({3, 0, 0});
    physics.Step(0.016f);
    EXPECT_EQ(physics.lastStepEntryOnlyTouchCount(), 0);
    b.transform().SetPosition({0.2f, 0.5f, 0});
    physics.Step(0.016f);
    EXPECT_THAT(enters, ElementsAre("a<b", "b<a", "a<b", "b<a"));
    EXPECT_THAT(exits, IsEmpty());
    EXPECT_THAT(stays, IsEmpty());
}

TEST_F(EntryOnly, OnlyPairsWithBothSidesOnEntryOnlyLayersLoseTheirExit) {
    b.gameObject().SetLayer(kPlainLayer);
    b.transform().SetPosition({0.8f, 0, 0});
    physics.Step(0.016f);
    EXPECT_EQ(physics.contactCount(), 1);
    b.transform().SetPosition({3, 0, 0});
    physics.Step(0.016f);
    EXPECT_THAT(exits, ElementsAre("a<b", "b<a"));
    EXPECT_FALSE(physics.IsEntryOnlyLayer(kPlainLayer));
    EXPECT_TRUE(physics.IsEntryOnlyLayer(kCrowdLayer));
    physics.SetEntryOnlyLayer(kCrowdLayer, false);
    EXPECT_FALSE(physics.IsEntryOnlyLayer(kCrowdLayer));
    // Numbers outside the table name no layer.
    physics.SetEntryOnlyLayer(-1);
    physics.SetEntryOnlyLayer(32);
    EXPECT_FALSE(physics.IsEntryOnlyLayer(32));
}

TEST_F(EntryOnly, TheLayerMatrixStillKeepsThemApart) {
    physics.IgnoreLayerCollision(kCrowdLayer, kCrowdLayer);
    b.transform().SetPosition({0.8f, 0, 0});
    physics.Step(0.016f);
    EXPECT_THAT(enters, IsEmpty());
    physics.IgnoreLayerCollision(kCrowdLayer, kCrowdLayer, false);
    physics.Step(0.016f);
    EXPECT_THAT(enters, ElementsAre("a<b", "b<a"));
}

enum class Gone { Disabled = 0, Deactivated = 1, Destroyed = 2 };

class EntryOnlyGone : public EntryOnly, public ::testing::WithParamInterface<Gone> {};

// A proxy that was away for a step leaves nothing behind: back in place it enters again, and a
// destroyed one is never heard of again.
TEST_P(EntryOnlyGone, AProxyAwayForAStepEntersAgain) {
    b.transform().SetPosition({0.8f, 0, 0});
    physics.Step(0.016f);
    ASSERT_EQ(enters.size(), 2u);
    switch (GetParam()) {
        case Gone::Disabled:
            b.SetEnabled(false);
            break;
        case Gone::Deactivated:
            b.gameObject().SetActive(false);
            break;
        case Gone::Destroyed:
            Destroy(b.gameObject());
            world.ProcessDestroys();
            break;
    }
    physics.Step(0.016f);
    EXPECT_EQ(physics.lastStepEntryOnlyTouchCount(), 0);
    if (GetParam() == Gone::Destroyed) {
        auto& c = Sphere("c", {0.8f, 0, 0}, 0.5f, true, kCrowdLayer);
        auto& log = c.gameObject().AddComponent<OrderLog>();
        log.enters = &enters;
        log.exits = &exits;
        log.stays = &stays;
        physics.Step(0.016f);
        EXPECT_THAT(enters, ElementsAre("a<b", "b<a", "a<c", "c<a"));
    } else {
        b.SetEnabled(true);
        b.gameObject().SetActive(true);
        physics.Step(0.016f);
        EXPECT_THAT(enters, ElementsAre("a<b", "b<a", "a<b", "b<a"));
    }
    EXPECT_THAT(exits, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(All, EntryOnlyGone,
                         ::testing::Values(Gone::Disabled, Gone::Deactivated, Gone::Destroyed));

// The same scene in two worlds, one keeping every contact and one with the crowd's layer
// entry-only, shuffled, switched and thinned in the same way: the entries come in the same
// order, step after step, and only pairs with a side off the crowd's layer end.
struct MixCase {
    const char* name;
    int members;
    int boxEvery;              // every n-th member is a box instead of a sphere (0: none)
    int bodyEvery;             // every n-th moves by a rigid body, so its contacts are swept
    int plainEvery;            // every n-th sits on a layer that keeps its contacts
    int switchEvery;           // every n-th is switched off for a step now and then
    bool offOnEnter;           // some switch themselves off at their first contact
    bool mostStill = false;    // three in four stand still each step (else one in four)
    bool rulesChange = false;  // the layer matrix and the margin change between some steps
    float spread = 4.0f;       // the side of the square they start in
    float far = 0.0f;          // how far from the origin the square is (coarser floats there)
};

void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }

class EntryOnlyMatchesFullContacts : public ::testing::TestWithParam<MixCase> {
protected:
    struct Scene {
        PhysicsWorld physics;
        std::vector<Collider*> members;
        std::vector<std::string> enters;
        std::vector<std::string> exits;
        std::vector<std::string> stays;
    };

    void Build(Scene& scene, bool entryOnly) {
        const MixCase& c = GetParam();
        SetPhysics(&scene.physics);
        scene.physics.settings.defaultContactOffset = 0.01f;
        if (entryOnly) scene.physics.SetEntryOnlyLayer(kCrowdLayer);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> spot(0.0f, c.spread);
        for (int i = 0; i < c.members; ++i) {
            GameObject& go = GameObject::Create("m" + std::to_string(i));
            go.SetLayer(c.plainEvery > 0 && i % c.plainEvery == 1 ? kPlainLayer : kCrowdLayer);
            go.transform().SetPosition({c.far + spot(rng), c.far + spot(rng), 0.0f});
            Collider* collider;
            if (c.boxEvery > 0 && i % c.boxEvery == 2) {
                auto& box = go.AddComponent<BoxCollider>();
                box.size = glm::vec3(0.6f, 0.9f, 0.6f);
                collider = &box;
            } else {
                auto& sphere = go.AddComponent<SphereCollider>();
                sphere.radius = 0.3f + 0.1f * static_cast<float>(i % 3);
                collider = &sphere;
            }
            collider->isTrigger = i % 9 != 4;
            if (c.bodyEvery > 0 && i % c.bodyEvery == 3) {
                auto& body = go.AddComponent<Rigidbody>();
                body.useGravity = false;
                body.velocity = glm::vec3(i % 2 == 0 ? 6.0f : -6.0f, 1.0f, 0.0f);
            }
            auto& log = go.AddComponent<OrderLog>();
            log.enters = &scene.enters;
            log.exits = &scene.exits;
            log.stays = &scene.stays;
            log.offOnEnter = c.offOnEnter && i % 10 == 5;
            scene.members.push_back(collider);
        }
        SetPhysics(nullptr);
    }

    World world;
};

TEST_P(EntryOnlyMatchesFullContacts, SameEntriesInTheSameOrder) {
    const MixCase& c = GetParam();
    Scene full;
    Scene entry;
    Build(full, false);
    Build(entry, true);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> shuffle(-0.25f, 0.25f);
    std::uniform_int_distribution<int> pick(0, c.members - 1);
    size_t entryOnlyTouches = 0;
    for (int step = 0; step < 40; ++step) {
        const glm::vec3 drift(shuffle(rng), shuffle(rng), 0.0f);
        const int switched = pick(rng);
        const int destroyed = step % 9 == 8 ? pick(rng) : -1;
        for (Scene* scene : {&full, &entry}) {
            scene->enters.clear();
            scene->exits.clear();
            std::mt19937 moves(static_cast<unsigned>(step));
            for (size_t i = 0; i < scene->members.size(); ++i) {
                Collider* m = scene->members[i];
                if (!m) continue;
                const auto n = static_cast<int>(i);
                // Members that switched themselves off come back before the next step.
                m->SetEnabled(true);
                Transform& t = m->transform();
                if (c.mostStill ? n % 4 == 1 : n % 4 != 0) {
                    t.SetPosition(t.position() + glm::vec3(shuffle(moves), shuffle(moves), 0.0f) +
                                  drift * 0.1f);
                }
                // A member drifting away from the crowd is brought back into it.
                const glm::vec3 corner(c.far, c.far, 0.0f);
                if (glm::length(t.position() - corner) > 2.0f * c.spread)
                    t.SetPosition(corner + glm::vec3(c.spread * 0.5f, c.spread * 0.5f, 0.0f));
                if (c.switchEvery > 0 && n % c.switchEvery == switched % c.switchEvery) {
                    // Off for this step, or off and on again before it (which changes nothing).
                    if (step % 2 == 0) {
                        m->gameObject().SetActive(false);
                    } else {
                        m->SetEnabled(false);
                        m->SetEnabled(true);
                    }
                } else {
                    m->gameObject().SetActive(true);
                }
            }
            if (destroyed >= 0 && scene->members[static_cast<size_t>(destroyed)]) {
                Destroy(scene->members[static_cast<size_t>(destroyed)]->gameObject());
                scene->members[static_cast<size_t>(destroyed)] = nullptr;
            }
        }
        world.ProcessDestroys();
        for (Scene* scene : {&full, &entry}) {
            if (c.rulesChange) {
                // Pairs that stood still through a change of the rules are told as the new rules
                // have them: all end while the crowd ignores itself, all begin again after.
                if (step == 12 || step == 14)
                    scene->physics.IgnoreLayerCollision(kCrowdLayer, kCrowdLayer, step == 12);
                if (step == 20 || step == 23)
                    scene->physics.settings.defaultContactOffset = step == 20 ? 0.2f : 0.01f;
            }
            SetPhysics(&scene->physics);
            scene->physics.Step(1.0f / 60.0f);
            SetPhysics(nullptr);
        }
        ASSERT_EQ(entry.enters, full.enters) << "step " << step;
        EXPECT_EQ(entry.physics.lastStepBeginCount(), full.physics.lastStepBeginCount());
        std::vector<std::string> keptExits;
        for (const std::string& e : full.exits) {
            const auto bar = e.find('<');
            const int self = std::stoi(e.substr(1, bar - 1));
            const int other = std::stoi(e.substr(bar + 2));
            const bool plain =
                c.plainEvery > 0 && (self % c.plainEvery == 1 || other % c.plainEvery == 1);
            if (plain) keptExits.push_back(e);
        }
        EXPECT_EQ(entry.exits, keptExits) << "step " << step;
        // Contacts a callback dropped leave the full world's count; the touch count keeps them.
        if (!c.offOnEnter) {
            EXPECT_EQ(entry.physics.contactCount() + entry.physics.lastStepEntryOnlyTouchCount(),
                      full.physics.contactCount())
                << "step " << step;
        }
        entryOnlyTouches += static_cast<size_t>(entry.physics.lastStepEntryOnlyTouchCount());
    }
    EXPECT_GT(entryOnlyTouches, static_cast<size_t>(c.members)) << "the crowd should be dense";
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, EntryOnlyMatchesFullContacts,
    ::testing::Values(
        MixCase{"SpheresOnly", 120, 0, 0, 0, 0, false},
        MixCase{"WithBoxesAndSweptBodies", 120, 5, 7, 0, 0, false},
        MixCase{"WithPlainLayerMembers", 120, 0, 0, 6, 0, false},
        MixCase{"SwitchedAndDestroyed", 120, 0, 0, 6, 11, false},
        MixCase{"SwitchingThemselvesOffOnEntry", 150, 5, 7, 6, 11, true},
        MixCase{"MostStandingStill", 150, 0, 0, 0, 0, false, true},
        MixCase{"StillThroughRuleChanges", 150, 5, 7, 6, 0, false, true, true},
        MixCase{"StillAndSwitchingOffOnEntry", 150, 5, 7, 6, 11, true, true},
        // Crowds big enough for the pair walk's shortcut.
        MixCase{"CrowdOfThreeHundred", 330, 0, 0, 0, 0, false, false, false, 6.0f},
        MixCase{"ThreeHundredThroughRuleChanges", 600, 5, 7, 6, 0, false, true, true, 8.0f},
        MixCase{"ThreeHundredSwitchingOff", 600, 5, 7, 6, 11, true, true, false, 8.0f},
        // Far from the origin, where a float's step is a thousandth.
        MixCase{"ThreeHundredFarOut", 330, 0, 0, 0, 0, false, false, false, 6.0f, 8192.0f},
        // A crowd big enough for the main grid to index past its members.
        MixCase{"BigCrowdWithOthers", 2400, 5, 7, 6, 11, true, false, false, 14.0f}),
    [](const ::testing::TestParamInfo<MixCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine::testing
