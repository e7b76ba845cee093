#pragma once
// Inside the tween engine: the pooled tween record and the operations the handles use. Only the
// tween library's own .cpp files include this.
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/transform.h"
#include "engine/tween/tween_engine.h"

namespace engine {

enum class TweenKind : uint8_t {
    Callback = 0,
    Value = 1,
    LocalMove = 2,
    Move = 3,
    LocalRotate = 4,
    Rotate = 5,
    LocalRotateEuler = 6,
    LocalScale = 7,
    ShakeScale = 8,
    ShakePosition = 9,
    Sequence = 10,
};

enum class TweenValueType : uint8_t { Float = 0, Vec2 = 1, Vec3 = 2, Vec4 = 3, Quat = 4 };

using TweenSetter = std::variant<std::monostate, std::function<void(float)>,
                                 std::function<void(glm::vec2)>, std::function<void(glm::vec3)>,
                                 std::function<void(glm::vec4)>, std::function<void(glm::quat)>>;
using TweenGetter = std::variant<std::monostate, std::function<float()>, std::function<glm::vec2()>,
                                 std::function<glm::vec3()>, std::function<glm::vec4()>,
                                 std::function<glm::quat()>>;

struct SequenceItem {
    float at = 0.0f;
    uint32_t child = 0;  // 0: a callback
    std::function<void()> callback;
};

struct alignas(64) TweenRecord {
    // Read every frame by the update loop.
    double time = 0.0;       // since the tween was made, delay included
    double loopStart = 0.0;  // played time at which the current loop began
    int loop = 0;
    float invDuration = 0.0f;
    float delay = 0.0f;
    float duration = 0.0f;
    int loops = 1;
    uint32_t generation = 1;
    TweenKind kind = TweenKind::Callback;
    TweenValueType valueType = TweenValueType::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool alive = false;
    bool fast = false;     // see RefreshFast
    bool waiting = false;  // see RefreshFast
    bool free = true;
    bool paused = false;
    bool realTime = false;
    bool started = false;
    bool relative = false;
    bool inSequence = false;
    bool inActiveList = false;
    bool hasCurve = false;
    bool hasOnUpdate = false;
    bool completeFired = false;  // a sequence child's OnComplete, once per pass
    ObjectId subject;            // the transform a shortcut drives
    glm::vec4 from{0.0f};
    glm::vec4 end{0.0f};  // the end actually used, after relative/short-way adjustments
    // Read when the tween starts, is killed or joins a sequence.
    glm::vec4 to{0.0f};
    uint32_t parent = 0;
    ObjectId target;
    const void* targetPointer = nullptr;
    uint64_t order = 0;  // when it was made: kills by target go in this order
    // In the lists of the tweens by target: slot 0 for `target`, 1 for `subject` when it differs
    // from `target`, 2 for `targetPointer`. List nodes are index * 4 + slot; 0 ends a list.
    bool linked[3] = {false, false, false};
    // Set up once.
    AnimationCurve curve;
    TweenSetter setter;
    TweenGetter getter;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    glm::vec3 shakeStrength{0.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    uint32_t seed = 0;
    std::vector<SequenceItem> items;
    float lastItemStart = 0.0f;
    double sequenceLocal = -1.0;  // the sequence's own time at its last step; -1 before the first
    int sequenceLoop = 0;
};

// Target pointer to the first node of its list of tweens: open addressing, linear probing, so
// that finding the tweens of one target costs their number, not the number of running tweens,
// and allocates nothing once the table has grown.
class TargetIndex {
public:
    uint32_t Head(uint64_t key) const;
    // A head of 0 drops the key.
    void SetHead(uint64_t key, uint32_t head);
    // Makes `head` the key's head and returns the one it replaces (0 when the key was new).
    uint32_t PushHead(uint64_t key, uint32_t head);

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t head = 0;  // 0: empty slot
    };
    size_t Find(uint64_t key) const;  // the key's slot or the empty one where it would go
    void Grow();
    std::vector<Slot> _slots;
    size_t _used = 0;
};

// A started, plain transform move or scale (`fast`) or delayed call (`waiting`), with no curve, no
// update callback, not incremental, not in a sequence and not paused, takes a short path through
// the update loop while it stays inside its current loop. Anything that changes one of those
// conditions calls this again.
inline void RefreshFast(TweenRecord& r) {
    const bool plain = r.alive && r.started && !r.inSequence && !r.paused && !r.hasCurve &&
                       !r.hasOnUpdate && r.loopType != LoopType::Incremental && r.duration > 0.0f;
    r.fast = plain && (r.kind == TweenKind::LocalMove || r.kind == TweenKind::Move ||
                       r.kind == TweenKind::LocalScale);
    r.waiting = plain && r.kind == TweenKind::Callback;
}

// The transform a shortcut drives, or null once it is destroyed.
inline Transform* TransformOf(const TweenRecord& r) {
    return static_cast<Transform*>(Object::Resolve(r.subject));
}

struct TweenEngine::Impl {
    static constexpr uint32_t kChunkBits = 10;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;

