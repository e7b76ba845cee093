#pragma once
// PlayerController: the runner. It stands startDistance along the level's first spline until the
// battle starts, then runs the splines one after the other at moveSpeed (times its speed
// multiplier, which road content lowers for a moment), carrying each frame's overshoot onto the
// next spline, and stands still on the last one at the frame whose step would pass its end.
// Horizontal swipes (in inches) move it sideways within the clamp limits and tilt it towards the
// swipe; the tilt relaxes. The tracker, the cameras' target, follows trackerCoef of the offset.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/spline/spline_path.h"
#include "engine/tween/tween.h"
#include "levels/camera_controller.h"

class PlayerController : public engine::Component {
public:
    bool isActive = false;
    engine::Ref<engine::SplinePath> currentSpline;
    std::vector<engine::Ref<engine::SplinePath>> splineList;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> tracker;
    engine::Ref<engine::Transform> tracker2;
    float startDistance = 3.0f;
    float clampLimitMin = -3.0f;
    float clampLimitMax = 3.0f;
    float trackerCoef = 0.5f;
    float moveSpeed = 4.0f;
    float horizontalSpeed = 3.0f;
    float horizontalMoveLerpSpeed = 8.0f;
    float rotationLerpSpeed = 5.0f;
    glm::vec2 lookRotationClamp{-30.0f, 30.0f};
    float lookDirectionMultiplier = 16.0f;
    float localLookLerp = 4.0f;
    // Whose cameras follow the tracker.
    engine::Ref<CameraController> cameraController;
    // The pointer's movement this frame in inches; the touch state's when not set (tests set it).
    std::function<glm::vec2()> pointerDeltaInches;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartPlayer();
    void StopPlayer(bool success);
    // Speed ramps to 0 and back to moveSpeed over `time` seconds (at once for 0).
    void StopPlayer(float time);
    void ContinuePlayer(float time);
    void SetCamera() const;
    void SetSpline(engine::SplinePath* spline) { currentSpline = spline; }
    void SetSplineList(std::vector<engine::Ref<engine::SplinePath>> list) {
        splineList = std::move(list);
    }
    void InitSplines();
    void InitVars();
    float CalculateOffset(const engine::SplinePath& spline);
    static glm::vec3 RoundVector(const glm::vec3& v);

    float speedMultiplier() const { return _speedMultiplier; }
    void SetSpeedMultiplier(float multiplier) { _speedMultiplier = multiplier; }
    bool isRoadFinished() const { return _isRoadFinished; }
    double percent() const { return _percent; }
    float totalTravel() const { return _totalTravel; }
    // Metres run since the battle started, over every spline.
    float distanceRun() const { return _distanceRun; }
    float offset() const { return _offset; }
    float currentOffset() const { return _currentOffset; }
    float rotation() const { return _rotation; }
    float currentSpeed() const { return _currentSpeed; }
    int splineIndex() const { return _splineIndex; }
    float splineLength() const { return _splineLength; }

private:
    void PositionPlayerInitially(float distance);
    void Move();
    void UpdateOffset(float factor);
    void MoveHorizontal();
    void SetLookDirection();
    bool GetNextSpline();
    float SplineLength(const engine::SplinePath* spline) const;

    bool _getInput = false;
    bool _isRoadFinished = false;
    bool _isFinishFinished = false;
    bool _subscribed = false;
    double _percent = 0.0;
    float _speedMultiplier = 1.0f;
    float _rotation = 0.0f;
    float _currentSpeed = 0.0f;
    float _horizontalCurrentSpeed = 0.0f;
    float _totalTravel = 0.0f;
    float _distanceRun = 0.0f;
    float _delta = 0.0f;
    float _offset = 0.0f;
    float _currentOffset = 0.0f;
    int _splineIndex = 0;
    float _splineLength = 0.0f;
    engine::Tween _speedTween;
};
