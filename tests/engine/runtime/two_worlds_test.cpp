// Two worlds in one process: each keeps its own clock, input, settings and registries, and the
// engine's systems stop with a message when a scene uses one nothing installed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world_registry.h"
#include "engine/input/input.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/routine/routine.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// Carries no state: the tests need a component type of their own to own routines and to key
// WorldInstance.
struct Host : Component {};

// A piece of process-wide-looking state: how to change it and how to read it back as text.
struct Setting {
    std::string name;
    std::function<void()> change;
    std::function<std::string()> read;
};

// Each change must set a value other than the default, or the ASSERT_NE in the test below fails.
// Where a call sets several numbers the read may follow just one: fog distances 5 and 9 read back
// as the end distance alone.
std::vector<Setting> Settings() {
    // Captured by copy in the reads, which outlive this call. A bool is promoted to int, so fog
    // switched on reads as 1.
    auto text = [](auto v) { return std::to_string(v); };
    return {
        {"time scale", [] { Time::SetTimeScale(3.0f); }, [=] { return text(Time::timeScale()); }},
        {"steps per frame", [] { Time::SetStepsPerFrame(4); },
         [=] { return text(Time::stepsPerFrame()); }},
        {"target frame rate", [] { Time::SetTargetFrameRate(30); },
         [=] { return text(Time::targetFrameRate()); }},
        {"screen", [] { Input::SetScreen(640, 480, 96.0f); },
         [=] { return text(Input::screenWidth()) + "x" + text(Input::screenHeight()); }},
        {"quality level", [] { QualitySettings::SetQualityLevel(0); },
         [=] { return text(QualitySettings::GetQualityLevel()); }},
        {"far clip", [] { QualitySettings::SetFarClipOverride(55.0f); },
         [=] { return text(QualitySettings::farClipOverride()); }},
        {"fog", [] { RenderSettings::SetFog(true); }, [=] { return text(RenderSettings::fog()); }},
        {"fog distances", [] { RenderSettings::SetFogDistances(5.0f, 9.0f); },
         [=] { return text(RenderSettings::fogEndDistance()); }},
        {"ambient", [] { RenderSettings::SetAmbientLight(glm::vec4(1.0f)); },
         [=] { return text(RenderSettings::ambientLight().x); }},
    };
}

TEST(TwoWorlds, ASettingChangedInOneWorldLeavesTheOtherAlone) {
    for (const Setting& s : Settings()) {
        SCOPED_TRACE(s.name);
        // New engines for each row, so a setting changed by an earlier row cannot pass for this
        // row's starting value.
        Engine first;
        Engine second;
        const std::string untouched = s.read();
        first.MakeCurrent();
        s.change();
        const std::string changed = s.read();
        ASSERT_NE(changed, untouched) << "the change must show where it was made";
        second.MakeCurrent();
        EXPECT_EQ(s.read(), untouched);
        first.MakeCurrent();
        EXPECT_EQ(s.read(), changed);
    }
}

// The first engine gets three frames of 0.25 s at scale 2: 0.75 s unscaled and 1.5 s of game time.
// The second gets one frame of 0.5 s at scale 1, so a shared clock would show in both the frame
// count and the sum.
TEST(TwoWorlds, EachEngineAdvancesItsOwnClock) {
    Engine first;
    Engine second;
    first.MakeCurrent();
    Time::SetTimeScale(2.0f);
    for (int i = 0; i < 3; ++i) first.Tick(0.25f);
    second.Tick(0.5f);
    // No MakeCurrent comes before these reads: Tick leaves its own engine current, so they see the
    // second clock.
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_DOUBLE_EQ(Time::time(), 0.5);
    first.MakeCurrent();
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_DOUBLE_EQ(Time::time(), 1.5);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.75);
}

TEST(TwoWorlds, DrawsFromOneWorldLeaveTheOthersSequenceWhereItWas) {
    std::vector<uint32_t> alone;
    {
        Engine engine({7});
        for (int i = 0; i < 4; ++i) alone.push_back(Random::NextUInt());
    }
    // Both start from the same 7. If they drew from one shared sequence, the three draws in each
    // round would give first the 1st, 4th, 7th and 10th numbers instead of the first four.
    Engine first({7});
    Engine second({7});
    std::vector<uint32_t> interleaved;
    for (int i = 0; i < 4; ++i) {
        first.MakeCurrent();
        interleaved.push_back(Random::NextUInt());
        second.MakeCurrent();
        Random::NextUInt();
        Random::NextUInt();
    }
    EXPECT_EQ(interleaved, alone);
}

TEST(TwoWorlds, APointerFedToOneWorldTouchesOnlyIt) {
    Engine first;
    Engine second;
    first.MakeCurrent();
    Input::FeedPointer(true, {10.0f, 20.0f});
    // The fed pointer waits in the first world until that world's own tick turns it into a touch;
    // this tick of the second must neither consume nor show it.
    second.Tick(0.1f);
    EXPECT_EQ(Input::touchCount(), 0);
    first.Tick(0.1f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10.0f, 20.0f));
}

TEST(TwoWorlds, ComponentsJoinTheRegistriesOfTheirOwnWorld) {
    Engine first;
    Engine second;
    first.MakeCurrent();
    Camera& camera = GameObject::Create("camera").AddComponent<Camera>();
    GameObject::Create("light").AddComponent<Light>();
    GameObject::Create("canvas").AddComponent<Canvas>();
    first.Tick(0.1f);
    EXPECT_EQ(Camera::main(), &camera);
    EXPECT_EQ(Light::All().size(), 1u);
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder().size(), 1u);

    second.MakeCurrent();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::All().empty());
    EXPECT_TRUE(Light::All().empty());
    EXPECT_TRUE(Canvas::RootCanvasesInDrawOrder().empty());

    // Destroyed while the other world is current, it still leaves the list it joined.
    Destroy(&camera.gameObject());
    // Ticking the owner's engine carries out the destroy and makes first current again, so the
    // list read next is the one the camera had joined.
    first.Tick(0.1f);
    EXPECT_TRUE(Camera::All().empty());
}

