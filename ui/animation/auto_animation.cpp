/*
 * Drives one object's transform from curves. The start mode decides which lifecycle call or event
 * records the start pose and calls SetEnabled, which either starts at once or arms a random wait.
 * Update counts the waits down and then runs FrameStep, which corrects the time for the animation
 * mode, poses the object and advances the time. The recorded start pose matters only with root
 * motion; without it the curve values are written as they are.
 */
#include "ui/animation/auto_animation.h"

#include <bit>
#include <cmath>
#include <string>

#include "core/event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace UI {

namespace {

// fmod keeps the sign of its input, so -450 gives -90 and then 270.
float Normalised360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d;
}

// From what the scene gave the object, never from the order objects were made in: the same scene
// built twice waits the same.
uint32_t SeedOf(const std::string& name, glm::vec3 at) {
    uint32_t h = 2166136261u;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    for (const float v : {at.x, at.y, at.z}) {
        // Mixes in the exact bits of each coordinate, so objects that share a name still get
        // different waits in different places.
        h = engine::HashUInt32(h ^ std::bit_cast<uint32_t>(v));
    }
    // A zero state would make the xorshift in NextRandom01 return 0 for ever.
    return h != 0 ? h : 1u;
}

}  // namespace

glm::vec3 AnimData::ValueAt(float t) const {
    if (EnabledAll()) {
        const float a = allAnim.Evaluate(t);
        return {a, a, a};
    }
    return {enabledX ? x.Evaluate(t) : 0.0f, enabledY ? y.Evaluate(t) : 0.0f,
            enabledZ ? z.Evaluate(t) : 0.0f};
}

void AutoAnimation::Awake() {
    InitAnimData();
    // Holds the animation still until its trigger comes; in the Default mode isEnabled keeps the
    // value it was given.
    if (startTime != StartTime::Default) isEnabled = false;
    _startRotation = rotation.local ? transform().localRotation() : transform().rotation();
    _randomState =
        randomSeed != 0 ? randomSeed : SeedOf(gameObject().name(), transform().position());
}

void AutoAnimation::Start() {
    if (startTime == StartTime::OnGameStarted) {
        isEnabled = false;
        if (!_subscribed) {
            Game::EventManager::GameplayStarted.Subscribe(this, &AutoAnimation::StartAnim);
            _subscribed = true;
        }
    }
    // A multiplier of 0 would stop the time in FrameStep from ever advancing.
    if (speedMultiplier == 0.0f) speedMultiplier = 1.0f;
    // RecordStartPose leaves the rotation out, so it is taken here, in the same space in which
    // RotateCurve writes it.
    _startRotation = rotation.local ? transform().localRotation() : transform().rotation();
    if (startTime == StartTime::Default) {
        RecordStartPose();
        PoseAt(0.0f);
        SetEnabled();
    }
}

void AutoAnimation::OnEnable() {
    switch (startTime) {
        case StartTime::OnEnable:
            RecordStartPose();
            _time = 0.0f;
            PoseAt(0.0f);
            SetEnabled();
            return;
        case StartTime::OnEnableDelayed:
            RecordStartPose();
            // Otherwise the object keeps the pose it was placed in until the delay has run out.
            if (startFirstFrame) PoseAt(0.0f);
            // Below 0 means that no wait is pending, so a negative delay becomes 0 and ends at the
            // first frame that counts.
            _delayWait = startDelay > 0.0f ? startDelay : 0.0f;
            _waitFrame = engine::Time::frameCount();
            return;
        case StartTime::Default:
        case StartTime::OnGameStarted:
            return;
    }
}

void AutoAnimation::OnDisable() {
    // A start still waiting is scheduled afresh by the next enable.
    _randomWait = -1.0f;
    _delayWait = -1.0f;
    // OnEnable restarts these two modes. The others keep isEnabled, so a running animation goes on
    // from its old time.
    if (startTime == StartTime::OnEnable || startTime == StartTime::OnEnableDelayed) {
        isEnabled = false;
    }
}

void AutoAnimation::OnDestroy() {
    if (_subscribed) {
        Game::EventManager::GameplayStarted.Unsubscribe(this, &AutoAnimation::StartAnim);
        _subscribed = false;
    }
}

void AutoAnimation::Update() {
    const float real = engine::Time::unscaledDeltaTime();
    const bool counts = engine::Time::frameCount() != _waitFrame;
    if (_delayWait >= 0.0f && counts) {
        _delayWait -= real;
        if (_delayWait <= 0.0f) {
            _delayWait = -1.0f;
            _time = 0.0f;
            SetEnabled();
        }
    }
    // Compared afresh instead of reusing counts: the delay above may have just armed this wait
    // through SetEnabled, and this frame's time must not be taken from it.
    if (_randomWait >= 0.0f && engine::Time::frameCount() != _waitFrame) {
        _randomWait -= real;
        if (_randomWait <= 0.0f) {
            _randomWait = -1.0f;
            isEnabled = true;
        }
    }
    if (isEnabled) FrameStep();
}

