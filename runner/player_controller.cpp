/*
 * Moves the runner along a list of splines by distance, and sideways by swipes. Start joins the
 * gameplay events, takes the first spline and sets the start pose, so the spline list and camera
 * controller have to be set before it runs. Once StartPlayer has set isActive and the speeds,
 * Update advances along the road, turns the swipe into a target offset, then eases the body and
 * trackers towards it. The tilt uses the _delta read in that same frame.
 */
#include "runner/player_controller.h"

#include <algorithm>

#include "core/event_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "services/input_handler.h"

namespace {

// Component-wise, then normalised: the turn the design asks for, not a slerp.
glm::quat LerpRotation(const glm::quat& a, const glm::quat& b, float t) {
    // Held to 1 so a long frame lands on the target instead of passing it: 0.3 s at a speed of 5
    // gives 1.5, used as 1.
    const float f = std::clamp(t, 0.0f, 1.0f);
    return glm::normalize(glm::quat(a.w + (b.w - a.w) * f, a.x + (b.x - a.x) * f,
                                    a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f));
}

// Takes y and z from like, not from the target, so the target's own height is replaced; a null
// target is skipped.
void SetLocalX(engine::Transform* target, float x, const glm::vec3& like) {
    if (target) target->SetLocalPosition({x, like.y, like.z});
}

}  // namespace

void PlayerController::Start() {
    Game::EventManager::GameplayStarted.Subscribe(this, &PlayerController::StartPlayer);
    Game::EventManager::GameplayFinished.Subscribe(
        this, static_cast<void (PlayerController::*)(bool)>(&PlayerController::StopPlayer));
    _subscribed = true;
    InitSplines();
    _getInput = true;
    _currentSpeed = 0.0f;
    PositionPlayerInitially(startDistance);
    SetCamera();
}

void PlayerController::OnDestroy() {
    if (_subscribed) {
        Game::EventManager::GameplayStarted.Unsubscribe(this, &PlayerController::StartPlayer);
        Game::EventManager::GameplayFinished.Unsubscribe(
            this, static_cast<void (PlayerController::*)(bool)>(&PlayerController::StopPlayer));
    }
    // The tween's callback writes through this, so it must not outlive the component.
    _speedTween.Kill();
    for (engine::Transform* t : {player.Get(), tracker2.Get(), tracker.Get()}) {
        if (t) engine::tween::Kill(t);
    }
}

void PlayerController::InitSplines() {
    _splineIndex = 0;
    currentSpline = splineList.empty() ? nullptr : splineList.front().Get();
}

// Clears the progress and sideways state but leaves _splineIndex, _distanceRun and _currentSpeed
// as they are.
void PlayerController::InitVars() {
    _isRoadFinished = false;
    _percent = 0.0;
    _speedMultiplier = 1.0f;
    _rotation = 0.0f;
    _totalTravel = 0.0f;
    _delta = 0.0f;
    _offset = 0.0f;
    _currentOffset = 0.0f;
}

float PlayerController::SplineLength(const engine::SplinePath* spline) const {
    return spline ? static_cast<float>(spline->CalculateLength()) : 0.0f;
}

void PlayerController::PositionPlayerInitially(float distance) {
    _totalTravel = distance;
    const engine::SplinePath* spline = currentSpline.Get();
    _splineLength = SplineLength(spline);
    if (!spline) return;
    _percent = spline->Travel(0.0, distance);
    const glm::vec3 at = spline->EvaluatePosition(_percent);
    // A point slightly further on gives the facing. At the spline's end both points coincide, and
    // the length check below then skips LookAt.
    const glm::vec3 ahead = spline->EvaluatePosition(std::min(_percent + 0.005, 1.0));
    for (engine::Transform* t : {&transform(), tracker2.Get(), tracker.Get()}) {
        if (!t) continue;
        t->SetPosition(at);
        if (glm::length(ahead - at) > 1e-6f) t->LookAt(ahead);
    }
    if (tracker && player) {
        const glm::vec3 local = tracker->localPosition();
        tracker->SetLocalPosition({player->localPosition().x * trackerCoef, local.y, local.z});
    }
}

void PlayerController::SetCamera() const {
    if (cameraController) cameraController->SetCameraTargets(tracker.Get());
}

void PlayerController::StartPlayer() {
    isActive = true;
    _currentSpeed = moveSpeed;
    _horizontalCurrentSpeed = horizontalSpeed;
}

void PlayerController::StopPlayer(bool /*success*/) { isActive = false; }

// Ramps from the speed the runner has now, so interrupting another ramp makes no jump. isActive
// stays set; at speed 0 Update returns early, which stops sideways movement too.
void PlayerController::StopPlayer(float time) {
    _speedTween.Kill();
    if (time == 0.0f) {
        _currentSpeed = 0.0f;
        return;
    }
    _speedTween = engine::tween::Value<float>(_currentSpeed, 0.0f, time,
                                              [this](float v) { _currentSpeed = v; });
}