    std::vector<std::unique_ptr<TweenRecord[]>> chunks;
    // The target lists' links by node (index * 4 + slot), apart from the records: starting a
    // tween on a busy target then writes to this small array, not to another tween's record.
    struct NodeLink {
        uint32_t prev = 0;
        uint32_t next = 0;
    };
    std::vector<NodeLink> links;
    uint32_t recordCount = 1;  // slot 0 stays unused
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> active;  // top-level tweens, in start order
    std::vector<uint32_t> scratch;
    size_t aliveCount = 0;
    uint64_t nextOrder = 1;
    // List heads of the tweens whose target or subject has an object's slot number, whatever
    // its generation: indexed by ObjectId::index, so no hashing and one small array.
    std::vector<uint32_t> objectHeads;
    TargetIndex pointerTargets;
    struct TargetCandidate {
        uint64_t order;
        uint32_t index;
        uint32_t generation;
    };
    std::vector<TargetCandidate> killScratch;
    bool needsCompact = false;  // something ended or joined a sequence since the last compaction
    bool updating = false;      // inside Update: a restart would run its first step at once
    Ease defaultEase = Ease::OutQuad;
    uint32_t nextSeed = 0x2545F491u;

    Impl();

    TweenRecord& Get(uint32_t index) {
        return chunks[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    // Null when the handle's tween has ended.
    TweenRecord* Find(const Tween& handle);
    uint32_t Allocate(TweenKind kind);
    Tween Handle(uint32_t index) { return {index, Get(index).generation}; }
    Sequence SequenceHandle(uint32_t index) { return {index, Get(index).generation}; }
    void Reserve(size_t records);

    void Update(float gameDt, float realDt);
    // Moves the tween to `time` (delay included) and applies it.
    void Goto(uint32_t index, double time);
    // Completed or killed: callbacks run, the handle goes stale. `silent` skips callbacks (the
    // target died).
    void End(uint32_t index, bool completed, bool silent);
    void Kill(uint32_t index, bool complete);
    // See Tween::Restart; `to` null keeps the end value.
    bool Restart(const Tween& handle, const glm::vec3* to, float duration);
    int KillTarget(ObjectId target, const void* pointer, bool complete);
    bool HasTarget(ObjectId target, const void* pointer);
    int KillAll(bool complete);
    double TotalTime(const TweenRecord& r) const;

    // Files the tween under its target, subject or target pointer as they stand now.
    void SetTargets(uint32_t index, ObjectId target, ObjectId subject, const void* pointer);

    void SequenceAdd(uint32_t sequence, float at, uint32_t child, std::function<void()> callback,
                     bool isJoin);
    void SequencePrepend(uint32_t sequence, float seconds);

private:
    void Start(uint32_t index, TweenRecord& r);
    void Apply(uint32_t index, TweenRecord& r, float eased, int loop, float linear);
    void GotoSequence(uint32_t index, TweenRecord& r, double local, int loop, bool finished);
    void RewindChildren(TweenRecord& r);
    void Release(uint32_t index);
    void Compact();
    bool MatchesTarget(const TweenRecord& r, ObjectId target, const void* pointer) const;
    int KillChildren(uint32_t index, ObjectId target, const void* pointer, bool complete);
    int KillTargetByWalk(ObjectId target, const void* pointer, bool complete);
    // The live tweens filed under the target, made order first, into killScratch; false when
    // one of them sits in a sequence (the caller then walks every tween).
    bool Candidates(ObjectId target, const void* pointer);
    // Files the tween in the list its slot's current value names, or takes it out.
    void Link(uint32_t index, int slot);
    void Unlink(uint32_t index, int slot);
    static uint64_t KeyOf(const TweenRecord& r, int slot);
};

}  // namespace engine