void AutoAnimation::FrameStep() {
    switch (animationMode) {
        case AnimationMode::PingPong:
            if (_time > 1.0f) {
                // Clamped before the turn: 1.2 is posed as 1, and a frame of 0.4 s then leads back
                // to 0.6. Without the clamp a short frame could leave the time above 1 and flip
                // the speed again.
                _time = 1.0f;
                speed = -speed;
            } else if (_time < 0.0f) {
                _time = 0.0f;
                speed = -speed;
            }
            break;
        case AnimationMode::Loop:
            if (_time > 1.0f) _time = std::fmod(_time, 1.0f);
            break;
        case AnimationMode::AdditiveLoop:
            if (_time > 1.0f) {
                // The pose reached becomes the next start, so root-motion offsets add up.
                SetStartPoints();
                _time = std::fmod(_time, 1.0f);
            }
            break;
        case AnimationMode::Default:
            if (_time > 1.0f) {
                PoseAt(1.0f);
                isEnabled = false;
            }
            break;
    }
    PoseAt(_time);
    _time += engine::Time::deltaTime() * speed * speedMultiplier;
}

// Skips the random wait and records no pose, so root motion starts from the pose recorded last.
void AutoAnimation::Play() {
    _time = 0.0f;
    isEnabled = true;
    FrameStep();
}

void AutoAnimation::StartAnim() {
    RecordStartPose();
    // Each battle start plays it again from the beginning.
    _time = 0.0f;
    // Posed before SetEnabled, so the first pose already shows during a random wait.
    PoseAt(0.0f);
    SetEnabled();
}

void AutoAnimation::SetEnabled() {
    if (!randomStart) {
        isEnabled = true;
        return;
    }
    const float low = startRange.x;
    const float high = startRange.y;
    // A range of 1 to 3 with a draw of 0.5 waits 2 seconds.
    _randomWait = low + (high - low) * NextRandom01();
    // A negative wait would read as none pending, and the start would never come.
    if (_randomWait < 0.0f) _randomWait = 0.0f;
    _waitFrame = engine::Time::frameCount();
}

void AutoAnimation::SetStartPoints() {
    RecordStartPose();
    _startRotation = transform().rotation();
}

void AutoAnimation::InitAnimData() {
    position.Init();
    rotation.Init();
    scale.Init();
}

float AutoAnimation::pendingWait() const {
    // The delay comes first, because the random wait is armed only when the delay runs out.
    if (_delayWait >= 0.0f) return _delayWait;
    return _randomWait;
}

void AutoAnimation::RecordStartPose() {
    engine::Transform& t = transform();
    _startPoint = t.position();
    _startLocalPoint = t.localPosition();
    _startScale = t.localScale();
}

void AutoAnimation::PoseAt(float t) {
    MoveCurve(t);
    RotateCurve(t);
    ScaleCurve(t);
}

void AutoAnimation::MoveCurve(float t) {
    if (!position.IsActive()) return;
    const glm::vec3 v = position.ValueAt(t);
    engine::Transform& tr = transform();
    if (applyRootMotion) {
        if (position.local) {
            // An axis without a curve has the value 0 here and so is held at its start point.
            tr.SetLocalPosition(_startLocalPoint + v);
        } else {
            tr.SetPosition(_startPoint + v);
        }
        return;
    }
    const bool all = position.EnabledAll();
    // Axes without a curve keep their current value: (1, 2, 3) with only Y enabled at 5 becomes
    // (1, 5, 3).
    glm::vec3 p = position.local ? tr.localPosition() : tr.position();
    if (all || position.enabledX) p.x = v.x;
    if (all || position.enabledY) p.y = v.y;
    if (all || position.enabledZ) p.z = v.z;
    if (position.local) {
        tr.SetLocalPosition(p);
    } else {
        tr.SetPosition(p);
    }
}

void AutoAnimation::RotateCurve(float t) {
    if (!rotation.IsActive()) return;
    const glm::vec3 v = rotation.ValueAt(t);
    engine::Transform& tr = transform();
    if (applyRootMotion) {
        // With the offset on the left, the turn is about the axes of the parent, or of the world,
        // and not about the object's own turned axes.
        const glm::quat q = engine::QuatFromEuler(v) * _startRotation;
        if (rotation.local) {
            tr.SetLocalRotation(q);
        } else {
            tr.SetRotation(q);
        }
        return;
    }
    const bool all = rotation.EnabledAll();
    glm::vec3 e = rotation.local ? tr.localEulerAngles() : tr.eulerAngles();
    e = {Normalised360(e.x), Normalised360(e.y), Normalised360(e.z)};
    if (all || rotation.enabledX) e.x = v.x;
    if (all || rotation.enabledY) e.y = v.y;
    if (all || rotation.enabledZ) e.z = v.z;
    if (rotation.local) {
        tr.SetLocalEulerAngles(e);
    } else {
        tr.SetEulerAngles(e);
    }
}

void AutoAnimation::ScaleCurve(float t) {
    if (!scale.IsActive()) return;
    // With root motion this is a factor: 1.2 on a start scale of 2 gives 2.4. Without it, 1.2 is
    // the new scale itself.
    const glm::vec3 v = scale.ValueAt(t);
    engine::Transform& tr = transform();
    if (applyRootMotion) {
        // An axis without its own curve reads 0 here and so scales to 0.
        tr.SetLocalScale(v * _startScale);
        return;
    }
    const bool all = scale.EnabledAll();
    glm::vec3 s = tr.localScale();
    if (all || scale.enabledX) s.x = v.x;
    if (all || scale.enabledY) s.y = v.y;
    if (all || scale.enabledZ) s.z = v.z;
    tr.SetLocalScale(s);
}

float AutoAnimation::NextRandom01() {
    // xorshift32: enough for decorations, and apart from the battle's sequence.
    uint32_t x = _randomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _randomState = x;
    // The upper 24 bits fit a float exactly, and dividing by the largest such value gives 0 to 1
    // with both ends possible.
    return static_cast<float>(x >> 8) / static_cast<float>((1u << 24) - 1u);
}

}  // namespace UI
