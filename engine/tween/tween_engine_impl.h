#pragma once
// Inside the tween engine: the pooled tween record and the operations the handles use. Only the
// tween library's own .cpp files include this.
#include <memory>
#include <variant>
#include <vector>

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

using TweenSetter =
    std::variant<std::monostate, std::function<void(float)>, std::function<void(glm::vec2)>,
                 std::function<void(glm::vec3)>, std::function<void(glm::vec4)>,
                 std::function<void(glm::quat)>>;
using TweenGetter =
    std::variant<std::monostate, std::function<float()>, std::function<glm::vec2()>,
                 std::function<glm::vec3()>, std::function<glm::vec4()>,
                 std::function<glm::quat()>>;

struct SequenceItem {
    float at = 0.0f;
    uint32_t child = 0;  // 0: a callback
    std::function<void()> callback;
};

struct alignas(64) TweenRecord {
    // Read every frame by the update loop.
    double time = 0.0;  // since the tween was made, delay included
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
    bool fast = false;  // see RefreshFast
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
    ObjectId subject;  // the transform a shortcut drives
    glm::vec4 from{0.0f};
    glm::vec4 end{0.0f};  // the end actually used, after relative/short-way adjustments
    // Read when the tween starts, is killed or joins a sequence.
    glm::vec4 to{0.0f};
    uint32_t parent = 0;
    ObjectId target;
    const void* targetPointer = nullptr;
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

// A started, plain transform move or scale (no curve, no update callback, not incremental, not
// in a sequence, not paused) takes the short path through the update loop while it stays inside
// its current loop. Anything that changes one of those conditions calls this again.
inline void RefreshFast(TweenRecord& r) {
    r.fast = r.alive && r.started && !r.inSequence && !r.paused && !r.hasCurve && !r.hasOnUpdate &&
             r.loopType != LoopType::Incremental && r.duration > 0.0f &&
             (r.kind == TweenKind::LocalMove || r.kind == TweenKind::Move ||
              r.kind == TweenKind::LocalScale);
}

struct TweenEngine::Impl {
    static constexpr uint32_t kChunkBits = 10;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;

    std::vector<std::unique_ptr<TweenRecord[]>> chunks;
    uint32_t recordCount = 1;  // slot 0 stays unused
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> active;  // top-level tweens, in start order
    std::vector<uint32_t> scratch;
    size_t aliveCount = 0;
    bool needsCompact = false;  // something ended or joined a sequence since the last compaction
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
    int KillTarget(ObjectId target, const void* pointer, bool complete);
    bool HasTarget(ObjectId target, const void* pointer);
    int KillAll(bool complete);
    double TotalTime(const TweenRecord& r) const;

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
};

}  // namespace engine
