#pragma once
// AutoAnimation: moves, turns and scales its own object by curves over a normalised time from 0 to
// 1, for the scenes' decorations (floating icons, bobbing props, the pulse of PLAY). The builders
// place it; it runs from the lifecycle and, for a battle start, from the bus. The curves advance
// in game time; the start delay and the random start wait in real time, so they also run out
// while the game's time scale is 0. Random waits come from the component's own generator: a
// decoration never draws from the battle's seeded random.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/tween/animation_curve.h"

namespace UI {

// One channel (position, rotation or scale) of an AutoAnimation.
struct AnimData {
    enum Axes : int { None = 0, X = 2, Y = 4, Z = 8, All = 16 };

    // Local position and rotation instead of world ones; scale is always local.
    bool local = true;
    int animVector = None;           // Axes flags
    engine::AnimationCurve allAnim;  // every axis, when All is set
    engine::AnimationCurve x;
    engine::AnimationCurve y;
    engine::AnimationCurve z;
    // Derived by Init: the axis follows its own curve.
    bool enabledX = false;
    bool enabledY = false;
    bool enabledZ = false;

    bool EnabledAll() const { return (animVector & All) != 0; }
    bool EnabledX() const { return (animVector & X) != 0 && !EnabledAll(); }
    bool EnabledY() const { return (animVector & Y) != 0 && !EnabledAll(); }
    bool EnabledZ() const { return (animVector & Z) != 0 && !EnabledAll(); }
    void Init() {
        enabledX = EnabledX();
        enabledY = EnabledY();
        enabledZ = EnabledZ();
    }
    bool IsActive() const { return EnabledAll() || enabledX || enabledY || enabledZ; }
    // The channel's value at t: All gives every axis allAnim(t); otherwise each axis with its own
    // curve, and 0 on the others.
    glm::vec3 ValueAt(float t) const;
};

class AutoAnimation : public engine::Component {
public:
    enum class StartTime { Default = 0, OnEnable = 1, OnEnableDelayed = 2, OnGameStarted = 3 };
    enum class AnimationMode { Default = 0, Loop = 1, PingPong = 2, AdditiveLoop = 3 };

    StartTime startTime = StartTime::Default;
    bool randomStart = false;
    glm::vec2 startRange{0.0f, 0.0f};  // seconds of real time, x minimum, y maximum
    AnimData position;
    AnimData rotation;  // Euler angles in degrees
    AnimData scale;
    // Curve values are offsets from the start pose (scale: factors of it).
    bool applyRootMotion = false;
    AnimationMode animationMode = AnimationMode::Default;
    float speed = 1.0f;       // normalised time per second; its sign flips in PingPong
    float startDelay = 0.0f;  // real time, for OnEnableDelayed
    bool startFirstFrame = false;
    bool isEnabled = true;
    float speedMultiplier = 1.0f;  // 0 counts as 1
    // The random start's own generator; 0 seeds it from the object's name and place.
    uint32_t randomSeed = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // _time 0, enabled, and one frame step at once.
    void Play();
    // The battle start: start pose recorded, posed at time 0, enabled (after the random wait).
    void StartAnim();
    void ResetAnimation() { _time = 0.0f; }
    void SetEnabled();
    void SetStartPoints();
    void InitAnimData();
    // Poses the object at normalised time t: position, then rotation, then scale.
    void PoseAt(float t);

    float time() const { return _time; }
    // Seconds of real time left before the start (random or delayed); negative when none.
    float pendingWait() const;

private:
    void RecordStartPose();
    void FrameStep();
    void MoveCurve(float t);
    void RotateCurve(float t);
    void ScaleCurve(float t);
    float NextRandom01();

    float _time = 0.0f;
    glm::vec3 _startPoint{0.0f};
    glm::vec3 _startLocalPoint{0.0f};
    glm::quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _startScale{1.0f};
    uint32_t _randomState = 0;
    bool _subscribed = false;
    // Real-time waits: the random one before isEnabled is set, and the start delay.
    float _randomWait = -1.0f;
    float _delayWait = -1.0f;
    long _waitFrame = -1;  // a wait set in a frame starts counting in the next one
};

}  // namespace UI
