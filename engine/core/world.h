#pragma once
// World: the loaded scenes and the lifecycle bookkeeping behind them (who is awake, who still needs
// Start, who gets Update and LateUpdate, what is destroyed at the end of the frame). The frame loop
// (engine/runtime) calls its steps in the frame order; game code reaches it through its scenes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time_state.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// A template ("prefab"): builds a fresh object tree under the parent and returns its root
// component. Fields are wired before any Awake runs, as they would be in a scene file.
template <typename T>
using Prefab = std::function<T*(Transform* parent)>;

using SceneBuilder = std::function<void(Scene&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that game objects without a parent are created in, and whose time, input and
    // settings the engine's static forwarders (Time, Input, QualitySettings, ...) read.
    static World* Current() { return _current; }
    // Makes this world the one in force (a second world in the same process, for a while).
    void MakeCurrent() { _current = this; }

    // This world's clock, advanced by its frame loop.
    TimeState& time() { return _time; }
    const TimeState& time() const { return _time; }

    // The state a subsystem above the core keeps per world (its input, settings, registries of
    // live components): made on first use, destroyed after the world's objects. Two worlds never
    // share it.
    template <typename T>
    T& State() {
        const size_t slot = StateSlot<T>();
        if (slot >= _states.size()) _states.resize(slot + 1);
        StatePtr& state = _states[slot];
        if (!state) state = StatePtr(new T(), {[](void* p) { delete static_cast<T*>(p); }});
        return *static_cast<T*>(state.get());
    }
    // For the static forwarders (Input, QualitySettings, ...): the current world's state to read,
    // a default one with no world; and to write, null with no world.
    template <typename T>
    static const T& CurrentStateOrDefault() {
        static const T kNoWorld;
        return _current ? _current->State<T>() : kNoWorld;
    }
    template <typename T>
    static T* CurrentState() {
        return _current ? &_current->State<T>() : nullptr;
    }

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return _builders.contains(name); }
    // Builds the scene beside the loaded ones; the first loaded scene becomes the active one.
    // Returns null for a name without a builder.
    Scene* LoadScene(const std::string& name);
    // Destroys every object of the scene at the end of the frame; its name is free at once.
    bool UnloadScene(const std::string& name);
    Scene* GetScene(const std::string& name) const;
    std::vector<Scene*> LoadedScenes() const;
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene) { _active = &scene; }
    // An object with the name in any loaded scene.
    GameObject* Find(std::string_view name) const;
    // Changes whenever Find could answer differently: an object created, renamed, moved to another
    // scene or freed, a scene loaded or unloaded. Caches of names compare it.
    uint64_t namesStamp() const { return _namesStamp; }
    // Every object of the loaded scenes, in the order Find looks at them.
    template <typename Visit>
    void ForEachObject(Visit&& visit) const {
        for (const auto& s : _scenes) {
            for (const auto& o : s->_objects) visit(*o);
        }
    }

    // Changes whenever an input of the UI layout may have changed, so that canvases can skip a
    // layout pass while it stands still. The UI components that the layout reads bump it: when
    // they are enabled or disabled (also by activation, adding and destroying), when a rectangle
    // or a text changes, and when their object moves in the hierarchy; unloading a scene too.
    uint64_t layoutStamp() const { return _layoutStamp; }
    void NoteLayoutChange() { ++_layoutStamp; }

    // While construction is open, new components wait with Awake until it closes, so that a
    // builder or factory can wire their fields first. Nested scopes close with the outermost.
    void BeginConstruction() { ++_constructionDepth; }
    void EndConstruction();
    bool IsConstructing() const { return _constructionDepth > 0; }

    template <typename T>
    T* Instantiate(const Prefab<T>& prefab, Transform* parent = nullptr) {
        BeginConstruction();
        T* root = prefab(parent);
        EndConstruction();
        return root;
    }

    // Frame steps, called by the frame loop in this order.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunEndOfFrame();  // callbacks queued with AtEndOfFrame
    void ProcessDestroys();

    // Runs once at the end of this frame, after LateUpdate and before destroys.
    void AtEndOfFrame(std::function<void()> callback) {
        _endOfFrame.push_back(std::move(callback));
    }

    // Components that get Update each frame (removed ones excluded once compacted).
    size_t updateListSize() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);

    // Component state changes, called by GameObject and Component.
    void OnComponentAdded(Component& c);
    void Refresh(Component& c);  // brings Awake/OnEnable/OnDisable in line with the object
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void DestroyNow(GameObject& root);
    struct UpdateBucket {
        void (*run)(std::vector<Component*>&);
        std::vector<Component*> items;
    };
    using Buckets = std::vector<std::unique_ptr<UpdateBucket>>;
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    static void Add(Buckets& buckets, void (*run)(std::vector<Component*>&), Component& c,
                    int& bucket, int& index);
    static void Compact(Buckets& buckets, bool late);

    struct StateDeleter {
        void (*destroy)(void*) = nullptr;
        void operator()(void* p) const { destroy(p); }
    };
    using StatePtr = std::unique_ptr<void, StateDeleter>;
    static size_t NextStateSlot();
    template <typename T>
    static size_t StateSlot() {
        static const size_t slot = NextStateSlot();
        return slot;
    }

    static inline World* _current = nullptr;
    TimeState _time;
    // Declared before the scenes so that it outlives them: components leave its registries as
    // they are destroyed.
    std::vector<StatePtr> _states;
    std::map<std::string, SceneBuilder> _builders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<std::unique_ptr<Scene>> _unloading;
    Scene* _active = nullptr;
    int _constructionDepth = 0;
    uint64_t _namesStamp = 0;
    uint64_t _layoutStamp = 0;
    std::vector<Ref<Component>> _pendingAwake;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Component>> _startBatch;  // the pending list RunStarts walks, kept for reuse
    uint32_t _nextStartSequence = 0;
    bool _pendingStartOutOfOrder = false;
    // Held by pointer: a bucket added during the walk must not move the one being walked.
    Buckets _updates;
    Buckets _lateUpdates;
    bool _updatesDirty = false;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<std::function<void()>> _endOfFrame;
    std::vector<std::function<void()>> _endOfFrameRunning;
};

}  // namespace engine
