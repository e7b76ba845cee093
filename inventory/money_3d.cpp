/*
 * Builds one tween sequence per coin, tagged with the transform's id so that OnDestroy can kill it
 * by that id while the coin goes away. StartAnimation also raises the flag that lets Update spin
 * the coin.
 */
#include "inventory/money_3d.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

void Money3D::StartAnimation(glm::vec3 startPosition, glm::vec3 endPosition, int i,
                             float spawnRange, float spawnDuration, float scaleDuration,
                             float UIMoveDuration, std::function<void()> completeCallback) {
    engine::Transform& t = transform();
    t.SetLocalPosition(startPosition);
    _isActive = true;
    // The scale on entry counts as full size, so it is read before the zeroing; both scale tweens
    // aim at values derived from it.
    const glm::vec3 fullScale = t.localScale();
    t.SetLocalScale(glm::vec3(0.0f));

    const glm::vec3 up = t.localRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    // With a spawnRange of 500 a coin pops out by 50 to 500 units.
    const float distance = engine::Random::Range(spawnRange * 0.1f, spawnRange);
    const auto index = static_cast<float>(i);

    engine::Tween shrink = engine::tween::LocalScale(t, fullScale * 0.2f, UIMoveDuration)
                               .SetEase(engine::Ease::InBack)
                               .OnComplete([callback = std::move(completeCallback)] {
                                   if (callback) callback();
                               });
    // The index staggers the burst twice: coin 10 waits 0.1 seconds before popping out and a
    // further 0.5 before flying off.
    engine::tween::NewSequence()
        .AppendInterval(index * 0.01f)
        .Append(engine::tween::LocalMove(t, startPosition + up * distance, spawnDuration)
                    .SetEase(engine::Ease::OutCirc))
        .Join(engine::tween::LocalScale(t, fullScale, scaleDuration))
        .AppendInterval(index * 0.05f)
        .Append(
            engine::tween::LocalMove(t, endPosition, UIMoveDuration).SetEase(engine::Ease::InBack))
        .Join(shrink)
        .SetTarget(t.Id());
}

void Money3D::Update() {
    if (!_isActive) return;
    transform().Rotate(glm::vec3(rotateSpeed * engine::Time::deltaTime(), 0.0f, 0.0f));
}

void Money3D::OnDestroy() { engine::tween::Kill(transform().Id()); }
