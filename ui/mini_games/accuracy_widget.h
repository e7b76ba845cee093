#pragma once
// AccuracyWidget: a timing meter. A needle swings back and forth between two angles in real time
// while the rest of the game runs in slow motion; a touch stops it and the stop is graded by its
// distance from straight up: 3 within 15 degrees (with the praise and the shine), 2 within 40,
// else 1. The slow motion lasts one real second after the stop. The timing shot is built on it.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace UI {

class AccuracyWidget : public engine::Component {
public:
    static constexpr const char* Welldone = "Welldone";
    // Grades at or under these distances from straight up, in degrees.
    static constexpr float kGoodDegrees = 40.0f;
    static constexpr float kPerfectDegrees = 15.0f;
    // Real seconds the slow motion lasts after a stop.
    static constexpr float kRestoreSeconds = 1.0f;

    // Receives the grade when a touch stops the needle.
    std::function<void(int)> OnWidgetStop;
    // The widget's root, shown while it runs.
    engine::Ref<engine::GameObject> parent;
    // The needle's pivot, turned about its local Z axis.
    engine::Ref<engine::Transform> pivot;
    // Flashed on a perfect stop.
    engine::Ref<engine::Image> shine;
    // Plays the praise state on a perfect stop.
    engine::Ref<engine::Animator> wellDoneAnim;
    // Real seconds of one swing from the start angle to the end angle.
    float duration = 1.0f;
    // x: start angle, y: end angle, in degrees.
    glm::vec2 rotationRange{-70.0f, 70.0f};
    bool isPerfectShineActive = true;
    // The game's time scale while the needle swings.
    float widgetTimeScale = 0.01f;

    void Start() override;
    void OnDestroy() override;

    void StartWidget();
    void StopWidget();
    // Stops the needle and reports the grade; a touch while it is not swinging does nothing.
    void OnTouch(glm::vec3 position, float timestamp);
    int GetResult();
    void ShineAnimation();

    bool IsActive() const { return _isActive; }
    // The needle's angle from straight up, 0 to 180 degrees.
    float DistanceFromUp() const;
    // A stop's slow motion is still running.
    bool IsRestorePending() const { return _restore.IsActive(); }

private:
    void SetNeedle(float degrees) const;

    engine::Tween _rotateTween;
    engine::Tween _restore;
    engine::Tween _shineTween;
    bool _isActive = false;
};

}  // namespace UI
