#include "engine/core/world.h"

#include <algorithm>
#include <atomic>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// The worlds alive, oldest first: when the current one goes, the one made before it (still
// alive) takes over, as a test's second world hands back to the first.
std::vector<World*>& Alive() {
    static std::vector<World*> alive;
    return alive;
}
}  // namespace

World::World() {
    Alive().push_back(this);
    _current = this;
}

size_t World::NextStateSlot() {
    // One number per state type for the whole process; the states themselves are per world.
    static std::atomic<size_t> next{0};
    return next++;
}

World::~World() {
    // Current while its objects go, so that their clean-up reaches this world's lists (its bus,
    // its registries) whichever world was current before.
    World* before = _current;
    _current = this;
    // Everything still loaded gets its disable and destroy steps, so that components can
    // unsubscribe from listeners that outlive them.
    for (auto& scene : _scenes) scene->_unloading = true;
    for (auto& scene : _scenes) {
        for (GameObject* root : scene->GetRootGameObjects()) DestroyNow(*root);
    }
    for (auto& scene : _unloading) {
        for (GameObject* root : scene->GetRootGameObjects()) DestroyNow(*root);
    }
    _scenes.clear();
    _unloading.clear();
    std::erase(Alive(), this);
    if (before && before != this) {
        _current = before;
    } else {
        _current = Alive().empty() ? nullptr : Alive().back();
    }
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    _builders[name] = std::move(builder);
}

Scene* World::LoadScene(const std::string& name) {
    auto it = _builders.find(name);
    if (it == _builders.end()) {
        Log::Error("scene '", name, "' is not registered");
        return nullptr;
    }
    _scenes.push_back(std::make_unique<Scene>(name, *this));
    ++_namesStamp;
    Scene& scene = *_scenes.back();
    // The first scene loaded becomes the active one; a scene loaded after it is active only while
    // its builder runs.
    if (!_active) _active = &scene;
    Scene* previousActive = _active;
    _active = &scene;  // objects the builder creates without a parent land here
    BeginConstruction();
    it->second(scene);
    _active = previousActive;
    EndConstruction();
    return &scene;
}

bool World::UnloadScene(const std::string& name) {
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [&](const auto& s) { return s->name() == name; });
    if (it == _scenes.end()) return false;
    Scene& scene = **it;
    scene._unloading = true;
    for (GameObject* root : scene.GetRootGameObjects()) QueueDestroy(*root);
    if (_active == &scene) _active = nullptr;
    // The scene has to outlive its place in _scenes, because its game objects still point to it
    // until ProcessDestroys deletes them.
    _unloading.push_back(std::move(*it));
    _scenes.erase(it);
    ++_namesStamp;
    ++_layoutStamp;
    if (!_active && !_scenes.empty()) _active = _scenes.front().get();
    return true;
}

Scene* World::GetScene(const std::string& name) const {
    for (const auto& s : _scenes) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : _scenes) out.push_back(s.get());
    return out;
}

Scene& World::ActiveScene() {
    if (!_active) {
        // Code that creates objects before any scene is loaded (tests, tools) gets one.
        _builders.try_emplace("Untitled", [](Scene&) {});
        // Built directly and not through LoadScene, so a builder already registered under this
        // name is kept but not run.
        _scenes.push_back(std::make_unique<Scene>("Untitled", *this));
        ++_namesStamp;
        _active = _scenes.back().get();
    }
    return *_active;
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& s : _scenes) {
        if (GameObject* go = s->Find(name)) return go;
    }
    return nullptr;
}

void World::EndConstruction() {
    GAME_ASSERT(_constructionDepth > 0, "EndConstruction without BeginConstruction");
    // Only the outermost call goes on: in a nested construction the depth falls from 2 to 1 and
    // the Awakes keep waiting.
    if (--_constructionDepth > 0) return;
    // Awake steps may open construction again (a component that instantiates a template); what
    // they add lands at the back of the list and runs in this same loop.
    for (size_t i = 0; i < _pendingAwake.size(); ++i) {
        if (Component* c = _pendingAwake[i].Get()) Refresh(*c);
    }
    _pendingAwake.clear();
}

void World::OnComponentAdded(Component& c) {
    if (_constructionDepth > 0) {
        _pendingAwake.emplace_back(&c);
        return;
    }
    Refresh(c);
}