TEST(TwoWorlds, EachWorldHasItsOwnSingleInstance) {
    Engine first;
    Engine second;
    first.MakeCurrent();
    Host& older = GameObject::Create("older").AddComponent<Host>();
    WorldInstance<Host>::Set(older);
    Host& newer = GameObject::Create("newer").AddComponent<Host>();
    WorldInstance<Host>::Set(newer);
    WorldInstance<Host>::Clear(older);  // a copy that goes leaves the newer one in place
    EXPECT_EQ(WorldInstance<Host>::Get(), &newer);
    second.MakeCurrent();
    EXPECT_EQ(WorldInstance<Host>::Get(), nullptr);
    first.MakeCurrent();
    WorldInstance<Host>::Clear(newer);
    EXPECT_EQ(WorldInstance<Host>::Get(), nullptr);
}

// Counts resumptions, not starts: the increment stands after the wait, so two ticks give 2. It
// holds a reference, so the counter must outlive the routine.
Routine CountFrames(int& frames) {
    for (;;) {
        co_await NextFrame{};
        ++frames;
    }
}

TEST(TwoWorlds, TheEngineMadeFirstMayGoFirst) {
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    first->MakeCurrent();
    // The engine destroyed here is the one in force, so the other engine's world and systems must
    // take its place together.
    first.reset();
    // The survivor is in force with everything it owns, not with what the other left behind.
    EXPECT_EQ(Engine::Current(), second.get());
    EXPECT_EQ(World::Current(), &second->world());
    EXPECT_EQ(&RoutineScheduler::Current(), &second->routines());
    EXPECT_EQ(TweensInForce(), &second->tweens());
    EXPECT_EQ(PhysicsInForce(), &second->physics());
    Host& host = GameObject::Create("host").AddComponent<Host>();
    int frames = 0;
    StartRoutine(host, CountFrames(frames));
    bool called = false;
    tween::DelayedCall(0.0f, [&] { called = true; });
    second->Tick(0.1f);
    second->Tick(0.1f);
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(called);
    // The counter and flag the callbacks refer to are still in scope here, so the engine goes
    // before them.
    second.reset();
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_EQ(TweensInForce(), nullptr);
    EXPECT_EQ(PhysicsInForce(), nullptr);
    EXPECT_EQ(EventSystem::Current(), nullptr);
}

// A new world becomes current with default settings rather than a copy of the outer one's, hence
// 1.0 inside and 0.5 again afterwards.
TEST(TwoWorlds, WhenTheNewerWorldGoesTheOlderOneIsCurrentAgain) {
    World outer;
    Time::SetTimeScale(0.5f);
    {
        World inner;
        EXPECT_EQ(World::Current(), &inner);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
    EXPECT_EQ(World::Current(), &outer);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST(NoWorld, ReadsAreAtRestAndWritesAreDropped) {
    // Holds only if the tests run before this one have destroyed their worlds; with one left over,
    // the calls below would reach it.
    ASSERT_EQ(World::Current(), nullptr);
    // The written values differ from the resting ones (4 against 1, screen width 1 against 1080,
    // level 3 against 2), so a write that got through would show.
    Time::SetTimeScale(4.0f);
    Time::BeginFrame(1.0f);
    Input::SetScreen(1, 1, 1.0f);
    Input::FeedPointer(true, {1.0f, 1.0f});
    Input::BeginFrame();
    QualitySettings::SetQualityLevel(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Input::screenWidth(), 1080);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    // A world made afterwards starts from the defaults, not from what was dropped.
    World world;
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Input::screenWidth(), 1080);
}

Routine Forever() {
    for (;;) co_await WaitForSeconds{1.0f};
}

using MissingWireDeathTest = ::testing::Test;

TEST_F(MissingWireDeathTest, ASceneUsingASystemNothingInstalledStopsWithAMessage) {
    // EXPECT_DEATH runs its block in a child process and matches the text against what that writes
    // to stderr, so the world made there never becomes current in this process. A bare World
    // brings no physics, tweens or routines, unlike an Engine.
    EXPECT_DEATH(
        {
            World world;
            GameObject::Create("ball").AddComponent<SphereCollider>();
        },
        "no physics world in force");
    EXPECT_DEATH(
        {
            World world;
            tween::Move(GameObject::Create("fade").transform(), glm::vec3(1.0f), 1.0f);
        },
        "no tween engine in force");
    EXPECT_DEATH(Random::Value(), "random numbers with no world");
    EXPECT_DEATH(
        {
            World world;
            Host& host = GameObject::Create("host").AddComponent<Host>();
            StartRoutine(host, Forever());
        },
        "no routine scheduler in force");
}

TEST(MissingWire, CleanUpWithoutTheSystemsFindsNothingToStop) {
    World world;
    Host& host = GameObject::Create("host").AddComponent<Host>();
    // Starting a tween without an engine stops the process, but asking to kill or find one reports
    // 0 or false, so clean-up code may run in a bare world.
    EXPECT_EQ(tween::Kill(&host), 0);
    EXPECT_FALSE(tween::IsTweening(&host));
    EXPECT_EQ(tween::KillAll(), 0);
    StopAllRoutines(host);
    Destroy(&host.gameObject());
    // With no engine to tick, the pending destroy has to be carried out by hand.
    world.ProcessDestroys();
    EXPECT_EQ(world.Find("host"), nullptr);
}

}  // namespace
}  // namespace engine
