/*
 * Takes game objects through creation, enabling, starting, updating and destruction, and checks
 * which lifecycle steps their components receive and in what order. Recorder components append
 * "tag.Step" entries to one log owned by the fixture, which the tests compare whole, by position
 * or by count. Frame plays one turn of the game loop on the fixture's world. Awake and OnEnable do
 * not wait for a Frame: they come straight from adding a component, activating an object or
 * finishing a scene, so tests often clear the log just before the step they want to see alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Writes every lifecycle step it receives into a shared log.
class Recorder : public Component {
public:
    Recorder(std::string tag, Log& log) : _tag(std::move(tag)), _log(&log) {}
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        Write("Update");
        // The hook runs after the entry is written, so whatever it sets off is logged behind this
        // component's own Update.
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

    std::function<void()> onUpdate;

private:
    void Write(const char* step) { _log->push_back(_tag + "." + step); }
    std::string _tag;
    // Not owned. It must outlive the component, because OnDisable and OnDestroy still write
    // through it.
    Log* _log;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The order matters: starts run before updates, so a component waiting for its Start gets it
    // ahead of its first Update, while one added during the updates has to wait for the next
    // Frame. Destroys come last, which gives an object marked for destruction the rest of its
    // frame.
    void Frame() {
        world.RunStarts();
        world.RunUpdates();
        world.RunLateUpdates();
        world.RunEndOfFrame();
        world.ProcessDestroys();
    }
    Recorder& Add(GameObject& go, const std::string& tag) {
        // Awake and OnEnable may already be in the log when this returns, before the caller holds
        // the reference.
        return go.AddComponent<Recorder>(tag, log);
    }
    // Gives the position of the first match, or -1 when the entry was never logged.
    int IndexOf(const std::string& entry) const {
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i] == entry) return static_cast<int>(i);
        }
        return -1;
    }
    int CountOf(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    Log log;  // outlives the world, whose teardown still logs
    World world;
};

TEST_F(LifecycleTest, AwakeOfTheWholeSceneRunsBeforeAnyStart) {
    world.RegisterScene("Main", [&](Scene& scene) {
        GameObject& a = scene.CreateGameObject("a");
        Add(a, "a");
        GameObject& b = scene.CreateGameObject("b", &a.transform());
        Add(b, "b");
        EXPECT_TRUE(log.empty());  // Awake waits until the scene is built
    });
    world.LoadScene("Main");
    // LoadScene delivers the held-back steps before it returns. Awake and OnEnable come as a pair
    // for each component, the parent's pair before the child's.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    Frame();
    // Each phase covers the whole world before the next begins, so b starts before a updates.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                        "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedOutsideConstructionAwakesAtOnce) {
    GameObject& go = GameObject::Create("go");
    Add(go, "x");
    EXPECT_EQ(log, (Log{"x.Awake", "x.OnEnable"}));
}

TEST_F(LifecycleTest, SetActiveRunsEnableAndDisableThroughTheHierarchy) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    Add(parent, "p");
    Recorder& c = Add(child, "c");
    Frame();
    log.clear();
    parent.SetActive(false);
    // The parent hears first, then its child, although only the parent was switched.
    EXPECT_EQ(log, (Log{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    // activeSelf is the object's own switch; activeInHierarchy also needs its parents to be
    // active.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(c.isActiveAndEnabled());
    Frame();
    EXPECT_EQ(CountOf("c.Update"), 0);
    log.clear();
    child.SetActive(false);  // already inactive in the hierarchy: nothing to tell
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    // The child's own switch is off by now, so reactivating the parent does not reach c.
    EXPECT_EQ(log, (Log{"p.OnEnable"}));
    child.SetActive(true);
    EXPECT_EQ(log, (Log{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceAndWaitsWhileDisabled) {
    GameObject& go = GameObject::Create("go");
    Recorder& r = Add(go, "r");
    // The component has had its Awake by now, but its Start is still queued for the first Frame.
    r.SetEnabled(false);
    Frame();
    EXPECT_EQ(CountOf("r.Start"), 0);
    EXPECT_FALSE(r.HasStarted());
    r.SetEnabled(true);
    Frame();
    EXPECT_EQ(CountOf("r.Start"), 1);
    // Toggling either the component or its object brings new OnEnable calls, but must not queue
    // another Start or Awake.
    r.SetEnabled(false);
    r.SetEnabled(true);
    go.SetActive(false);
    go.SetActive(true);
    Frame();
    EXPECT_EQ(CountOf("r.Start"), 1);
    EXPECT_EQ(CountOf("r.Awake"), 1);
}

TEST_F(LifecycleTest, StartsThatWaitOverManyFramesRunOnceInTheOrderTheyWereQueued) {
    Recorder& a = Add(GameObject::Create("a"), "a");
    Recorder& b = Add(GameObject::Create("b"), "b");
    Recorder& live = Add(GameObject::Create("live"), "live");
    a.SetEnabled(false);
    b.SetEnabled(false);
    // live was queued behind a and b, yet starts at once: a waiting component does not hold up the
    // ones after it.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(CountOf("live.Start"), 1);
    EXPECT_EQ(CountOf("a.Start") + CountOf("b.Start"), 0);
    // Switched on during an Update: they start with the next frame's starts, in queue order.
    live.onUpdate = [&a, &b] {
        // b is switched on before a, so that starting in order of enabling would give a different
        // result from starting in queue order.
        b.SetEnabled(true);
        a.SetEnabled(true);
    };
    Frame();
    live.onUpdate = nullptr;
    // The hook ran in the update phase, after this frame's starts were already done.
    EXPECT_EQ(CountOf("a.Start") + CountOf("b.Start"), 0);
    log.clear();
    Frame();
    // The log was cleared, so positions 0 and 1 also show that both starts come ahead of every
    // update.
    EXPECT_EQ(IndexOf("a.Start"), 0);
    EXPECT_EQ(IndexOf("b.Start"), 1);
    Frame();
    EXPECT_EQ(CountOf("a.Start"), 1);
    EXPECT_EQ(CountOf("b.Start"), 1);
}

TEST_F(LifecycleTest, AwakeWaitsForAnInactiveObjectToBecomeActive) {
    GameObject& go = GameObject::Create("go");
    // An inactive object holds back even Awake, unlike a disabled component on an active object,
    // which has been awakened already.
    go.SetActive(false);
    Add(go, "late");
    EXPECT_TRUE(log.empty());
    go.SetActive(true);
    EXPECT_EQ(log, (Log{"late.Awake", "late.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentsCreatedDuringUpdateStartNextFrame) {
    GameObject& go = GameObject::Create("spawner");
    Recorder& spawner = Add(go, "s");
    Frame();
    spawner.onUpdate = [&] {
        spawner.onUpdate = nullptr;
        Add(GameObject::Create("spawned"), "n");
    };
    log.clear();
    Frame();
    // The new component is awake at once but gets neither a Start nor an Update in the frame that
    // created it.
    EXPECT_EQ(log, (Log{"s.Update", "n.Awake", "n.OnEnable"}));
    log.clear();
    Frame();
    // n.Start leads because starts are a phase of their own; among the updates the older component
    // goes first.
    EXPECT_EQ(log, (Log{"n.Start", "s.Update", "n.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    Add(parent, "p");
    Add(child, "c");
    Frame();
    // A Ref turns empty once its object is gone. The plain references cannot tell, so they must
    // not be used after the Frame that destroys the objects.
    Ref<GameObject> parentRef = &parent;
    Ref<GameObject> childRef = &child;
    log.clear();
    Destroy(parent);
    // Until the end of the frame the object still answers.
    ASSERT_TRUE(parentRef);
    EXPECT_EQ(parentRef->name(), "parent");
    EXPECT_TRUE(parent.IsDestroyRequested());
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);  // children go with their parent
    EXPECT_EQ(parentRef, nullptr);
    // Every disable comes before any destroy; the Update of this frame still ran.
    EXPECT_EQ(CountOf("p.Update"), 1);
    EXPECT_LT(IndexOf("p.OnDisable"), IndexOf("p.OnDestroy"));
    EXPECT_LT(IndexOf("c.OnDisable"), IndexOf("c.OnDestroy"));
    // This pair shows the two passes: even the child's disable comes before the parent's destroy.
    EXPECT_LT(IndexOf("c.OnDisable"), IndexOf("p.OnDestroy"));
    EXPECT_EQ(CountOf("c.OnDestroy"), 1);
    Frame();
    EXPECT_EQ(CountOf("p.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject& go = GameObject::Create("go");
    Recorder& r = Add(go, "r");
    Frame();
    Ref<Recorder> ref = &r;
    Destroy(&r);
    Destroy(&r);  // twice is once
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(CountOf("r.OnDestroy"), 1);
    Destroy(&go.transform());  // a transform is not destroyed on its own
    Frame();
    EXPECT_NE(go.GetComponent<Transform>(), nullptr);
}

// A final type is found by its own type record, any other by a cast that also finds subclasses;
// both must find the same components of a mixed object.
class Base : public Component {};
// Together the four types cover both kinds of lookup, directly under Component and one level
// deeper: Base and Derived are open, Sealed and SealedUnderBase are final.
class Derived : public Base {};
class Sealed final : public Component {};
class SealedUnderBase final : public Base {};

TEST_F(LifecycleTest, GetComponentFindsFinalAndOpenTypesAlike) {
    GameObject& go = GameObject::Create("go");
    go.AddComponent<Derived>();
    Sealed& firstSealed = go.AddComponent<Sealed>();
    go.AddComponent<SealedUnderBase>();
    go.AddComponent<Sealed>();
    // With two of the same type on one object, the one added first is returned.
    EXPECT_EQ(go.GetComponent<Sealed>(), &firstSealed);
    EXPECT_EQ(go.GetComponents<Sealed>().size(), 2u);
    EXPECT_EQ(go.GetComponents<Base>().size(), 2u);  // Derived and SealedUnderBase
    EXPECT_NE(go.GetComponent<SealedUnderBase>(), nullptr);
    // Derived was added earlier and takes index 0, so SealedUnderBase is at 1.
    EXPECT_EQ(static_cast<Base*>(go.GetComponent<SealedUnderBase>()), go.GetComponents<Base>()[1]);
    GameObject& child = GameObject::Create("child", &go.transform());
    Sealed& inChild = child.AddComponent<Sealed>();
    // The search includes the object it starts from: two on go and one on the child.
    EXPECT_EQ(go.GetComponentsInChildren<Sealed>().size(), 3u);
    // The child has none of its own, so the search climbs to go; plain GetComponent, checked
    // below, does not climb.
    EXPECT_EQ(child.GetComponentInParent<SealedUnderBase>(), go.GetComponent<SealedUnderBase>());
    EXPECT_EQ(child.GetComponent<Sealed>(), &inChild);
    EXPECT_EQ(child.GetComponent<SealedUnderBase>(), nullptr);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdate) {
    GameObject& go = GameObject::Create("go");
    Recorder& r = Add(go, "r");
    Frame();
    r.SetEnabled(false);
    // Drops the first frame's Update, so the count of 1 at the end belongs to the frame after
    // re-enabling.
    log.clear();
    Frame();
    EXPECT_EQ(CountOf("r.Update"), 0);
    r.SetEnabled(true);
    Frame();
    EXPECT_EQ(CountOf("r.Update"), 1);
}

}  // namespace
}  // namespace engine