// Brings _live in line with the component's own flags and those of its object, then calls OnEnable
// or OnDisable if it changed. With nothing changed it does nothing, so repeated calls do no harm.
void World::Refresh(Component& c) {
    GameObject& go = *c._gameObject;
    // A component is not woken until its object is active; a live one goes on, so that it can be
    // switched off.
    if (!go.activeInHierarchy() && !c._live) return;
    if (!c._awoken) {
        if (_constructionDepth > 0) return;  // its Awake is queued
        c._awoken = true;
        c.Awake();
        if (c.IsDestroyRequested()) return;
    }
    // Worked out after Awake, which may have disabled the component, deactivated its object or
    // queued the object for destruction.
    const bool shouldBeLive = c._enabled && go.activeInHierarchy() && !go.IsDestroyRequested();
    if (shouldBeLive && !c._live) {
        c._live = true;
        if (!c._started) {
            if (!c._startPending) {
                c._startPending = true;
                // The number is given once and kept: if A (1) is disabled, leaves the queue and
                // returns behind C (3), RunStarts sorts A back in front.
                if (c._startSequence == 0) {
                    c._startSequence = ++_nextStartSequence;
                } else {
                    _pendingStartOutOfOrder = true;  // back from a pause before its Start
                }
                _pendingStart.emplace_back(&c);
            }
        } else {
            // Already started, so it rejoins the update lists at once. Otherwise RunStarts adds it
            // after Start, which keeps updates from running before Start.
            AddToLists(c);
        }
        c.OnEnable();
    } else if (!shouldBeLive && c._live) {
        c._live = false;
        RemoveFromLists(c);
        c.OnDisable();
    }
}

void World::Add(Buckets& buckets, void (*run)(std::vector<Component*>&), Component& c, int& bucket,
                int& index) {
    // A null runner means no entry in this list. An index of 0 or more means already listed, as
    // when Start disables and re-enables its own component and RunStarts then adds it again.
    if (!run || index >= 0) return;
    size_t b = 0;
    while (b < buckets.size() && buckets[b]->run != run) ++b;
    if (b == buckets.size()) {
        buckets.push_back(std::make_unique<UpdateBucket>());
        buckets.back()->run = run;
        buckets.back()->items.reserve(64);
    }
    bucket = static_cast<int>(b);
    index = static_cast<int>(buckets[b]->items.size());
    buckets[b]->items.push_back(&c);
}

void World::AddToLists(Component& c) {
    Add(_updates, c._updateRunner, c, c._updateBucket, c._updateIndex);
    Add(_lateUpdates, c._lateUpdateRunner, c, c._lateUpdateBucket, c._lateUpdateIndex);
}

void World::RemoveFromLists(Component& c) {
    // The entry is nulled and not erased so that the other stored indexes stay right: removing B
    // from [A, B, C] leaves [A, null, C], and Compact later makes it [A, C] with C at index 1. Run
    // functions can therefore meet nulls.
    if (c._updateIndex >= 0) {
        _updates[static_cast<size_t>(c._updateBucket)]->items[static_cast<size_t>(c._updateIndex)] =
            nullptr;
        c._updateIndex = -1;
        _updatesDirty = true;
    }
    if (c._lateUpdateIndex >= 0) {
        _lateUpdates[static_cast<size_t>(c._lateUpdateBucket)]
            ->items[static_cast<size_t>(c._lateUpdateIndex)] = nullptr;
        c._lateUpdateIndex = -1;
        _updatesDirty = true;
    }
}

void World::Compact(Buckets& buckets, bool late) {
    for (auto& bucket : buckets) {
        auto& list = bucket->items;
        size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            (late ? c->_lateUpdateIndex : c->_updateIndex) = static_cast<int>(out);
            list[out++] = c;
        }
        list.resize(out);
    }
}

size_t World::updateListSize() const {
    size_t n = 0;
    for (const auto& bucket : _updates) {
        for (const Component* c : bucket->items) n += c != nullptr;
    }
    return n;
}

void World::RunStarts() {
    if (_pendingStart.empty()) return;
    // Components that become enabled during a Start wait for the next frame. The batch keeps
    // its buffer between frames.
    _startBatch.clear();
    _startBatch.swap(_pendingStart);
    if (_pendingStartOutOfOrder) {
        _pendingStartOutOfOrder = false;
        const auto sequenceOf = [](const Ref<Component>& r) {
            const Component* c = r.Get();
            return c ? c->_startSequence : 0u;
        };
        // Sequences are unique, so an in-place sort keeps the queue order without a buffer.
        std::sort(_startBatch.begin(), _startBatch.end(),
                  [&](const Ref<Component>& a, const Ref<Component>& b) {
                      return sequenceOf(a) < sequenceOf(b);
                  });
    }
    for (auto& ref : _startBatch) {
        Component* c = ref.Get();
        if (!c || c->_started) continue;
        c->_startPending = false;
        // One disabled before its Start leaves the list and joins it again when it is enabled
        // (Refresh): a pool's parked objects would otherwise be walked every frame.
        if (!c->_live) continue;
        // Set before the call, so that a component switched off and on inside its own Start is not
        // queued for a second one.
        c->_started = true;
        c->Start();
        if (c->_live && !c->IsDestroyRequested()) {
            AddToLists(*c);
        }
    }
    _startBatch.clear();
}