void PlayerController::ContinuePlayer(float time) {
    _speedTween.Kill();
    if (time == 0.0f) {
        _currentSpeed = moveSpeed;
        return;
    }
    _speedTween = engine::tween::Value<float>(_currentSpeed, moveSpeed, time,
                                              [this](float v) { _currentSpeed = v; });
}

void PlayerController::Update() {
    if (_isFinishFinished || !isActive || _currentSpeed == 0.0f || _isRoadFinished) return;
    Move();
    UpdateOffset(1.0f);
    MoveHorizontal();
}

void PlayerController::Move() {
    const float dt = engine::Time::deltaTime();
    const float step = _currentSpeed * _speedMultiplier * dt;
    // Tested before the step is added, so GetNextSpline can still measure the rest of the old
    // spline from _percent.
    if (_splineLength <= _totalTravel + step) {
        if (!GetNextSpline()) {
            _isRoadFinished = true;
            return;
        }
    }
    _totalTravel += step;
    _distanceRun += step;
    const engine::SplinePath* spline = currentSpline.Get();
    if (!spline) return;  // an entry without a spline (the finish) is passed over next frame
    _percent = spline->Travel(0.0, _totalTravel);
    const engine::SplineSample sample = spline->Evaluate(_percent);
    transform().SetPosition(glm::vec3(sample.position));
    transform().SetRotation(
        LerpRotation(transform().rotation(), sample.rotation, dt * rotationLerpSpeed));
}

bool PlayerController::GetNextSpline() {
    const engine::SplinePath* spline = currentSpline.Get();
    // The remaining length goes in as a negative, so that the step Move adds next leaves just the
    // overshoot: with 0.05 m left and a step of 0.08 m, travel becomes -0.05, then 0.03 on the new
    // spline. After a null entry it restarts at 0.
    _totalTravel = spline ? -static_cast<float>(spline->CalculateLength(_percent, 1.0)) : 0.0f;
    _percent = 0.0;
    ++_splineIndex;
    if (_splineIndex >= static_cast<int>(splineList.size())) return false;
    currentSpline = splineList[static_cast<size_t>(_splineIndex)].Get();
    _splineLength = SplineLength(currentSpline.Get());
    return true;
}

void PlayerController::UpdateOffset(float factor) {
    if (!_getInput) return;
    const glm::vec2 delta =
        pointerDeltaInches ? pointerDeltaInches() : InputHandler::DeltaMouseInchesPosition();
    // The pointer delta already covers one frame, so no delta time here: 0.5 inches at speed 3
    // gives 1.5. Only _offset is clamped; _delta keeps the full swipe for the tilt.
    _delta = delta.x * _horizontalCurrentSpeed * factor;
    _offset = std::clamp(_offset + _delta, clampLimitMin, clampLimitMax);
}

void PlayerController::MoveHorizontal() {
    const float dt = engine::Time::deltaTime();
    _currentOffset +=
        (_offset - _currentOffset) * std::clamp(dt * horizontalMoveLerpSpeed, 0.0f, 1.0f);
    const glm::vec3 like = player ? player->localPosition() : glm::vec3(0.0f);
    SetLocalX(player.Get(), _currentOffset, like);
    SetLocalX(tracker2.Get(), _currentOffset, like);
    SetLocalX(tracker.Get(), _currentOffset * trackerCoef, like);
    SetLookDirection();
}

void PlayerController::SetLookDirection() {
    _rotation = std::clamp(_rotation + _delta * lookDirectionMultiplier, lookRotationClamp.x,
                           lookRotationClamp.y);
    if (player)
        player->SetLocalRotation(glm::angleAxis(glm::radians(_rotation), glm::vec3(0, 1, 0)));
    // Relaxed after the rotation is applied, so the swipe frame shows its full tilt: a _delta of
    // 1.5 times 16 gives 24 degrees, and at 0.02 s 22.08 is left for the next frame.
    const float relax = std::clamp(localLookLerp * engine::Time::deltaTime(), 0.0f, 1.0f);
    _rotation += (0.0f - _rotation) * relax;
}

glm::vec3 PlayerController::RoundVector(const glm::vec3& v) {
    if (v.x >= 0.99f) return {1, 0, 0};
    if (v.z >= 0.99f) return {0, 0, 1};
    return v;
}

// Projects the player's position, or the root's when there is none, onto the right direction at
// the spline's start. It also overwrites _offset, unclamped until the next UpdateOffset.
float PlayerController::CalculateOffset(const engine::SplinePath& spline) {
    const engine::SplineSample sample = spline.Evaluate(0.0);
    const glm::vec3 right = RoundVector(glm::vec3(sample.right));
    const glm::vec3 at = player ? player->position() : transform().position();
    _offset = glm::dot(right, at - glm::vec3(sample.position));
    return _offset;
}