void World::RunUpdates() {
    // Gaps are closed here, before the walk begins; entries removed during a pass stay null until
    // the next RunUpdates.
    if (_updatesDirty) {
        Compact(_updates, false);
        Compact(_lateUpdates, true);
        _updatesDirty = false;
    }
    // Indexed because an update can add a component with a new runner and so grow _updates;
    // buckets are held by pointer, so the current reference survives.
    for (size_t b = 0; b < _updates.size(); ++b) {
        UpdateBucket& bucket = *_updates[b];
        bucket.run(bucket.items);
    }
}

void World::RunLateUpdates() {
    for (size_t b = 0; b < _lateUpdates.size(); ++b) {
        UpdateBucket& bucket = *_lateUpdates[b];
        bucket.run(bucket.items);
    }
}

void World::RunEndOfFrame() {
    // Callbacks queued by these callbacks run at the end of the next frame.
    _endOfFrameRunning.swap(_endOfFrame);
    for (auto& callback : _endOfFrameRunning) callback();
    _endOfFrameRunning.clear();
}

void World::QueueDestroy(GameObject& object) {
    // The mark doubles as a duplicate check: a second request adds no entry. Children get no mark
    // from this call, only from DestroyNow.
    if (object.IsDestroyRequested()) return;
    object.MarkDestroyRequested();
    _destroyObjects.emplace_back(&object);
}

void World::QueueDestroy(Component& component) {
    // A Transform is refused because the code here uses every object's transform() without a null
    // check; it goes only with its object.
    if (component.IsDestroyRequested() || dynamic_cast<Transform*>(&component)) return;
    component.MarkDestroyRequested();
    _destroyComponents.emplace_back(&component);
}

void World::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    subtree.push_back(&root);
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* child : subtree[i]->transform().children()) {
            subtree.push_back(&child->gameObject());
        }
    }
    // The whole subtree is disabled before the first OnDestroy, so those hooks run while all its
    // objects are still allocated.
    for (GameObject* go : subtree) {
        go->MarkDestroyRequested();
        if (go->_activeInHierarchy) {
            go->_activeInHierarchy = false;
            ++go->_deactivationCount;
        }
        for (auto& c : go->_components) {
            if (c->_live) {
                c->_live = false;
                RemoveFromLists(*c);
                c->OnDisable();
            }
        }
    }
    for (GameObject* go : subtree) {
        for (auto& c : go->_components) {
            if (c->_awoken) c->OnDestroy();
            RemoveFromLists(*c);
        }
    }
    // A parent outside the subtree would otherwise keep a pointer to the deleted root.
    root.transform().DetachFromParent();
    // Children first, so that no object outlives the parent that lists it.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        go->transform()._children.clear();
        go->_scene->Remove(*go);
    }
}

void World::ProcessDestroys() {
    // Destroy steps may destroy more; keep going until the queues are empty.
    for (int round = 0; round < 64 && (!_destroyObjects.empty() || !_destroyComponents.empty());
         ++round) {
        // Each batch is swapped out first, so hooks can queue more without disturbing the list
        // being walked. Work left after 64 rounds stays queued for the next call.
        std::vector<Ref<Component>> components;
        components.swap(_destroyComponents);
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            GameObject& go = c->gameObject();
            if (c->_live) {
                c->_live = false;
                RemoveFromLists(*c);
                c->OnDisable();
            }
            if (c->_awoken) c->OnDestroy();
            RemoveFromLists(*c);
            auto& list = go._components;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        // Components go first, so one queued along with its object gets its hooks above and is
        // gone before DestroyNow walks that object.
        std::vector<Ref<GameObject>> objects;
        objects.swap(_destroyObjects);
        for (auto& ref : objects) {
            if (GameObject* go = ref.Get()) DestroyNow(*go);
        }
    }
    // A scene taken out by UnloadScene is freed only once its last object is gone.
    std::erase_if(_unloading, [](const auto& s) { return s->objectCount() == 0; });
}

}  // namespace engine
